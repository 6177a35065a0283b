#pragma once

#include <filesystem>
#include <string>

// None of these reports a folder or file that could not be created: that shows where the path is next used.

/// The user's roaming application-data folder. Empty when the shell cannot give it.
std::wstring get_appdata_folder();

/// Local\Programs\Orvane beside the roaming folder, its missing levels created. Empty when there is no local folder.
std::wstring get_programs_folder();

/// The name from which the daily log files' names are made. Its missing folders are created.
std::wstring get_log_file_path();

/// Creates a new, empty file in the user's temporary folder and returns its path.
std::wstring get_temp_file_name();

// The component folders, which the updater fills. Naming one does not create it.
std::filesystem::path get_obs_program_folder();
std::filesystem::path get_obs_plugin_folder();
std::filesystem::path get_third_folder();

#pragma once

#include <filesystem>
#include <string>
#include <vector>

/// Appends every file below folder (an absolute path with no final separator) as a UTF-8 path relative to it, with
/// "\" between levels and no white space at its end. Links to folders below it are neither entered nor listed.
/// A missing folder gives nothing; one that cannot be read throws.
void list_files(const std::wstring& folder, std::vector<std::string>& listing);

/// The stale_file_hook that deletes the file. A missing file is no error; one that cannot be deleted throws.
void remove_stale_file(const std::filesystem::path& path);

#pragma once

#include <string>

/// The folder of the launcher's own file, with no trailing separator unless it is a drive root. Set once at start-up.
extern std::wstring exe_folder;

/// The full path of the launcher's own file.
std::wstring get_exe_path();

/// The path without its last element. A drive or server name and the separators after it are never removed.
std::wstring get_parent_folder(const wchar_t* path);

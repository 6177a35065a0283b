#pragma once

#include <windows.h>

#include <filesystem>

// These ask Windows, since GCC's std::filesystem knows neither "\\?\C:\" nor "\\server\share" as a root.

/// False also for a path that cannot be examined.
bool is_folder(const std::filesystem::path& path);

/// Creates folder and its missing parents. Returns the Windows error code: ERROR_SUCCESS when the folder is there.
DWORD try_ensure_folder(const std::filesystem::path& folder);

/// The same, but a failure is thrown as std::filesystem::filesystem_error.
void ensure_folder(const std::filesystem::path& folder);

#pragma once

#include <windows.h>

#include <filesystem>

/// Creates folder and its missing parents, or throws std::filesystem::filesystem_error.
inline void ensure_folder(const std::filesystem::path& folder)
{
    // GCC's std::filesystem::status does not find a bare drive ("R:") or the root of a network share.
    const DWORD attributes = GetFileAttributesW(folder.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
        std::filesystem::create_directories(folder);
}

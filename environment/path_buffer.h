#pragma once

#include <windows.h>

#include <string>

constexpr DWORD path_buffer_size = 2048;

/// Calls fill(buffer, size) with a zeroed buffer and returns the text up to its first null character.
/// fill returns a length as Windows does: one that reaches the size has it asked again with more room.
template <typename Fill>
std::wstring ask_for_path(Fill fill)
{
    for (DWORD size = path_buffer_size;; size *= 2) {
        std::wstring buffer(size, L'\0');
        if (fill(buffer.data(), size) < size)
            return buffer.substr(0, buffer.find(L'\0'));
    }
}

/// The absolute path that Windows makes of path, with its separators, dots and device names resolved.
inline std::wstring get_full_path(const wchar_t* path)
{
    return ask_for_path([path](wchar_t* buffer, DWORD size) { return GetFullPathNameW(path, size, buffer, nullptr); });
}

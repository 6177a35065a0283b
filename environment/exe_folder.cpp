#include "environment/exe_folder.h"

#include "environment/path_buffer.h"

#include <windows.h>

#include <algorithm>
#include <string_view>

std::wstring exe_folder;

namespace {

constexpr std::wstring_view separators = L"\\/";

/// The length of a leading "C:" or "\\server" together with the separators after it.
size_t root_length(std::wstring_view path)
{
    size_t name_end = 0;
    if (path.size() >= 2 && path[1] == L':')
        name_end = 2;
    else if (path.find_first_not_of(separators) == 2)
        name_end = path.find_first_of(separators, 2);
    return std::min(path.find_first_not_of(separators, name_end), path.size());
}

} // namespace

std::wstring get_exe_path()
{
    return ask_for_path([](wchar_t* buffer, DWORD size) { return GetModuleFileNameW(nullptr, buffer, size); });
}

// Not std::filesystem's parent_path, which in GCC's library does not know "\\server" as a root.
std::wstring get_parent_folder(const wchar_t* path)
{
    const std::wstring_view text = path;
    const size_t last_separator = text.find_last_of(separators);
    const size_t parent_length =
        last_separator == std::wstring_view::npos ? 0 : text.find_last_not_of(separators, last_separator) + 1;
    return std::wstring(text.substr(0, std::max(parent_length, root_length(text))));
}

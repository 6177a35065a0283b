#include "updater/folder_listing.h"

#include "environment/folders.h"
#include "updater/utf8.h"

#include <windows.h>

#include <algorithm>
#include <cwctype>

namespace fs = std::filesystem;

namespace {

std::wstring& trim(std::wstring& text)
{
    const auto is_space = [](wchar_t character) { return std::iswspace(character) != 0; };
    text.erase(text.begin(), std::find_if_not(text.begin(), text.end(), is_space));
    text.erase(std::find_if_not(text.rbegin(), text.rend(), is_space).base(), text.end());
    return text;
}

std::wstring& replace_all(std::wstring& text, const std::wstring& from, const std::wstring& to)
{
    for (size_t at = text.find(from); at != std::wstring::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

std::string name_below(const std::wstring& root, std::wstring path)
{
    return wide_to_utf8(trim(replace_all(path, root, L" ")).substr(1));
}

// std::filesystem::is_symlink knows no junctions, and in GCC's library no links to folders either.
bool is_link_to_folder(const fs::path& path)
{
    constexpr DWORD link_to_folder = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT;
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & link_to_folder) == link_to_folder;
}

void list_files_recursive(const std::wstring& root, const std::wstring& folder, std::vector<std::string>& listing)
{
    if (!is_folder(folder))
        return;

    for (const auto& entry : fs::directory_iterator(folder)) {
        // What is listed may be deleted, and what lies behind a link is not the product's.
        if (is_link_to_folder(entry.path()))
            continue;
        if (is_folder(entry.path()))
            list_files_recursive(root, entry.path(), listing);
        else
            listing.push_back(name_below(root, entry.path()));
    }
}

} // namespace

void list_files(const std::wstring& folder, std::vector<std::string>& listing)
{
    list_files_recursive(folder, folder, listing);
}

void remove_stale_file(const fs::path& path)
{
    fs::remove(path);
}

#include "launcher/assembly_list.h"

#include "environment/folders.h"
#include "launcher/dll_search.h"

#include <windows.h>

#include <memory>

namespace fs = std::filesystem;

void append_dlls(const wchar_t* folder, std::wstring& list)
{
    const std::wstring prefix = std::wstring(folder) + L'\\';
    WIN32_FIND_DATAW entry{};
    HANDLE first = FindFirstFileW((prefix + L"*.dll").c_str(), &entry);
    if (first == INVALID_HANDLE_VALUE)
        return;
    const std::unique_ptr<void, decltype(&FindClose)> search(first, &FindClose);

    constexpr size_t scratch_capacity = 204800;
    std::wstring scratch;
    scratch.reserve(scratch_capacity);
    do {
        scratch.append(prefix).append(entry.cFileName).append(L";");
    } while (FindNextFileW(search.get(), &entry));
    list += scratch;
}

void add_managed_tree(const fs::path& folder, std::wstring& list, tree_walker self)
{
    if (!is_folder(folder))
        return;

    append_dlls(folder.c_str(), list);
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (is_folder(entry.path()))
            self.walk(entry.path(), list, self);
    }
}

void add_native_tree(const fs::path& folder, std::wstring& list, tree_walker self)
{
    if (!is_folder(folder))
        return;

    append_dlls(folder.c_str(), list);
    AddDllDirectory(folder.c_str());
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (is_folder(entry.path()))
            self.walk(entry.path(), list, self);
        else
            load_library(entry.path().filename());
    }
}

#pragma once

#include <filesystem>
#include <string>

// The runtime's list of trusted assemblies: full paths, each followed by ";", in the order found, repeats included.
// The walkers pass over a missing folder, and throw std::filesystem::filesystem_error for one that cannot be read.

/// Appends everything directly in folder whose name matches "*.dll".
void append_dlls(const wchar_t* folder, std::wstring& list);

/// A walker as its own argument. A function pointer cannot name its own type, hence the record.
struct tree_walker {
    void (*walk)(const std::filesystem::path& folder, std::wstring& list, tree_walker self);
};

/// Appends the DLLs of folder and, through self, those of its subfolders.
void add_managed_tree(const std::filesystem::path& folder, std::wstring& list, tree_walker self);

/// The same, and also adds each folder to the DLL search and pre-loads every file in it.
void add_native_tree(const std::filesystem::path& folder, std::wstring& list, tree_walker self);

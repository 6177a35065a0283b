#pragma once

#include "launcher/runtime_folders.h"

#include <windows.h>

#include <filesystem>

/// Makes a folder the current one and a DLL search folder, for a folder that may not exist yet.
class working_folder {
public:
    explicit working_folder(std::filesystem::path path) : folder(std::move(path)) {}

    /// Does whichever of the two has not succeeded before.
    void enter();

private:
    std::filesystem::path folder;
    bool is_current = false;
    bool is_searched = false;
};

/// Adds the four runtime folders to the DLL search, for the life of the process.
void add_to_dll_search(const runtime_folders& runtime);

/// Loads every file directly in "ucrt", then "libcef.dll". What cannot be listed or loaded is passed over.
void preload_runtime_libraries(const runtime_folders& runtime);

/// Loads a library for the life of the process. A bare file name, and the library's own imports, are found through
/// the DLL search. A failure shows the user nothing, and leaves its code in GetLastError.
HMODULE load_library(const std::filesystem::path& file);

#include "launcher/dll_search.h"

#include <windows.h>

namespace fs = std::filesystem;

void working_folder::enter()
{
    if (!is_current)
        is_current = SetCurrentDirectoryW(folder.c_str()) != FALSE;
    if (!is_searched)
        is_searched = AddDllDirectory(folder.c_str()) != nullptr;
}

void add_to_dll_search(const runtime_folders& runtime)
{
    for (const auto* folder : {&runtime.dotnet, &runtime.cef, &runtime.ucrt, &runtime.msvc14})
        AddDllDirectory(folder->c_str());
}

void preload_runtime_libraries(const runtime_folders& runtime)
{
    try {
        for (const auto& entry : fs::directory_iterator(runtime.ucrt)) {
            if (!fs::is_directory(entry.path()))
                preload_library(entry.path().filename());
        }
    } catch (const fs::filesystem_error&) {
        // The system has a C run-time library of its own, so the program may well run without these.
    }
    preload_library(L"libcef.dll");
}

void preload_library(const fs::path& file_name)
{
    LoadLibraryExW(file_name.c_str(), nullptr, LOAD_LIBRARY_SEARCH_DEFAULT_DIRS);
}

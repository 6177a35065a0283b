#include "launcher/dll_search.h"

#include "environment/folders.h"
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
            if (!is_folder(entry.path()))
                load_library(entry.path().filename());
        }
    } catch (const fs::filesystem_error&) {
        // The system has a C run-time library of its own, so the program may well run without these.
    }
    load_library(L"libcef.dll");
}

HMODULE load_library(const fs::path& file)
{
    // By default Windows answers a file that is no library with a "Bad Image" box, and waits for the user.
    DWORD previous_mode = 0;
    SetThreadErrorMode(SEM_FAILCRITICALERRORS, &previous_mode);
    HMODULE module = LoadLibraryExW(file.c_str(), nullptr, LOAD_LIBRARY_SEARCH_DEFAULT_DIRS);
    const DWORD error = GetLastError();
    SetThreadErrorMode(previous_mode, nullptr);
    SetLastError(error);
    return module;
}

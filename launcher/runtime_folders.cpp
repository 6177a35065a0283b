#include "launcher/runtime_folders.h"

#include "environment/exe_folder.h"
#include "environment/user_folders.h"

#include <windows.h>

#include <shlwapi.h>

#include <array>

namespace fs = std::filesystem;

std::optional<runtime_folders> find_runtime_folders()
{
    const std::array<fs::path, 2> places = {get_programs_folder(), get_parent_folder(exe_folder.c_str())};
    const auto find = [&places](const wchar_t* name, fs::path& folder) {
        for (const auto& place : places) {
            // An empty place would have the runtime loaded from below the current folder.
            folder = place / L"Common" / L"x64" / name;
            if (!place.empty() && PathFileExistsW(folder.c_str()))
                return true;
        }
        return false;
    };

    runtime_folders folders;
    if (find(L"dotnet", folders.dotnet) && find(L"cef", folders.cef) && find(L"ucrt", folders.ucrt) &&
        find(L"msvc14", folders.msvc14))
        return folders;
    return std::nullopt;
}

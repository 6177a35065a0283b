#include "environment/user_folders.h"

#include "environment/folders.h"
#include "environment/path_buffer.h"

#include <windows.h>

#include <shlobj.h>

#include <string_view>

namespace {

std::wstring get_shell_folder(int folder)
{
    return ask_for_path([folder](wchar_t* buffer, DWORD) -> DWORD {
        // The shell writes MAX_PATH characters at most, and on failure nothing that can be relied on.
        if (FAILED(SHGetFolderPathW(nullptr, folder, nullptr, SHGFP_TYPE_CURRENT, buffer)))
            buffer[0] = L'\0';
        return 0;
    });
}

std::wstring get_local_folder()
{
    constexpr std::wstring_view roaming = L"\\Roaming";
    const std::wstring appdata = get_appdata_folder();
    if (!appdata.ends_with(roaming))
        return get_shell_folder(CSIDL_LOCAL_APPDATA);
    return appdata.substr(0, appdata.size() - roaming.size()) + L"\\Local";
}

std::filesystem::path get_product_folder()
{
    return std::filesystem::path(get_appdata_folder()) / L"Orvane" / L"Tandril";
}

} // namespace

std::wstring get_appdata_folder()
{
    return get_shell_folder(CSIDL_APPDATA);
}

std::wstring get_programs_folder()
{
    const std::wstring local = get_local_folder();
    if (local.empty())
        return {};
    std::wstring programs = local + LR"(\Programs\Orvane)";
    try_ensure_folder(programs);
    return programs;
}

std::wstring get_log_file_path()
{
    const std::filesystem::path logs = get_product_folder() / L"logs";
    try_ensure_folder(logs);
    return logs / L"tandril.log";
}

std::wstring get_temp_file_name()
{
    return ask_for_path([](wchar_t* buffer, DWORD size) {
        const DWORD length = GetTempPathW(size, buffer);
        if (length < size)
            GetTempFileNameW(buffer, L"", 0, buffer);
        return length;
    });
}

std::filesystem::path get_obs_program_folder()
{
    return get_product_folder() / L"components" / L"obs" / L"bin" / L"64bit";
}

std::filesystem::path get_obs_plugin_folder()
{
    return get_product_folder() / L"components" / L"obs" / L"obs-plugins" / L"64bit";
}

std::filesystem::path get_third_folder()
{
    return get_product_folder() / L"Core" / L"third";
}

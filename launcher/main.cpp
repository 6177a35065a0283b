#include "environment/exe_folder.h"
#include "environment/options.h"
#include "environment/user_folders.h"
#include "launcher/clr_host.h"
#include "launcher/dll_search.h"
#include "launcher/log.h"
#include "launcher/runtime_folders.h"
#include "updater/update_pass.h"

#include <windows.h>

namespace {

constexpr int exit_failure = -1;

int stop_with_error(const wchar_t* text)
{
    MessageBoxW(nullptr, text, L"错误", MB_OK | MB_ICONERROR);
    return exit_failure;
}

/// A log that cannot be opened is no reason to keep the user from the program.
std::shared_ptr<spdlog::logger> open_log()
{
    try {
        return get_logger();
    } catch (const spdlog::spdlog_ex&) {
        return std::make_shared<spdlog::logger>("Tandril");
    }
}

void update_unless_told_not_to()
{
    try {
        if (!option_is_true(L"noupdate"))
            update_components();
    } catch (const std::exception&) {
        // The program runs with the files that it has, and the next start tries again.
    }
}

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    read_options(get_command_line_arguments());
    exe_folder = get_parent_folder(get_exe_path().c_str());
    if (get_appdata_folder().empty())
        return stop_with_error(L"找不到应用数据文件夹"); // "The application-data folder cannot be found"

    const auto logger = open_log();
    logger->set_level(spdlog::level::info);

    const auto runtime = find_runtime_folders();
    if (!runtime)
        return stop_with_error(L"缺少运时库文件"); // "Runtime library files are missing"

    working_folder obs_program_folder(get_obs_program_folder());
    obs_program_folder.enter();
    add_to_dll_search(*runtime);
    preload_runtime_libraries(*runtime);

    update_unless_told_not_to();
    obs_program_folder.enter(); // on a first start, the update has only just made it

    const auto entry_assembly = std::filesystem::path(exe_folder) / L"Tandril.dll";
    clr_host host(entry_assembly.c_str(), runtime->dotnet.c_str(), logger.get());
    const int exit_code = host.run() == clr_host::failure ? exit_failure : 0;

    // The managed program's threads and libraries are still about, and an orderly exit could wait on them for good.
    TerminateProcess(GetCurrentProcess(), static_cast<UINT>(exit_code));
    return exit_code;
}

#include "launcher/clr_host.h"

#include "environment/folders.h"
#include "environment/options.h"
#include "environment/path_buffer.h"
#include "environment/user_folders.h"
#include "launcher/assembly_list.h"
#include "launcher/clr_hosting.h"
#include "launcher/dll_search.h"
#include "launcher/log.h"

#include <fmt/xchar.h>

#include <array>
#include <vector>

namespace fs = std::filesystem;
using spdlog::level::err;
using spdlog::level::info;

namespace {

// The process ends without any clean-up, so a line that is not flushed at once may never be written.
void log_line(spdlog::logger* logger, spdlog::level::level_enum level, std::string_view message)
{
    logger->log(level, message);
    logger->flush();
}

// spdlog's own conversion allows two bytes a character for a short message, and loses one that is mostly Chinese.
void log_line(spdlog::logger* logger, spdlog::level::level_enum level, std::wstring_view message)
{
    constexpr size_t most_bytes_per_character = 3;
    std::string utf8(message.size() * most_bytes_per_character, '\0');
    utf8.resize(WideCharToMultiByte(CP_UTF8, 0, message.data(), static_cast<int>(message.size()), utf8.data(),
                                    static_cast<int>(utf8.size()), nullptr, nullptr));
    log_line(logger, level, utf8);
}

fs::path get_native_folder()
{
    return get_third_folder() / L"x64";
}

} // namespace

clr_host::clr_host(const wchar_t* assembly, const wchar_t* core_clr_folder, spdlog::logger* borrowed_logger)
    : core_clr_dir(core_clr_folder), assembly_path(get_full_path(assembly)),
      app_dir(assembly_path.substr(0, assembly_path.rfind(L'\\'))), logger(borrowed_logger)
{
}

int clr_host::run()
{
    ICLRRuntimeHost4* host = start_runtime();
    if (!host)
        return failure;
    const auto domain = create_app_domain(*host);
    if (!domain)
        return failure;
    const auto exit_code = execute_assembly(*host, *domain);
    if (!exit_code)
        return failure;

    host->UnloadAppDomain(*domain, TRUE);
    host->Stop();
    host->Release();
    return static_cast<int>(*exit_code);
}

HMODULE clr_host::load_core_clr(const wchar_t* folder)
{
    const fs::path path = std::wstring(folder) + L"\\coreclr.dll";
    HMODULE module = load_library(path);
    if (!module) {
        const DWORD error = GetLastError();
        log_line(logger, err,
                 fmt::format(L"CoreCLR not loaded from {0}. LoadLibrary error code: {1:d}", path.native(), error));
    }
    return module;
}

ICLRRuntimeHost4* clr_host::start_runtime()
{
    const auto fail = [this](const auto& message) {
        log_line(logger, err, message);
        return nullptr;
    };

    HMODULE module = load_core_clr(core_clr_dir.c_str());
    if (!module)
        return fail(L"CoreCLR.dll could not be found");
    log_line(logger, info, fmt::format(L"CoreCLR loaded from {0}", core_clr_dir));

    auto* entry = reinterpret_cast<void*>(GetProcAddress(module, "GetCLRRuntimeHost"));
    if (!entry)
        return fail("GetCLRRuntimeHost not found");

    IUnknown* instance = nullptr;
    HRESULT result = reinterpret_cast<get_clr_runtime_host_function>(entry)(IID_ICLRRuntimeHost4, &instance);
    if (FAILED(result))
        return fail(fmt::format("Failed to get ICLRRuntimeHost4 instance.\nError code:{0:x}", result));
    auto* host = static_cast<ICLRRuntimeHost4*>(instance);

    result = host->SetStartupFlags(STARTUP_CONCURRENT_GC | STARTUP_LOADER_OPTIMIZATION_SINGLE_DOMAIN |
                                   STARTUP_SINGLE_APPDOMAIN);
    if (FAILED(result))
        return fail(fmt::format("Failed to set startup flags.\nError code:{0:x}", result));

    result = host->Start();
    if (FAILED(result))
        return fail(fmt::format("ERROR - Failed to start the runtime.\nError code:{0:x}", result));
    log_line(logger, info, "Runtime started");
    return host;
}

std::optional<std::wstring> clr_host::list_trusted_assemblies()
{
    constexpr tree_walker managed{add_managed_tree};
    constexpr tree_walker native{add_native_tree};
    try {
        const fs::path third = get_third_folder();
        ensure_folder(third);

        std::wstring list;
        managed.walk(core_clr_dir, list, managed);
        append_dlls(app_dir.c_str(), list);
        append_dlls(third.c_str(), list);
        native.walk(get_native_folder(), list, native);
        return list;
    } catch (const fs::filesystem_error& error) {
        log_line(logger, err, fmt::format("Failed to list the trusted assemblies: {0}", error.what()));
        return std::nullopt;
    }
}

std::optional<DWORD> clr_host::create_app_domain(ICLRRuntimeHost4& host)
{
    const auto assemblies = list_trusted_assemblies();
    if (!assemblies)
        return std::nullopt;
    const std::wstring native_image_paths = app_dir + L';' + app_dir + L"NI";
    const std::wstring resource_roots = app_dir + L';' + core_clr_dir;
    const std::wstring native_search = resource_roots + L';' + get_native_folder().native();

    std::array keys = {L"TRUSTED_PLATFORM_ASSEMBLIES", L"APP_PATHS", L"APP_NI_PATHS", L"NATIVE_DLL_SEARCH_DIRECTORIES",
                       L"PLATFORM_RESOURCE_ROOTS"};
    std::array values = {assemblies->c_str(), app_dir.c_str(), native_image_paths.c_str(), native_search.c_str(),
                         resource_roots.c_str()};
    constexpr DWORD flags = APPDOMAIN_ENABLE_PLATFORM_SPECIFIC_APPS | APPDOMAIN_ENABLE_PINVOKE_AND_CLASSIC_COMINTEROP |
                            APPDOMAIN_DISABLE_TRANSPARENCY_ENFORCEMENT;

    DWORD domain = 0;
    const HRESULT result =
        host.CreateAppDomainWithManager(L"Sample Host AppDomain", flags, nullptr, nullptr,
                                        static_cast<int>(keys.size()), keys.data(), values.data(), &domain);
    if (FAILED(result)) {
        log_line(logger, err, fmt::format("Failed to create AppDomain.\nError code:{0:x}", result));
        return std::nullopt;
    }
    log_line(logger, info, fmt::format("AppDomain {0:d} created", domain));
    return domain;
}

std::optional<DWORD> clr_host::execute_assembly(ICLRRuntimeHost4& host, DWORD domain)
{
    log_line(logger, info, fmt::format(L"Executing {0}...", assembly_path));

    const auto command_line = get_command_line_arguments();
    std::vector<LPCWSTR> arguments;
    for (size_t i = 1; i < command_line.size(); ++i)
        arguments.push_back(command_line[i].c_str());

    auto exit_code = static_cast<DWORD>(failure);
    const HRESULT result = host.ExecuteAssembly(domain, assembly_path.c_str(), static_cast<int>(arguments.size()),
                                                arguments.empty() ? nullptr : arguments.data(), &exit_code);
    if (FAILED(result)) {
        log_line(logger, err, fmt::format(L"Failed to execute {0}.\nError code:{1:x}", assembly_path, result));
        return std::nullopt;
    }
    return exit_code;
}

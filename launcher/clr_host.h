#pragma once

#include <windows.h>

#include <optional>
#include <string>

struct ICLRRuntimeHost4;

namespace spdlog {
class logger;
}

/// Runs a managed program inside this process, on the CoreCLR of a given folder.
class clr_host {
public:
    static constexpr int failure = -1;

    /// The logger is borrowed and must outlive the host.
    clr_host(const wchar_t* assembly, const wchar_t* core_clr_folder, spdlog::logger* borrowed_logger);

    /// Runs the program to its end with this process's arguments, and returns its exit code, or `failure` after
    /// logging the step that failed. A failure leaves the runtime as it is: call this once, then end the process.
    [[nodiscard]] int run();

private:
    HMODULE load_core_clr(const wchar_t* folder);
    ICLRRuntimeHost4* start_runtime();
    std::optional<std::wstring> list_trusted_assemblies();
    std::optional<DWORD> create_app_domain(ICLRRuntimeHost4& host);
    std::optional<DWORD> execute_assembly(ICLRRuntimeHost4& host, DWORD domain);

    std::wstring core_clr_dir;
    std::wstring assembly_path;
    std::wstring app_dir;
    spdlog::logger* logger;
};

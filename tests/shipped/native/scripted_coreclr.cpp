// A "coreclr.dll" that prints each call and fails the one named in FAIL_AT, which the real one will not do on demand.

#include "launcher/clr_hosting.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

template <typename... Arguments>
HRESULT record(const char* call, const char* format = "%s", Arguments... arguments)
{
    std::printf("%s", call);
    if constexpr (sizeof...(arguments) > 0)
        std::printf(format, arguments...);
    std::printf("\n");
    std::fflush(stdout);
    const char* fail_at = std::getenv("FAIL_AT");
    return fail_at && std::string_view(fail_at) == call ? E_FAIL : S_OK;
}

struct scripted_host final : ICLRRuntimeHost4 {
    HRESULT QueryInterface(REFIID, void**) override { return record("QueryInterface"); }
    ULONG AddRef() override { return record("AddRef"); }
    ULONG Release() override { return record("Release"); }
    HRESULT Start() override { return record("Start"); }
    HRESULT Stop() override { return record("Stop"); }
    HRESULT UnloadAppDomain(DWORD domain, BOOL wait) override
    {
        return record("UnloadAppDomain", " %lu %d", domain, wait);
    }
    HRESULT SetStartupFlags(DWORD flags) override { return record("SetStartupFlags", " %#lx", flags); }

    HRESULT CreateAppDomainWithManager(LPCWSTR name, DWORD flags, LPCWSTR, LPCWSTR, int count, LPCWSTR*, LPCWSTR*,
                                       DWORD* domain) override
    {
        *domain = 7;
        return record("CreateAppDomainWithManager", " '%ls' %#lx %d", name, flags, count);
    }

    HRESULT ExecuteAssembly(DWORD domain, LPCWSTR, int argc, LPCWSTR* argv, DWORD* exit_code) override
    {
        *exit_code = 0;
        return record("ExecuteAssembly", " %lu %d %ls", domain, argc, argv ? argv[0] : L"none");
    }
} instance;

} // namespace

extern "C" __declspec(dllexport) HRESULT GetCLRRuntimeHost(REFIID, IUnknown** host)
{
    *host = &instance;
    return record("GetCLRRuntimeHost");
}

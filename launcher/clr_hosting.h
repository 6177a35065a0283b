#pragma once

// What the launcher uses of CoreCLR's hosting interface, for which the toolchain has no header.

#include <windows.h>

#include <unknwn.h>

constexpr IID IID_ICLRRuntimeHost4 = {0x64F6D366, 0xD7C2, 0x4F1F, {0xB4, 0xB2, 0xE8, 0x16, 0x0C, 0xAC, 0x43, 0xAF}};

constexpr DWORD STARTUP_CONCURRENT_GC = 0x1;
constexpr DWORD STARTUP_LOADER_OPTIMIZATION_SINGLE_DOMAIN = 0x2;
constexpr DWORD STARTUP_SINGLE_APPDOMAIN = 0x800000;

constexpr DWORD APPDOMAIN_ENABLE_PINVOKE_AND_CLASSIC_COMINTEROP = 0x10;
constexpr DWORD APPDOMAIN_ENABLE_PLATFORM_SPECIFIC_APPS = 0x40;
constexpr DWORD APPDOMAIN_DISABLE_TRANSPARENCY_ENFORCEMENT = 0x100;

/// The order is the runtime's method table. The numbered members hold the places of methods that we never call.
struct ICLRRuntimeHost4 : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE Start() = 0;
    virtual HRESULT STDMETHODCALLTYPE Stop() = 0;
    virtual void slot_5() {}
    virtual void slot_6() {}
    virtual HRESULT STDMETHODCALLTYPE UnloadAppDomain(DWORD domain, BOOL wait) = 0;
    virtual void slot_8() {}
    virtual void slot_9() {}
    virtual void slot_10() {}
    virtual void slot_11() {}
    virtual HRESULT STDMETHODCALLTYPE CreateAppDomainWithManager(LPCWSTR name, DWORD flags, LPCWSTR manager_assembly,
                                                                 LPCWSTR manager_type, int property_count,
                                                                 LPCWSTR* keys, LPCWSTR* values, DWORD* domain) = 0;
    virtual void slot_13() {}
    virtual void slot_14() {}
    virtual void slot_15() {}
    virtual HRESULT STDMETHODCALLTYPE SetStartupFlags(DWORD flags) = 0;
    virtual void slot_17() {}
    virtual HRESULT STDMETHODCALLTYPE ExecuteAssembly(DWORD domain, LPCWSTR path, int argc, LPCWSTR* argv,
                                                      DWORD* exit_code) = 0;
};

/// The export "GetCLRRuntimeHost" of coreclr.dll.
using get_clr_runtime_host_function = HRESULT(STDAPICALLTYPE*)(REFIID interface_id, IUnknown** host);

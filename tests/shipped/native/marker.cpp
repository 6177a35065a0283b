// A library that tells on standard output under which path it was loaded, and that the process exits in order.

#include "environment/path_buffer.h"

#include <windows.h>

#include <cstdio>

extern "C" __declspec(dllexport) int marker_answer()
{
    return 42;
}

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH) {
        const auto path =
            ask_for_path([=](wchar_t* text, DWORD size) { return GetModuleFileNameW(instance, text, size); });
        char utf8[1024] = {};
        WideCharToMultiByte(CP_UTF8, 0, path.c_str(), -1, utf8, sizeof utf8, nullptr, nullptr);
        std::printf("loaded %s\n", utf8);
    } else if (reason == DLL_PROCESS_DETACH) {
        std::printf("detached\n");
    }
    std::fflush(stdout);
    return TRUE;
}

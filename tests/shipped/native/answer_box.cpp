// answer_box PROGRAM: starts the program, prints what its message box shows, presses its button and prints the
// program's exit code, of which a Unix shell would see only eight bits.

#include <windows.h>

#include <cstdio>

namespace {

constexpr DWORD deadline_ms = 60'000;

void print_text(HWND window)
{
    wchar_t text[256] = {};
    char utf8[768] = {};
    SendMessageW(window, WM_GETTEXT, ARRAYSIZE(text), reinterpret_cast<LPARAM>(text));
    WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8, sizeof utf8, nullptr, nullptr);
    if (utf8[0] && IsWindowVisible(window))
        std::printf("%s\n", utf8);
}

HWND wait_for_box(const PROCESS_INFORMATION& program)
{
    const auto start = GetTickCount64();
    while (GetTickCount64() - start < deadline_ms && WaitForSingleObject(program.hProcess, 20) == WAIT_TIMEOUT) {
        for (HWND box = nullptr; (box = FindWindowExW(nullptr, box, L"#32770", nullptr));) {
            if (GetWindowThreadProcessId(box, nullptr) == program.dwThreadId && IsWindowVisible(box))
                return box;
        }
    }
    return nullptr;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION program{};
    if (argc != 2 ||
        !CreateProcessW(argv[1], nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &program))
        return 1;

    if (HWND box = wait_for_box(program)) {
        print_text(box);
        for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
            print_text(child);
        PostMessageW(box, WM_COMMAND, IDOK, 0);
    }

    if (WaitForSingleObject(program.hProcess, deadline_ms) != WAIT_OBJECT_0)
        TerminateProcess(program.hProcess, WAIT_TIMEOUT);
    DWORD exit_code = 0;
    GetExitCodeProcess(program.hProcess, &exit_code);
    std::printf("exit code %#lx\n", exit_code);
    return 0;
}

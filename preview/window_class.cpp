#include "preview/window_class.h"

#include "preview/display.h"
#include "preview/winapi_error.h"

#include <windows.h>

namespace {

ATOM classAtom = 0;

bool IsForwarded(UINT message)
{
    switch (message) {
    case WM_MOUSEACTIVATE:
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
    case WM_DEADCHAR:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
    case WM_SYSDEADCHAR:
    case WM_UNICHAR:
    case WM_CAPTURECHANGED:
    case WM_MOUSEHOVER:
    case WM_MOUSELEAVE:
    case WM_HOTKEY:
        return true;
    default:
        return message >= WM_MOUSEMOVE && message <= WM_MOUSEHWHEEL;
    }
}

LRESULT CALLBACK ForwardingWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept
{
    if (message == WM_CREATE) {
        void* display = reinterpret_cast<const CREATESTRUCTW*>(lParam)->lpCreateParams;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(display));
    } else if (IsForwarded(message)) {
        // The host's handler may destroy the display, so nothing may touch it after the call.
        if (const auto* display = reinterpret_cast<const Scenara*>(GetWindowLongPtrW(window, GWLP_USERDATA)))
            SendMessageW(display->ParentWindow(), message, wParam, lParam);
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

void EnsureWindowClass()
{
    if (classAtom)
        return;

    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_VREDRAW | CS_HREDRAW | CS_OWNDC | CS_NOCLOSE;
    windowClass.lpfnWndProc = ForwardingWindowProc;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = displayWindowClass;
    classAtom = RegisterClassExW(&windowClass);
    if (!classAtom)
        ThrowWinApiError(GetLastError());
}

void ReleaseWindowClass() noexcept
{
    // Registered with no instance, the class counts as the program's.
    if (classAtom)
        UnregisterClassW(displayWindowClass, GetModuleHandleW(nullptr));
}

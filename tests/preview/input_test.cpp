#include "tests/preview/preview_test.h"
#include "tests/support/import_patch.h"

#include <set>

namespace {

constexpr WPARAM mark = 0xABCD;

class Input : public HostTest {
protected:
    /// Runs action in the host's handler of a message from window, whose thread waits meanwhile.
    void InsideHandler(HWND window, const std::function<void()>& action)
    {
        bool handled = false;
        inHandler = [&] {
            action();
            handled = true;
        };
        PostMessageW(window, WM_MOUSEHOVER, mark, 0);
        EXPECT_TRUE(PumpUntil([&] { return handled; }));
    }

    /// Returns with window's thread blocked in sending a message, whose handler will run action.
    void LeaveInputWaiting(HWND window, const std::function<void()>& action)
    {
        inHandler = action;
        PostMessageW(window, WM_MOUSEHOVER, mark, 0);
        ASSERT_EQ(MsgWaitForMultipleObjectsEx(0, nullptr, 30'000, QS_SENDMESSAGE, MWMO_INPUTAVAILABLE), WAIT_OBJECT_0);
    }

    Input()
    {
        onMessage = [this](UINT, WPARAM wParam, LPARAM) {
            if (wParam == mark && inHandler)
                std::exchange(inHandler, nullptr)();
        };
    }

    std::function<void()> inHandler;
};

} // namespace

TEST_F(Input, MouseAndKeyboardMessagesReachTheHostUnchanged)
{
    HWND window = Create("a");
    constexpr LPARAM point = 0x00070005;
    std::set<UINT> forwarded;
    onMessage = [&](UINT message, WPARAM wParam, LPARAM lParam) {
        if (wParam == mark && lParam == point)
            forwarded.insert(message);
    };

    std::set<UINT> expected = {0x21,  0x100, 0x101, 0x102, 0x103, 0x104, 0x105,
                               0x107, 0x109, 0x215, 0x2A1, 0x2A3, 0x312};
    for (UINT message = 0x200; message <= 0x20E; ++message)
        expected.insert(message);
    for (const UINT message : expected)
        SendMessageW(window, message, mark, point);
    for (const UINT message : {WM_SYSCHAR, 0x108, 0x1FF, 0x20F, WM_SETCURSOR, WM_SIZE, WM_NCMOUSEHOVER, WM_USER})
        SendMessageW(window, message, mark, point);

    EXPECT_EQ(forwarded, expected);
    EXPECT_EQ(GetClassLongPtrW(window, GCL_STYLE), 0x223U); // without CS_DBLCLKS
}

TEST(Coordinates, AreSigned)
{
    EXPECT_EQ(get_x_lparam(0x1FFFE0005), 5);
    EXPECT_EQ(get_y_lparam(0x1FFFE0005), -2);
    EXPECT_EQ(get_x_lparam(0x7FFFFFFF), -1);
    EXPECT_EQ(get_y_lparam(0x7FFFFFFF), 32767);
}

TEST_F(Input, AHandlesCursorIsSetForAllDisplays)
{
    Create("a");
    HWND other = Create("b");
    const std::pair<int32_t, LPCWSTR> cases[] = {{5, IDC_SIZENWSE},  {3, IDC_SIZENWSE}, {4, IDC_SIZENS},
                                                 {6, IDC_SIZENESW},  {1, IDC_SIZEWE},   {9, IDC_SIZENESW},
                                                 {2, IDC_SIZEWE},    {8, IDC_SIZENS},   {10, IDC_SIZENWSE},
                                                 {11, IDC_SIZENWSE}, {0, IDC_ARROW}};
    for (const auto& [handle, cursor] : cases) {
        set_cursor("a", handle);
        set_cursor("unknown", HandleLeft);
        EXPECT_EQ(reinterpret_cast<HCURSOR>(GetClassLongPtrW(other, GCLP_HCURSOR)), LoadCursorW(nullptr, cursor))
            << handle;
    }
}

TEST_F(Input, ADisplayThatHoldsTheCaptureCanBeDestroyed)
{
    // Only a window's own thread can take the capture. Windows takes it back from a dying window; Wine has to be told.
    static WNDPROC original;
    const WNDPROC capturing = [](HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_APP)
            SetCapture(window);
        if (message == WM_DESTROY)
            ReleaseCapture();
        return CallWindowProcW(original, window, message, wParam, lParam);
    };
    HWND window = Create("a");
    original =
        reinterpret_cast<WNDPROC>(SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(capturing)));
    SendMessageW(window, WM_APP, 0, 0);

    int captureChanges = 0;
    onMessage = [&](UINT message, WPARAM, LPARAM) {
        captureChanges += message == WM_CAPTURECHANGED;
        destory("a");
    };
    destory("a");
    EXPECT_EQ(captureChanges, 1);
    EXPECT_FALSE(IsWindow(window));
}

TEST_F(Input, InputDuringCreateIsHandledAndCannotTouchTheNewDisplay)
{
    const ImportPatch patch(
        scenaraDll, "SetParent", +[](HWND child, HWND parent) {
            SendMessageW(child, WM_MOUSEHOVER, mark, 0);
            return SetParent(child, parent);
        });
    inHandler = [&] {
        destory("a");
        EXPECT_FALSE(CreateFromC(host, "a", nullptr));
    };
    Create("a");
    EXPECT_FALSE(inHandler);
    EXPECT_EQ(DisplayWindows(host).size(), 1U);
}

TEST_F(Input, TheHandlerMayResizeCreateAndDestroy)
{
    ExpectNothingLeftBy([&] {
        HWND window = Create("a");
        InsideHandler(window, [&] {
            set_size("a", 64, 36);
            Create("b");
            destory("a");
            EXPECT_FALSE(IsWindow(window));
            Create("a");
        });
        destory("a");
        destory("b");
    });
}

TEST_F(Input, OneDisplaysHandlerMayDestroyAnotherThatWaitsFurtherOut)
{
    ExpectNothingLeftBy([&] {
        HWND outer = Create("a");
        HWND inner = Create("b");
        InsideHandler(outer, [&] { InsideHandler(inner, [] { destory("a"); }); });
        destory("b");
    });
}

TEST_F(Input, TheHandlerMayCloseTheHostWindow)
{
    const int threads = CountThreads();
    HWND window = Create("a");
    onMessage = [outer = onMessage](UINT message, WPARAM wParam, LPARAM lParam) {
        outer(message, wParam, lParam);
        if (message == WM_DESTROY)
            destory("a");
    };
    InsideHandler(window, [&] { DestroyWindow(host); });
    EXPECT_TRUE(PumpUntil([&] { return CountThreads() == threads; }));
}

TEST_F(Input, InputThatIsAlreadyWaitingDoesNotBlockDestory)
{
    ExpectNothingLeftBy([&] {
        LeaveInputWaiting(Create("a"), [] {});
        destory("a");
        EXPECT_FALSE(inHandler);
    });
}

TEST_F(Input, InputDuringAResizeMayResizeOrDestroyTheDisplay)
{
    ExpectNothingLeftBy([&] {
        HWND window = Create("a");
        LeaveInputWaiting(window, [] { set_size("a", 320, 180); });
        set_size("a", 64, 36);
        RECT client{};
        GetClientRect(window, &client);
        uint32_t width = 0;
        uint32_t height = 0;
        get_preview_size("a", &width, &height);
        EXPECT_EQ(client.right, 320);
        EXPECT_EQ(width, 320U);

        LeaveInputWaiting(window, [] { destory("a"); });
        set_size("a", 64, 36);
    });
}

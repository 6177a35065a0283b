#pragma once

#include "preview/scenara.h"
#include "tests/support/obs_session.h"

#include <gmock/gmock.h>

#include <cstring>
#include <optional>

/// A create at (10, 20), 1000 by 500 pixels.
extern "C" bool CreateFromC(HWND parent, const char* name, obs_source_t* source);

constexpr const wchar_t* scenaraDll = L"Scenara.dll";

template <typename Error>
auto Throws(const char* text)
{
    return testing::ThrowsMessage<Error>(testing::StrEq(text));
}

/// Runs libobs, and requires that all its memory is back after it has shut down.
class ObsTest : public testing::Test {
protected:
    explicit ObsTest(const char* graphicsModule = openGlModule) : session(std::in_place, graphicsModule) {}

    ~ObsTest() override
    {
        session.reset();
        EXPECT_EQ(bnum_allocs(), 1); // its list of data paths, which it never frees
    }

private:
    std::optional<ObsSession> session;
};

/// For the tests that run on each of libobs's graphics modules.
class GraphicsTest : public testing::WithParamInterface<const char*>, public ObsTest {
protected:
    GraphicsTest() : ObsTest(GetParam()) {}
};

inline const auto graphicsModules = testing::Values(openGlModule, direct3DModule);

inline std::string ModuleName(const testing::TestParamInfo<const char*>& info)
{
    return std::string(info.param).substr(std::strlen("libobs-"));
}

/// Adds a host window, whose messages a test can handle through onMessage.
class HostTest : public ObsTest {
protected:
    HostTest()
    {
        WNDCLASSW hostClass{};
        hostClass.lpfnWndProc = HostProc;
        hostClass.lpszClassName = L"Host";
        RegisterClassW(&hostClass);
        host = CreateWindowW(L"Host", L"", WS_POPUP | WS_VISIBLE, 0, 0, 1100, 600, nullptr, nullptr, nullptr, nullptr);
        // The pointer rests elsewhere, so that the only input is the test's.
        SetCursorPos(1270, 1010);
    }

    ~HostTest() override
    {
        onMessage = nullptr;
        destory("a");
        destory("b");
        DestroyWindow(host);
    }

    /// Returns the new display's window.
    HWND Create(const char* name, obs_source_t* source = nullptr)
    {
        EXPECT_TRUE(CreateFromC(host, name, source));
        return DisplayWindows(host).at(0);
    }

    /// Runs round again and again. What libobs and the run-time libraries make on first use is made once; a leak grows
    /// with every round.
    void ExpectNothingLeftBy(const std::function<void()>& round)
    {
        SCOPED_TRACE("GoogleTest starts a thread for its first trace");
        Create("warm-up");
        WaitForNewFrame();
        destory("warm-up");

        constexpr int rounds = 12;
        const int threads = CountThreads();
        int handles = 0;
        long allocations = 0;
        for (int i = 0; i <= rounds && !HasFailure(); ++i) {
            round();
            EXPECT_THAT(DisplayWindows(host), testing::IsEmpty());
            EXPECT_THAT(DisplayWindows(nullptr), testing::IsEmpty());
            EXPECT_TRUE(PumpUntil([&] { return CountThreads() == threads; }));
            if (i == 0) {
                handles = CountHandles();
                allocations = bnum_allocs();
            }
        }
        WaitForNewFrame();
        EXPECT_LT(CountHandles(), handles + rounds);
        EXPECT_LT(bnum_allocs(), allocations + rounds);
    }

    static inline std::function<void(UINT, WPARAM, LPARAM)> onMessage;
    HWND host;

private:
    static LRESULT CALLBACK HostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (onMessage)
            onMessage(message, wParam, lParam);
        return DefWindowProcW(window, message, wParam, lParam);
    }
};

#include "tests/preview/preview_test.h"
#include "tests/support/import_patch.h"
#include "tests/support/scratch_folder.h"

#include <system_error>

namespace {

using Display = HostTest;
using Box = std::array<int64_t, 4>;

Box PreviewRect(const char* name)
{
    int32_t x = -1;
    int32_t y = -1;
    uint32_t cx = 1;
    uint32_t cy = 1;
    get_preview_offset(name, &x, &y);
    get_preview_size(name, &cx, &cy);
    return {x, y, cx, cy};
}

constexpr Box untouched = {-1, -1, 1, 1};

Box WindowRect(HWND window)
{
    RECT rect{};
    GetWindowRect(window, &rect);
    return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

auto ThrowsWinApiError(int code)
{
    const std::string text = "Unexpected WinAPI error: " + std::system_category().message(code);
    return testing::Throws<std::system_error>(testing::ResultOf(
        [](const std::system_error& error) { return std::pair(error.code().value(), std::string(error.what())); },
        testing::Pair(code, text)));
}

template <DWORD error>
INT_PTR FailWith()
{
    SetLastError(error);
    return 0;
}

/// A copy of the library in a folder of its own, loaded for as long as this lives.
class LibraryCopy {
public:
    LibraryCopy()
    {
        std::filesystem::create_directories(folder / L"resources");
        std::filesystem::copy_file(dist / scenaraDll, folder / L"copy.dll");
        module.reset(LoadLibraryW((folder / L"copy.dll").c_str()));
    }

    void AddAtlas() { std::filesystem::copy_file(dist / L"resources/roboto.png", folder / L"resources/roboto.png"); }
    bool Create(HWND parent) { return Find<decltype(create)>("create")(parent, "a", 0, 0, 9, 9, nullptr); }
    void Destroy() { Find<decltype(destory)>("destory")("a"); }

private:
    template <typename Function>
    Function* Find(const char* name)
    {
        return reinterpret_cast<Function*>(reinterpret_cast<void*>(GetProcAddress(module.get(), name)));
    }

    const scratch_folder scratch;
    const std::filesystem::path dist = DIST_DIR;
    const std::filesystem::path folder = scratch.path / L"my 预览";
    std::unique_ptr<HINSTANCE__, Releaser<FreeLibrary>> module;
};

} // namespace

TEST_F(Display, IsKnownByItsExactNameFromCreateToDestory)
{
    EXPECT_FALSE(CreateFromC(nullptr, "a", nullptr));
    EXPECT_FALSE(CreateFromC(host, nullptr, nullptr));
    HWND first = Create("a");
    EXPECT_FALSE(create(host, "a", 0, 0, 5, 5, nullptr));

    for (const char* name : {"A", "", static_cast<const char*>(nullptr)}) {
        set_size(name, 5, 5);
        set_postion(name, 5, 5);
        set_sceneitem_hoverd(name, nullptr);
        destory(name);
        EXPECT_EQ(PreviewRect(name), untouched);
    }
    int32_t x = -1;
    get_preview_offset("a", &x, nullptr);
    get_preview_size("a", nullptr, nullptr);
    EXPECT_EQ(x, -1);
    EXPECT_EQ(DisplayWindows(host), std::vector{first});
    EXPECT_EQ(WindowRect(first), (Box{10, 20, 1000, 500}));

    EXPECT_NE(GetWindowThreadProcessId(Create("b"), nullptr), GetWindowThreadProcessId(first, nullptr));
    destory("a");
    EXPECT_FALSE(IsWindow(first));
    EXPECT_EQ(PreviewRect("a"), untouched);
    Create("a");
}

TEST_F(Display, FollowsItsSizeAtOnceAndItsSourceWithTheNextFrame)
{
    HWND window = Create("a");
    EXPECT_EQ(PreviewRect("a"), (Box{56, 0, 888, 500}));
    set_postion("a", -5, 7);
    set_size("a", 640, 480);
    EXPECT_EQ(WindowRect(window), (Box{-5, 7, 640, 480}));
    EXPECT_EQ(PreviewRect("a"), (Box{0, 60, 640, 360}));
    set_size("a", 0, 0);
    WaitForNewFrame();
    EXPECT_EQ(PreviewRect("a"), (Box{0, 0, 0, 1}));

    Create("b", MakeBlock(100, 100).release());
    WaitForNewFrame();
    EXPECT_EQ(PreviewRect("b"), (Box{250, 0, 500, 500}));
}

TEST_F(Display, AFrameAndAResizeInTheMiddleOfItEachKeepTheirOwnLayout)
{
    const SourceRef scene = MakeSource("scene");
    obs_sceneitem_select(AddItem(scene, MakeBlock(400, 200), 100, 200), true);
    Create("a", obs_source_get_ref(scene.get()));
    WaitForNewFrame();

    // One frame is held after its content, until the resize is done. Its guides then tell which rectangle it uses.
    static std::atomic<bool> held, resized;
    static std::atomic<int> guideClipWidth;
    const ImportPatch watch(
        scenaraDll, "gs_set_scissor_rect", +[](const gs_rect* rect) {
            if (rect && resized && guideClipWidth == 0)
                guideClipWidth = rect->cx;
            gs_set_scissor_rect(rect);
        });
    const ImportPatch hold(
        scenaraDll, "gs_reset_viewport", +[] {
            held = true;
            resized.wait(false);
            gs_reset_viewport();
        });
    ASSERT_TRUE(PumpUntil([] { return held.load(); }));
    set_size("a", 640, 480);
    resized = true;
    resized.notify_one();

    EXPECT_TRUE(PumpUntil([] { return guideClipWidth != 0; }));
    EXPECT_EQ(guideClipWidth, 888);
    EXPECT_EQ(PreviewRect("a"), (Box{0, 60, 640, 360}));
}

TEST_F(Display, LogsMovesAndResizesOnlyForASource)
{
    static std::vector<std::string> lines;
    base_set_log_handler(
        [](int level, const char* format, va_list arguments, void*) {
            if (char text[200];
                level == LOG_DEBUG && format[0] == '<' && std::vsnprintf(text, sizeof text, format, arguments) > 0)
                lines.emplace_back(text);
        },
        nullptr);
    Create("a", MakeBlock(1, 1).release());
    Create("b");
    for (const char* name : {"a", "b"}) {
        set_postion(name, -10, 20);
        set_size(name, 30, 40);
    }
    EXPECT_THAT(lines,
                testing::ElementsAre("<Scenara::SetPosition> Adjusting display position for source block to -10x20.",
                                     "<Scenara::SetSize> Adjusting display size for source block to 30x40."));
}

TEST_F(Display, ShowsAndOwnsItsSourceAndLeavesNothing)
{
    ExpectNothingLeftBy([&] {
        obs_source_t* scene = MakeSource("scene").release();
        const std::unique_ptr<obs_weak_source_t, Releaser<obs_weak_source_release>> weak(
            obs_source_get_weak_source(scene));
        SourceRef ours(obs_source_get_ref(scene));
        const int threads = CountThreads();
        Create("a", scene);
        WaitForNewFrame();
        EXPECT_TRUE(obs_source_showing(scene));

        destory("a");
        EXPECT_EQ(CountThreads(), threads);
        EXPECT_FALSE(obs_source_showing(scene));
        EXPECT_FALSE(obs_weak_source_expired(weak.get()));
        ours.reset();
        EXPECT_TRUE(PumpUntil([&] { return obs_weak_source_expired(weak.get()); }));
    });
}

TEST_F(Display, AFailedCreateThrowsAndLeavesNothingButTheCallersSource)
{
    const SourceRef source = MakeBlock(1, 1);
    const auto expectFailure = [&](const char* function, auto replacement, auto error) {
        SCOPED_TRACE(function);
        ExpectNothingLeftBy([&] {
            const ImportPatch patch(scenaraDll, function, replacement);
            EXPECT_THAT([&] { CreateFromC(host, "a", source.get()); }, error);
        });
    };
    expectFailure("CreateWindowExW", FailWith<ERROR_NO_MORE_USER_HANDLES>,
                  ThrowsWinApiError(ERROR_NO_MORE_USER_HANDLES));
    expectFailure("obs_display_create", FailWith<0>, Throws<std::runtime_error>("unable to create display"));
    expectFailure(
        "GetMessageW", +[] { return -1; }, ThrowsWinApiError(ERROR_INVALID_THREAD_ID));
    EXPECT_EQ(SourceRef(obs_source_get_ref(source.get())), source);
    EXPECT_FALSE(obs_source_showing(source.get()));
    Create("a");
}

TEST_F(Display, CannotBeMadeWhileAnotherHasItsWindowClass)
{
    WNDCLASSW other{};
    other.lpfnWndProc = DefWindowProcW;
    other.lpszClassName = L"Win32DisplayClass";
    RegisterClassW(&other);
    EXPECT_THAT([&] { Create("a"); }, ThrowsWinApiError(ERROR_CLASS_ALREADY_EXISTS));
    UnregisterClassW(other.lpszClassName, nullptr);
    Create("a");
}

TEST_F(Display, NeedsTheAtlasBesideTheLibrary)
{
    LibraryCopy copy;
    const int threads = CountThreads();
    EXPECT_THAT([&] { return copy.Create(host); }, Throws<std::runtime_error>("couldn't load roboto font"));
    EXPECT_EQ(CountThreads(), threads);
    WaitForNewFrame(); // which needs the graphics context

    copy.AddAtlas();
    EXPECT_TRUE(copy.Create(host));
    copy.Destroy();
}

TEST_F(Display, TheLibraryTakesOnlyItsOwnWindowClassAlongAndCanBeLoadedAgain)
{
    const auto classExists = [] {
        WNDCLASSW found{};
        return GetClassInfoW(GetModuleHandleW(nullptr), L"Win32DisplayClass", &found) != FALSE;
    };
    for (int load = 0; load < 2; ++load) {
        {
            LibraryCopy copy;
            copy.AddAtlas();
            EXPECT_TRUE(copy.Create(host));
            copy.Destroy();
        }
        EXPECT_FALSE(GetModuleHandleW(L"copy.dll"));
        ASSERT_FALSE(classExists());
    }

    Create("a");
    destory("a");
    {
        const LibraryCopy unused;
    }
    EXPECT_TRUE(classExists());
}

TEST_F(Display, IsMadeInTheDpiAwarenessOfItsParent)
{
    // Windows refuses a child of another awareness. Wine converts it, so the two are compared before that.
    static DPI_AWARENESS childAwareness;
    const ImportPatch watch(
        scenaraDll, "SetParent", +[](HWND child, HWND parent) {
            childAwareness = GetAwarenessFromDpiAwarenessContext(GetWindowDpiAwarenessContext(child));
            return SetParent(child, parent);
        });
    for (const auto context : {DPI_AWARENESS_CONTEXT_UNAWARE, DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE}) {
        const auto previous = SetThreadDpiAwarenessContext(context);
        HWND parent = CreateWindowW(L"Host", L"", WS_POPUP, 0, 0, 99, 99, nullptr, nullptr, nullptr, nullptr);
        SetThreadDpiAwarenessContext(previous);

        EXPECT_TRUE(CreateFromC(parent, "a", nullptr));
        EXPECT_EQ(childAwareness, GetAwarenessFromDpiAwarenessContext(context));
        destory("a");
        DestroyWindow(parent);
    }
}

TEST(DisplayWithoutVideo, CannotBeMade)
{
    ASSERT_TRUE(obs_startup("en-US", nullptr, nullptr));
    EXPECT_THAT([] { CreateFromC(GetDesktopWindow(), "a", nullptr); },
                Throws<std::runtime_error>("Failed to create vertex buffer."));
    obs_shutdown();
    EXPECT_EQ(bnum_allocs(), 0);
}

TEST_F(Display, ReportsOnlyAWindowThatIsThereAndWillNotGo)
{
    testing::internal::CaptureStderr();
    SendMessageW(Create("a"), WM_CLOSE, 0, 0);
    destory("a");

    Create("a");
    const ImportPatch patch(scenaraDll, "DestroyWindow", FailWith<ERROR_ACCESS_DENIED>);
    destory("a");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Scenara::~Display: Unexpected WinAPI error: " +
                                                          std::system_category().message(ERROR_ACCESS_DENIED) + "\n");
}

TEST_F(Display, DoesNotWaitForARefusedPost)
{
    HWND window = Create("a");
    const ImportPatch patch(scenaraDll, "PostThreadMessageW", FailWith<ERROR_NOT_ENOUGH_QUOTA>);
    destory("a");
    EXPECT_FALSE(IsWindow(window));
    EXPECT_THAT([&] { Create("a"); }, ThrowsWinApiError(ERROR_NOT_ENOUGH_QUOTA));
}

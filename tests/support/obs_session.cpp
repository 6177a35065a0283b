#include "tests/support/obs_session.h"

#include <graphics/vec2.h>
#include <tlhelp32.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <stdexcept>

namespace {

std::atomic<int> framesBegun = 0;

void Require(bool succeeded, const char* step)
{
    if (!succeeded)
        throw std::runtime_error(std::string(step) + " failed");
}

void PrintErrors(int level, const char* format, va_list arguments, void*)
{
    if (level <= LOG_ERROR) {
        std::vprintf(format, arguments);
        std::puts("");
    }
}

obs_source_info DescribeSource(const char* id, obs_source_type type, uint32_t flags)
{
    obs_source_info info{};
    info.id = id;
    info.type = type;
    info.output_flags = flags;
    info.get_name = [](void*) { return "Test source"; };
    info.create = [](obs_data_t*, obs_source_t* source) -> void* { return source; };
    info.destroy = [](void*) {};
    return info;
}

void RegisterSources()
{
    obs_module_t* plugin = nullptr;
    Require(obs_open_module(&plugin, COLOR_BLOCK_PLUGIN, "") == MODULE_SUCCESS && obs_init_module(plugin),
            "the plug-in");

    obs_source_info cut = DescribeSource("cut", OBS_SOURCE_TYPE_TRANSITION, 0);
    cut.video_render = [](void* self, gs_effect_t*) {
        obs_transition_video_render(static_cast<obs_source_t*>(self), nullptr);
    };
    cut.audio_render = [](void*, uint64_t*, obs_source_audio_mix*, uint32_t, size_t, size_t) { return false; };
    obs_register_source(&cut);

    obs_source_info silence = DescribeSource("silence", OBS_SOURCE_TYPE_INPUT, OBS_SOURCE_AUDIO);
    silence.get_width = silence.get_height = [](void*) { return 200U; };
    obs_register_source(&silence);
}

} // namespace

ObsSession::ObsSession(const char* graphicsModule)
{
    // The module asks for its compiler by name, and Wine's own in the system folder would be found before this one.
    if (std::string_view(graphicsModule) == direct3DModule)
        Require(LoadLibraryW(std::filesystem::absolute(L"D3DCompiler_47.dll").c_str()), "the shader compiler");

    base_set_log_handler(PrintErrors, nullptr);
    Require(obs_startup("en-US", nullptr, nullptr), "obs_startup");
    obs_add_data_path("data/");

    obs_video_info video{};
    video.graphics_module = graphicsModule;
    video.fps_num = 30;
    video.fps_den = 1;
    video.base_width = 1920;
    video.base_height = 1080;
    video.output_width = 64;
    video.output_height = 36;
    video.output_format = VIDEO_FORMAT_RGBA;
    Require(obs_reset_video(&video) == OBS_VIDEO_SUCCESS, "obs_reset_video");

    RegisterSources();
    obs_add_tick_callback([](void*, float) { ++framesBegun; }, nullptr);
    WaitForNewFrame();
}

ObsSession::~ObsSession()
{
    obs_set_output_source(0, nullptr);
    obs_remove_data_path("data/");
    obs_shutdown();
}

SourceRef MakeBlock(uint32_t width, uint32_t height, uint32_t color)
{
    const std::unique_ptr<obs_data_t, Releaser<obs_data_release>> settings(obs_data_create());
    obs_data_set_int(settings.get(), "width", width);
    obs_data_set_int(settings.get(), "height", height);
    obs_data_set_int(settings.get(), "color", color);
    return SourceRef(obs_source_create_private("color_block", "block", settings.get()));
}

SourceRef MakeSource(const char* id)
{
    return SourceRef(obs_source_create_private(id, id, nullptr));
}

obs_sceneitem_t* AddItem(const SourceRef& scene, const SourceRef& source, float x, float y)
{
    obs_sceneitem_t* item = obs_scene_add(obs_scene_from_source(scene.get()), source.get());
    vec2 position;
    vec2_set(&position, x, y);
    obs_sceneitem_set_pos(item, &position);
    return item;
}

bool PumpUntil(const std::function<bool()>& condition)
{
    for (const auto deadline = GetTickCount64() + 30'000; !condition();) {
        if (GetTickCount64() > deadline)
            return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 2, QS_ALLINPUT);
        if (MSG message; PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&message);
    }
    return true;
}

void WaitForNewFrame()
{
    // One frame brings the scene items' transforms up to date, the next is drawn with them, and then a third begins.
    Require(PumpUntil([target = framesBegun + 3] { return framesBegun >= target; }), "rendering");
}

std::vector<HWND> DisplayWindows(HWND parent)
{
    std::vector<HWND> windows;
    for (HWND window = nullptr;
         (window = FindWindowExW(parent, window, L"Win32DisplayClass", L"PavixChildWindowPreview"));) {
        if (DWORD process = 0; GetWindowThreadProcessId(window, &process) && process == GetCurrentProcessId())
            windows.push_back(window);
    }
    return windows;
}

int CountThreads()
{
    const std::unique_ptr<void, decltype(&CloseHandle)> snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0),
                                                                 &CloseHandle);
    THREADENTRY32 thread{};
    thread.dwSize = sizeof thread;
    int count = 0;
    for (BOOL more = Thread32First(snapshot.get(), &thread); more; more = Thread32Next(snapshot.get(), &thread))
        count += thread.th32OwnerProcessID == GetCurrentProcessId();
    return count;
}

int CountHandles()
{
    // Wine's GetProcessHandleCount always answers 0. Handles are small multiples of four, so each can be asked.
    int count = 0;
    for (uintptr_t value = 4; value < 0x4000; value += 4) {
        if (DWORD flags = 0; GetHandleInformation(reinterpret_cast<HANDLE>(value), &flags))
            ++count;
    }
    return count;
}

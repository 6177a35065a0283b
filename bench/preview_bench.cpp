// preview_bench frames|rounds: measures the shipped Scenara.dll and prints lines "name value" for bench.py.

#include "preview/scenara.h"
#include "tests/support/import_patch.h"
#include "tests/support/obs_session.h"

#include <GL/gl.h>
#include <malloc.h>
#include <psapi.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string_view>

namespace {

constexpr const wchar_t* library = L"Scenara.dll";
constexpr size_t frameCount = 60;

using DrawCallback = void (*)(void*, uint32_t, uint32_t);
DrawCallback libraryDraw;
std::array<double, frameCount> frameSeconds;
std::atomic<size_t> framesTimed = frameCount;
std::atomic<int> allocations;

void TimedDraw(void* display, uint32_t cx, uint32_t cy)
{
    // The driver queues what it is given. Without these waits, a small frame would not be charged for its drawing.
    glFinish();
    const auto start = std::chrono::steady_clock::now();
    libraryDraw(display, cx, cy);
    glFinish();
    if (const size_t frame = framesTimed; frame < frameCount) {
        frameSeconds[frame] = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++framesTimed;
    }
}

template <auto function, typename... Arguments>
auto Counted(Arguments... arguments)
{
    ++allocations;
    return function(arguments...);
}

void Require(bool condition, const char* what)
{
    if (!condition)
        throw std::runtime_error(what);
}

/// Times the library's draw callback, and counts its own calls of everything that gives memory or a GPU object.
void MeasureFrames(int items)
{
    const SourceRef scene = MakeSource("scene");
    const SourceRef block = MakeBlock(40, 30);
    for (int i = 0; i < items; ++i) {
        const auto [row, column] = std::div(i * 37 % 500, 25); // spread alike over the canvas, however many there are
        obs_sceneitem_select(
            AddItem(scene, block, static_cast<float>(200 + 60 * column), static_cast<float>(140 + 40 * row)), true);
    }

    const ImportPatch patches[] = {
        {library, "malloc", Counted<std::malloc, size_t>},
        {library, "calloc", Counted<std::calloc, size_t, size_t>},
        {library, "realloc", Counted<std::realloc, void*, size_t>},
        {library, "_aligned_malloc",
         +[](size_t size, size_t alignment) { return ++allocations, _aligned_malloc(size, alignment); }},
        {library, "bmalloc", Counted<bmalloc, size_t>},
        {library, "gs_vertexbuffer_create", Counted<gs_vertexbuffer_create, gs_vb_data*, uint32_t>},
        {library, "gs_texture_create_from_file", Counted<gs_texture_create_from_file, const char*>},
        {library, "obs_display_add_draw_callback",
         +[](obs_display_t* display, DrawCallback draw, void* param) {
             libraryDraw = draw;
             obs_display_add_draw_callback(display, TimedDraw, param);
         }},
        {library, "obs_display_remove_draw_callback",
         +[](obs_display_t* display, DrawCallback, void* param) {
             obs_display_remove_draw_callback(display, TimedDraw, param);
         }},
    };
    Require(create(GetDesktopWindow(), "frames", 0, 0, 960, 540, obs_source_get_ref(scene.get())), "no display");
    Require(allocations.exchange(0) > 0, "the allocations are not seen");
    WaitForNewFrame();
    for (framesTimed = 0; framesTimed < frameCount;)
        WaitForNewFrame();

    std::ranges::sort(frameSeconds);
    std::printf("frame_seconds_%d %f\nframe_allocations_%d %d\n", items, frameSeconds[frameCount / 2], items,
                allocations.load());
    destory("frames");
}

/// What the library, libobs and Windows have allocated and not freed, in all heaps of the process.
size_t HeapBytesInUse()
{
    std::array<HANDLE, 64> heaps{};
    size_t bytes = 0;
    for (HANDLE heap : std::span(heaps).first(GetProcessHeaps(heaps.size(), heaps.data()))) {
        HeapLock(heap);
        for (PROCESS_HEAP_ENTRY entry{}; HeapWalk(heap, &entry);)
            bytes += entry.wFlags & PROCESS_HEAP_ENTRY_BUSY ? entry.cbData : 0;
        HeapUnlock(heap);
    }
    return bytes;
}

void MeasureRounds()
{
    HWND host =
        CreateWindowW(L"STATIC", L"", WS_POPUP | WS_VISIBLE, 0, 0, 960, 540, nullptr, nullptr, nullptr, nullptr);
    for (int round = 1; round <= 1000; ++round) {
        Require(create(host, "rounds", 0, 0, 960, 540, MakeSource("scene").release()), "no display");
        if (round % 10 == 1)
            WaitForNewFrame();
        destory("rounds");

        if (round == 10 || round == 1000) {
            WaitForNewFrame();
            PROCESS_MEMORY_COUNTERS memory{};
            GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof memory);
            std::printf("handles_%d %d\nthreads_%d %d\n", round, CountHandles(), round, CountThreads());
            std::printf("libobs_%d %ld\nmemory_%d %zu\n", round, bnum_allocs(), round, memory.WorkingSetSize);
            std::printf("heap_%d %zu\n", round, HeapBytesInUse());
        }
    }
    DestroyWindow(host);
}

} // namespace

int main(int argc, char** argv)
{
    const ObsSession session;
    if (argc == 2 && std::string_view(argv[1]) == "rounds") {
        MeasureRounds();
    } else {
        MeasureFrames(50);
        MeasureFrames(500);
    }
}

#include "preview/display.h"

#include "preview/atlas_path.h"
#include "preview/item_box.h"
#include "preview/window_class.h"

#include <stdexcept>

namespace {

constexpr uint32_t textCapacity = 65535;

/// Vertices beyond the corners given stay zero.
std::unique_ptr<GS::VertexBuffer> MakeShape(uint32_t capacity, std::initializer_list<BoxPlace> corners)
{
    auto shape = std::make_unique<GS::VertexBuffer>(capacity);
    shape->SetCount(capacity);
    uint32_t index = 0;
    for (const auto [x, y] : corners) {
        const auto vertex = shape->VertexAt(index++);
        vec3_set(vertex.position, x, y, 0);
        vec4_set(vertex.uv, x, y, 0, 0);
        *vertex.color = PackColor(255, 255, 255, 255);
    }
    shape->Refresh();
    return shape;
}

std::unique_ptr<GS::VertexBuffer> MakeOutline()
{
    return MakeShape(6, {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}});
}

Size GetBaseSize(obs_source_t* source)
{
    if (source)
        return {obs_source_get_width(source), obs_source_get_height(source)};
    obs_video_info video{};
    return obs_get_video_info(&video) ? Size{video.base_width, video.base_height} : Size{};
}

} // namespace

Scenara::Scenara()
{
    EnsureWindowClass();
    workerThread.Start(this);

    initData.cx = initialSize.cx;
    initData.cy = initialSize.cy;
    initData.num_backbuffers = 1;
    initData.format = GS_RGBA;
    initData.zsformat = GS_ZS_NONE;

    CreateGpuObjects();
    SetSelectionColor(26, 230, 168, 255);
    SetGuideColor(26, 230, 168, 255);
    RecomputePreviewRect(nullptr);
}

// Once the constructor delegated to has finished, an exception runs the destructor.
Scenara::Scenara(HWND parent, int32_t x, int32_t y, uint32_t cx, uint32_t cy) : Scenara()
{
    parentWindow = parent;
    childWindow = workerThread.CreateChild(parent, initData.cx, initData.cy);
    initData.window.hwnd = childWindow;

    display.reset(obs_display_create(&initData, 0));
    if (!display)
        throw std::runtime_error("unable to create display");
    obs_display_add_draw_callback(display.get(), RenderDisplay, this);

    SetSize(cx, cy);
    SetPosition(x, y);
    workerThread.ReturnToHost();
}

Scenara::Scenara(HWND parent, int32_t x, int32_t y, uint32_t cx, uint32_t cy, obs_source_t* shownSource)
    : Scenara(parent, x, y, cx, cy)
{
    if (shownSource) {
        source = shownSource;
        obs_source_inc_showing(shownSource);
    }
}

Scenara::~Scenara()
{
    // This waits for a frame that is being drawn, so from here on the graphics thread uses nothing of ours.
    if (display)
        obs_display_remove_draw_callback(display.get(), RenderDisplay, this);
    if (const SourceRef shown{source})
        obs_source_dec_showing(shown.get());
    display.reset();
    {
        const GraphicsContext context;
        textVertices.reset();
        fontTexture.reset();
        boxVertices.reset();
        quadVertices.reset();
    }
    workerThread.DestroyChild(childWindow);
    workerThread.Stop();
}

void Scenara::CreateGpuObjects()
{
    const GraphicsContext context;
    boxVertices = MakeOutline();
    quadVertices = MakeShape(4, {{0, 0}, {1, 0}, {0, 1}, {1, 1}});
    hoverBoxVertices = MakeOutline();
    textVertices = std::make_unique<GS::VertexBuffer>(textCapacity);
    textEffect = obs_get_base_effect(OBS_EFFECT_DEFAULT);
    fontTexture.reset(gs_texture_create_from_file(GetAtlasPath().c_str()));
    if (!fontTexture)
        throw std::runtime_error("couldn't load roboto font");
}

void Scenara::SetPosition(int32_t x, int32_t y)
{
    if (source) {
        blog(LOG_DEBUG, "<Scenara::SetPosition> Adjusting display position for source %s to %ldx%ld.",
             obs_source_get_name(source), static_cast<long>(x), static_cast<long>(y));
    }
    SetWindowPos(childWindow, HWND_TOP, x, y, static_cast<int>(initData.cx), static_cast<int>(initData.cy),
                 SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOCOPYBITS);
    position = {x, y};
}

void Scenara::SetSize(uint32_t cx, uint32_t cy)
{
    if (source) {
        blog(LOG_DEBUG, "<Scenara::SetSize> Adjusting display size for source %s to %ldx%ld.",
             obs_source_get_name(source), static_cast<long>(cx), static_cast<long>(cy));
    }

    // While SetWindowPos waits for the worker, the host may handle input and ask for another size. The last one wins.
    requestedSize = {cx, cy};
    Size size{};
    do {
        size = requestedSize;
        SetWindowPos(childWindow, HWND_TOP, position.x, position.y, static_cast<int>(size.cx),
                     static_cast<int>(size.cy), SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOCOPYBITS);
    } while (size != requestedSize);

    obs_display_resize(display.get(), size.cx, size.cy);
    initData.cx = size.cx;
    initData.cy = size.cy;
    windowSize = size;
    RecomputePreviewRect(source);
}

PreviewLayout Scenara::RecomputePreviewRect(obs_source_t* shownSource)
{
    const Size base = GetBaseSize(shownSource);
    baseSize = base;
    return LayOutPreview(windowSize, base);
}

#pragma once

#include "preview/layout.h"
#include "preview/obs_owners.h"
#include "preview/solid_effect.h"
#include "preview/vertex_buffer.h"
#include "preview/worker_thread.h"

#include <windows.h>

#include <array>
#include <atomic>
#include <memory>

/// One preview: a child window of the host's, the libobs display that renders into it, and what the overlay is drawn
/// with.
///
/// Three threads meet here, without a lock. The host's calls the public members, the worker's reads only parentWindow,
/// and libobs's graphics thread draws. What the first and the last both use is atomic, and a frame works from its own
/// copy of the layout.
class Scenara {
public:
    /// Shows the main output. A constructor that throws leaves nothing behind.
    Scenara(HWND parent, int32_t x, int32_t y, uint32_t cx, uint32_t cy);

    /// Shows shownSource unless it is null, and takes over the caller's reference to it unless it throws.
    Scenara(HWND parent, int32_t x, int32_t y, uint32_t cx, uint32_t cy, obs_source_t* shownSource);

    Scenara(const Scenara&) = delete;
    Scenara& operator=(const Scenara&) = delete;
    ~Scenara();

    void SetPosition(int32_t x, int32_t y);
    void SetSize(uint32_t cx, uint32_t cy);
    void SetSelectionColor(uint8_t r, uint8_t g, uint8_t b, uint8_t a) { selectionColor = PackColor(r, g, b, a); }
    void SetGuideColor(uint8_t r, uint8_t g, uint8_t b, uint8_t a) { guideColor = PackColor(r, g, b, a); }
    void SetHoveredItem(obs_sceneitem_t* item) { hoveredItem = item; }

    Point GetPreviewOffset() const { return LayOutPreview(windowSize, baseSize).previewOffset; }
    Size GetPreviewSize() const { return LayOutPreview(windowSize, baseSize).previewSize; }
    HWND ChildWindow() const { return childWindow; }
    HWND ParentWindow() const { return parentWindow; }

private:
    static constexpr Size initialSize = {960, 540};

    Scenara();
    void CreateGpuObjects();
    PreviewLayout RecomputePreviewRect(obs_source_t* shownSource);

    // render.cpp
    static void RenderDisplay(void* param, uint32_t cx, uint32_t cy) noexcept;
    void DrawBackground();
    void DrawOverlay(obs_source_t* sceneSource, Size window);
    void DrawGlyphs();

    // overlay.cpp
    static bool DrawSelectionOverlay(obs_scene_t* scene, obs_sceneitem_t* item, void* param) noexcept;
    static bool DrawHoverOutline(obs_scene_t* scene, obs_sceneitem_t* item, void* param) noexcept;
    void DrawSelection(obs_scene_t* scene, const matrix4& transform);
    void DrawHandleFill(float u, float v, const matrix4* transform) const;
    void DrawHandleOutline(float u, float v, const matrix4* transform) const;
    void DrawEdgeGuide(float u, float v, const matrix4* transform) const;

    WorkerThread workerThread;
    std::atomic<obs_sceneitem_t*> hoveredItem = nullptr; ///< borrowed, and only ever compared
    gs_init_data initData{};
    UniqueDisplay display;
    std::atomic<obs_source_t*> source = nullptr; ///< one reference is ours; null shows the main output
    bool drawGuides = true;
    Point position{};
    Size requestedSize = initialSize;

    // The layout is shared as its two inputs. Each is replaced whole, so no reader can see half an update, and a frame
    // that began before SetSize cannot put the old rectangle back.
    std::atomic<Size> windowSize = initialSize;
    std::atomic<Size> baseSize = Size{};
    static_assert(std::atomic<Size>::is_always_lock_free);
    PreviewLayout frameLayout{}; ///< the graphics thread's own

    gs_effect_t* textEffect = nullptr;
    UniqueTexture fontTexture;
    std::unique_ptr<GS::VertexBuffer> textVertices;
    std::unique_ptr<GS::VertexBuffer> boxVertices;
    std::unique_ptr<GS::VertexBuffer> quadVertices;
    std::unique_ptr<GS::VertexBuffer> hoverBoxVertices;

    std::array<float, 4> clearColor = {0.1328125F, 0.1328125F, 0.1328125F, 1.0F};
    uint32_t backdropColor = PackColor(0, 0, 0, 255);
    std::atomic<uint32_t> selectionColor = 0;
    std::atomic<uint32_t> guideColor = 0;
    uint32_t handleOutlineColor = PackColor(126, 126, 126, 255);
    uint32_t handleFillColor = PackColor(255, 255, 255, 255);
    bool drawOverlay = true;

    HWND childWindow = nullptr;
    HWND parentWindow = nullptr;
};

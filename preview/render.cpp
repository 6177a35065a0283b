// One frame of a display, on libobs's graphics thread.

#include "preview/display.h"

namespace {

constexpr float depthLimit = 100.0F;

/// Canvas units, over the preview rectangle.
void ProjectCanvas(const PreviewLayout& layout)
{
    gs_ortho(0, static_cast<float>(layout.baseSize.cx), 0, static_cast<float>(layout.baseSize.cy), -depthLimit,
             depthLimit);
    gs_set_viewport(layout.previewOffset.x, layout.previewOffset.y, static_cast<int>(layout.previewSize.cx),
                    static_cast<int>(layout.previewSize.cy));
}

/// The same units, carried on to the window's edges, so that a box can be seen where it leaves the canvas.
void ProjectWindow(const PreviewLayout& layout, Size window)
{
    const auto left = static_cast<float>(layout.previewOffset.x);
    const auto top = static_cast<float>(layout.previewOffset.y);
    const Scale scale = layout.previewToWorld;
    gs_ortho(-left * scale.x, (static_cast<float>(window.cx) - left) * scale.x, -top * scale.y,
             (static_cast<float>(window.cy) - top) * scale.y, -depthLimit, depthLimit);
    gs_reset_viewport();
}

/// Draws source, or the main output for null, and returns the source that may be the scene to decorate.
SourceRef DrawContent(obs_source_t* source)
{
    if (!source) {
        obs_render_main_texture();
        const SourceRef transition(obs_get_output_source(0));
        return SourceRef(transition ? obs_transition_get_active_source(transition.get()) : nullptr);
    }
    obs_source_video_render(source);
    const bool isTransition = obs_source_get_type(source) == OBS_SOURCE_TYPE_TRANSITION;
    return SourceRef(isTransition ? obs_transition_get_active_source(source) : obs_source_get_ref(source));
}

} // namespace

void Scenara::RenderDisplay(void* param, uint32_t cx, uint32_t cy) noexcept
{
    auto& self = *static_cast<Scenara*>(param);
    obs_source_t* const shownSource = self.source;
    self.frameLayout = self.RecomputePreviewRect(shownSource);

    const PushedViewport viewport;
    const PushedProjection projection;
    ProjectCanvas(self.frameLayout);
    self.DrawBackground();
    const SourceRef sceneSource = DrawContent(shownSource);
    gs_load_vertexbuffer(nullptr);
    if (self.drawOverlay)
        self.DrawOverlay(sceneSource.get(), {cx, cy});
}

void Scenara::DrawBackground()
{
    vec4 color;
    vec4_set(&color, clearColor[0], clearColor[1], clearColor[2], clearColor[3]);
    gs_clear(GS_CLEAR_COLOR | GS_CLEAR_DEPTH | GS_CLEAR_STENCIL, &color, depthLimit, 0);

    const SolidEffect solid;
    solid.SetColor(backdropColor);
    {
        const SolidEffect::Pass pass(solid);
        const PushedMatrix matrix;
        gs_matrix_identity();
        gs_matrix_scale3f(static_cast<float>(frameLayout.baseSize.cx), static_cast<float>(frameLayout.baseSize.cy), 1);
        gs_load_vertexbuffer(quadVertices->Refresh(false));
        gs_draw(GS_TRISTRIP, 0, 0);
    }
    gs_load_vertexbuffer(nullptr);
}

void Scenara::DrawOverlay(obs_source_t* sceneSource, Size window)
{
    ProjectWindow(frameLayout, window);
    obs_scene_t* scene = obs_scene_from_source(sceneSource);
    if (!scene)
        return;

    textVertices->SetCount(0);
    {
        const SolidEffect::Pass pass{SolidEffect()};
        obs_scene_enum_items(scene, DrawSelectionOverlay, this);
        obs_scene_enum_items(scene, DrawHoverOutline, this);
        gs_load_vertexbuffer(nullptr);
    }
    if (textVertices->Count() > 0)
        DrawGlyphs();
}

void Scenara::DrawGlyphs()
{
    gs_vertbuffer_t* glyphs = textVertices->Refresh();
    while (gs_effect_loop(textEffect, "Draw")) {
        gs_effect_set_texture(gs_effect_get_param_by_name(textEffect, "image"), fontTexture.get());
        gs_load_vertexbuffer(glyphs);
        gs_load_indexbuffer(nullptr);
        gs_draw(GS_TRIS, 0, textVertices->Count());
    }
    // libobs keeps its pointer to a loaded buffer even when that is destroyed.
    gs_load_vertexbuffer(nullptr);
}

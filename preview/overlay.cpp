// The decorations of scene items. All of it is drawn in canvas units, inside a pass of the solid effect.

#include "preview/display.h"
#include "preview/guides.h"
#include "preview/item_box.h"
#include "preview/labels.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float handlePixels = 10;
constexpr float glyphPixels = 8;
constexpr float guideLength = 65535;

constexpr std::array<BoxPlace, 4> corners = {{{0, 0}, {1, 0}, {0, 1}, {1, 1}}};
constexpr std::array<BoxPlace, 4> edgeMiddles = {{{0.5F, 0}, {0.5F, 1}, {0, 0.5F}, {1, 0.5F}}};
constexpr std::array<BoxPlace, 8> handles = {corners[0],     corners[1],     corners[2],     corners[3],
                                             edgeMiddles[0], edgeMiddles[1], edgeMiddles[2], edgeMiddles[3]};

/// False for a box that has collapsed to a line or a point, or so nearly that its corners get lost in rounding.
bool IsInvertible(const matrix4& transform)
{
    matrix4 inverse;
    if (!matrix4_inv(&inverse, &transform))
        return false;
    return std::ranges::all_of(corners, [&](BoxPlace corner) {
        constexpr float tolerance = 0.01F;
        vec3 point = BoxPoint(corner.u, corner.v, transform);
        vec3_transform(&point, &point, &inverse);
        return std::abs(point.x - corner.u) <= tolerance && std::abs(point.y - corner.v) <= tolerance;
    });
}

/// The item's box transform, unless it has no picture or no area.
std::optional<matrix4> GetDrawableBox(obs_sceneitem_t* item)
{
    obs_source_t* source = obs_sceneitem_get_source(item);
    if ((obs_source_get_output_flags(source) & OBS_SOURCE_VIDEO) == 0)
        return std::nullopt;
    if (obs_source_get_width(source) == 0 && obs_source_get_height(source) == 0)
        return std::nullopt;

    matrix4 transform;
    obs_sceneitem_get_box_transform(item, &transform);
    if (!IsInvertible(transform))
        return std::nullopt;
    return transform;
}

/// Draws the loaded outline of the unit square as the box.
void DrawBox(const matrix4& transform)
{
    const PushedMatrix matrix;
    gs_matrix_set(&transform);
    gs_draw(GS_LINESTRIP, 0, 0);
}

/// Draws the loaded unit square upright around centre, the same number of pixels at any zoom.
void DrawHandle(gs_draw_mode mode, const vec3& centre, Scale previewToWorld)
{
    const float width = handlePixels * previewToWorld.x;
    const float height = handlePixels * previewToWorld.y;
    const PushedMatrix matrix;
    gs_matrix_translate(&centre);
    gs_matrix_translate3f(-width / 2, -height / 2, 0);
    gs_matrix_scale3f(width, height, 1);
    gs_draw(mode, 0, 0);
}

} // namespace

bool Scenara::DrawSelectionOverlay(obs_scene_t* scene, obs_sceneitem_t* item, void* param) noexcept
{
    if (obs_sceneitem_locked(item) || !obs_sceneitem_selected(item))
        return true;
    if (const auto transform = GetDrawableBox(item))
        static_cast<Scenara*>(param)->DrawSelection(scene, *transform);
    return true;
}

bool Scenara::DrawHoverOutline(obs_scene_t*, obs_sceneitem_t* item, void* param) noexcept
{
    const auto& self = *static_cast<const Scenara*>(param);
    if (item != self.hoveredItem || obs_sceneitem_locked(item) || obs_sceneitem_selected(item))
        return true;
    if (const auto transform = GetDrawableBox(item)) {
        vec4 hoverColor;
        vec4_set(&hoverColor, 0.0F, 0.5F, 1.0F, 1.0F);
        SolidEffect().SetColor(hoverColor);
        gs_load_vertexbuffer(self.hoverBoxVertices->Refresh(false));
        DrawBox(*transform);
    }
    return true;
}

void Scenara::DrawSelection(obs_scene_t* scene, const matrix4& transform)
{
    const SolidEffect solid;
    gs_load_vertexbuffer(boxVertices->Refresh(false));
    solid.SetColor(selectionColor);
    DrawBox(transform);

    gs_load_vertexbuffer(quadVertices->Refresh(false));
    solid.SetColor(handleFillColor);
    for (const auto [u, v] : handles)
        DrawHandleFill(u, v, &transform);

    gs_load_vertexbuffer(boxVertices->Refresh(false));
    solid.SetColor(handleOutlineColor);
    for (const auto [u, v] : handles)
        DrawHandleOutline(u, v, &transform);

    if (!drawGuides)
        return;
    solid.SetColor(guideColor);
    for (const auto [u, v] : edgeMiddles)
        DrawEdgeGuide(u, v, &transform);

    obs_source_t* sceneSource = obs_scene_get_source(scene);
    const Size canvas = {obs_source_get_width(sceneSource), obs_source_get_height(sceneSource)};
    AppendLabels(textVertices.get(), transform, canvas, glyphPixels * frameLayout.previewToWorld.y, guideColor);
}

void Scenara::DrawHandleFill(float u, float v, const matrix4* transform) const
{
    DrawHandle(GS_TRISTRIP, BoxPoint(u, v, *transform), frameLayout.previewToWorld);
}

void Scenara::DrawHandleOutline(float u, float v, const matrix4* transform) const
{
    DrawHandle(GS_LINESTRIP, BoxPoint(u, v, *transform), frameLayout.previewToWorld);
}

/// The first edge of the loaded outline, stretched far past the canvas and cut off at the preview rectangle.
void Scenara::DrawEdgeGuide(float u, float v, const matrix4* transform) const
{
    const gs_rect preview = {frameLayout.previewOffset.x, frameLayout.previewOffset.y,
                             static_cast<int>(frameLayout.previewSize.cx),
                             static_cast<int>(frameLayout.previewSize.cy)};
    const ScissorRect scissor(&preview);
    const PushedMatrix matrix;

    const vec3 start = BoxPoint(u, v, *transform);
    gs_matrix_translate(&start);
    if (const auto angle = GuideAngle(OutwardDirection(start, *transform)))
        gs_matrix_rotaa4f(0, 0, 1, *angle);
    gs_matrix_scale3f(guideLength, guideLength, guideLength);
    gs_draw(GS_LINES, 0, 2);
}

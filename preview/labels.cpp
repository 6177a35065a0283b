#include "preview/labels.h"

#include "preview/item_box.h"

#include <cstdio>
#include <string_view>

namespace {

/// The atlas's cells, row by row.
constexpr std::string_view atlasGlyphs = "1234567890px";
constexpr size_t atlasColumns = 4;
constexpr float cellSize = 0.25F;

constexpr std::array<BoxPlace, 6> glyphCorners = {{{0, 0}, {1, 0}, {0, 1}, {1, 0}, {0, 1}, {1, 1}}};
constexpr std::array<BoxPlace, 4> labelledEdges = {{{0, 0.5F}, {0.5F, 0}, {1, 0.5F}, {0.5F, 1}}};

/// Returns the length that the text would have uncut.
int WriteDistance(Label& label, float distance)
{
    return std::snprintf(label.text.data(), label.text.size(), "%ld px", static_cast<long>(distance));
}

/// Centred on the middle of a horizontal guide, and standing on it.
std::optional<Label> AboveGuide(float guideStart, float distance, float y, float s)
{
    if (!(distance > 4 * s))
        return std::nullopt;
    Label label{};
    const float halfWidth = static_cast<float>(WriteDistance(label, distance)) * s * 0.5F;
    label.x = 0.5F * distance + guideStart - halfWidth;
    label.y = y - 2 * s;
    return label;
}

/// Beginning at a vertical guide, halfway along it.
std::optional<Label> BesideGuide(float guideStart, float distance, float x, float s, float room)
{
    if (!(distance > room))
        return std::nullopt;
    Label label{.x = x, .y = 0.5F * distance + guideStart - s, .text = {}};
    WriteDistance(label, distance);
    return label;
}

} // namespace

std::optional<Label> PlaceLabel(const vec3& point, const vec3& outward, Size canvas, float s)
{
    const auto width = static_cast<float>(canvas.cx);
    const auto height = static_cast<float>(canvas.cy);
    if (!(point.x >= 0 && point.x < width && point.y >= 0 && point.y < height))
        return std::nullopt;

    if (outward.x < -alongAxis)
        return AboveGuide(0, point.x, point.y, s);
    if (outward.x > alongAxis)
        return AboveGuide(point.x, width - point.x, point.y, s);
    if (outward.y < -alongAxis)
        return BesideGuide(0, point.y, point.x, s, s);
    if (outward.y > alongAxis)
        return BesideGuide(point.y, height - point.y, point.x, s, 4 * s);
    return std::nullopt;
}

void AppendLabels(GS::VertexBuffer* text, const matrix4& transform, Size canvas, float s, uint32_t color)
{
    for (const auto [u, v] : labelledEdges) {
        const vec3 point = BoxPoint(u, v, transform);
        const auto label = PlaceLabel(point, OutwardDirection(point, transform), canvas, s);
        if (!label)
            continue;
        for (size_t i = 0; label->text[i] != '\0'; ++i)
            AppendGlyph(text, label->x + static_cast<float>(i) * s, label->y, s, 0, label->text[i], color);
    }
}

void AppendGlyph(GS::VertexBuffer* text, float x, float y, float s, float z, char ch, uint32_t color)
{
    const size_t cell = atlasGlyphs.find(ch);
    uint32_t index = text->Count();
    const uint32_t end = index + static_cast<uint32_t>(glyphCorners.size());
    if (cell == std::string_view::npos || end > text->Capacity())
        return;

    const size_t row = cell / atlasColumns;
    const size_t column = cell % atlasColumns;
    text->SetCount(end);
    for (const auto [u, v] : glyphCorners) {
        const auto vertex = text->VertexAt(index++);
        vec3_set(vertex.position, x + u * s, y + v * 2 * s, z);
        vec4_set(vertex.uv, (static_cast<float>(column) + u) * cellSize, (static_cast<float>(row) + v) * cellSize, 0,
                 0);
        *vertex.color = color;
    }
}

#pragma once

#include "preview/layout.h"
#include "preview/vertex_buffer.h"

#include <graphics/matrix4.h>

#include <array>
#include <optional>

/// The distance from an edge of an item to the canvas's edge, as text whose first glyph has its top left at (x, y).
struct Label {
    float x;
    float y;
    std::array<char, 8> text; ///< null-terminated; a longer text is cut
};

/// The label of an edge middle, with glyphs s wide and 2s high. Nothing for a point off the canvas or without room.
std::optional<Label> PlaceLabel(const vec3& point, const vec3& outward, Size canvas, float s);

/// Appends the glyphs of the labels of a box's four edges.
void AppendLabels(GS::VertexBuffer* text, const matrix4& transform, Size canvas, float s, uint32_t color);

/// Appends two triangles, or nothing for a character that the atlas lacks or when the buffer is full.
void AppendGlyph(GS::VertexBuffer* text, float x, float y, float s, float z, char ch, uint32_t color);

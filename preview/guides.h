#pragma once

#include <graphics/vec3.h>

#include <optional>

/// The angle that turns a segment along +x onto the canvas axis of an outward direction. Where both axes would do,
/// the vertical one wins. Nothing for the zero vector.
std::optional<float> GuideAngle(const vec3& outward);

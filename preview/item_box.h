#pragma once

// A scene item's box is the unit square under its box transform.

#include <graphics/matrix4.h>
#include <graphics/vec3.h>

/// A place on the unit square.
struct BoxPlace {
    float u;
    float v;
};

/// Where (u, v) of the box lies on the canvas.
inline vec3 BoxPoint(float u, float v, const matrix4& transform)
{
    vec3 point;
    vec3_set(&point, u, v, 0.0F);
    vec3_transform(&point, &point, &transform);
    return point;
}

/// The unit vector from the box's centre to a point on the canvas, or the zero vector at the centre itself.
inline vec3 OutwardDirection(const vec3& point, const matrix4& transform)
{
    const vec3 centre = BoxPoint(0.5F, 0.5F, transform);
    vec3 direction;
    vec3_sub(&direction, &point, &centre);
    vec3_norm(&direction, &direction);
    return direction;
}

/// A direction runs along an axis when its component there is above this: when it is within 60 degrees of it.
constexpr float alongAxis = 0.5F;

#include "preview/guides.h"

#include "preview/item_box.h"

#include <numbers>

std::optional<float> GuideAngle(const vec3& outward)
{
    constexpr float pi = std::numbers::pi_v<float>;
    if (outward.y < -alongAxis)
        return -pi / 2;
    if (outward.y > alongAxis)
        return pi / 2;
    if (outward.x > alongAxis)
        return 0.0F;
    if (outward.x < -alongAxis)
        return pi;
    return std::nullopt;
}

#include "preview/layout.h"

#include <algorithm>

void FitAndCenter(uint32_t winCX, uint32_t winCY, uint32_t baseCX, uint32_t baseCY, int32_t& x, int32_t& y,
                  uint32_t& cx, uint32_t& cy)
{
    const auto truncate = [](double length) { return static_cast<uint32_t>(static_cast<int64_t>(length)); };
    const double baseAspect = static_cast<double>(baseCX) / baseCY;
    const double winAspect = static_cast<double>(winCX) / winCY;
    if (winAspect > baseAspect) {
        cx = truncate(winCY * baseAspect);
        cy = winCY;
    } else {
        cx = winCX;
        cy = truncate((1.0 / baseAspect) * winCX);
    }
    x = static_cast<int32_t>(winCX / 2 - cx / 2);
    y = static_cast<int32_t>(winCY / 2 - cy / 2);
}

PreviewLayout LayOutPreview(Size window, Size base)
{
    base = {std::max(base.cx, 1U), std::max(base.cy, 1U)};
    Point offset{};
    Size size{};
    FitAndCenter(window.cx, window.cy, base.cx, base.cy, offset.x, offset.y, size.cx, size.cy);
    if (size.cy == 0) {
        size.cy = 1;
        offset.y = (offset.y - 1) / 2;
    }
    const Scale toWorld = {static_cast<float>(base.cx) / static_cast<float>(size.cx),
                           static_cast<float>(base.cy) / static_cast<float>(size.cy)};
    return {base, offset, size, toWorld};
}

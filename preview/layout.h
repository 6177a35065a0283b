#pragma once

#include <cstdint>

struct Point {
    int32_t x;
    int32_t y;
};

struct Size {
    uint32_t cx;
    uint32_t cy;

    bool operator==(const Size&) const = default;
};

struct Scale {
    float x;
    float y;
};

/// Where a canvas is shown in a window.
struct PreviewLayout {
    Size baseSize;        ///< the canvas, at least 1 by 1
    Point previewOffset;  ///< in window pixels
    Size previewSize;     ///< in window pixels: at least 1 high, but possibly 0 wide
    Scale previewToWorld; ///< canvas units per window pixel
};

/// The largest rectangle of the base's proportions that fits the window, centred in it.
void FitAndCenter(uint32_t winCX, uint32_t winCY, uint32_t baseCX, uint32_t baseCY, int32_t& x, int32_t& y,
                  uint32_t& cx, uint32_t& cy);

/// A base width or height of 0 counts as 1.
PreviewLayout LayOutPreview(Size window, Size base);

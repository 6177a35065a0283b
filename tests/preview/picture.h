#pragma once

#include <cstdint>
#include <string>
#include <vector>

/// 0xRRGGBB
using Color = uint32_t;

/// The top left of the screen, as the next frame leaves it.
class Picture {
public:
    static constexpr int width = 1100;
    static constexpr int height = 700;

    Picture();

    Color At(int x, int y) const { return pixels[y * width + x] & 0xFFFFFF; }
    int Count(Color color, int left, int top, int right, int bottom) const;

    /// A line that runs along the border of two pixels may be drawn in either.
    bool HasNear(Color color, int x, int y) const { return Count(color, x - 1, y - 1, x + 2, y + 2) > 0; }

    /// The glyphs of the shipped atlas that best explain `length` places of 8 by 16 pixels on black.
    std::string Read(int x, int y, int length) const;

private:
    std::vector<uint32_t> pixels = std::vector<uint32_t>(width * height);
};

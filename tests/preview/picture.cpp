#include "tests/preview/picture.h"

#include "tests/support/obs_session.h"

#include <cmath>
#include <stdexcept>

namespace {

constexpr int glyphWidth = 8;
constexpr int glyphHeight = 16;

class Atlas {
public:
    /// The green of one screen pixel of a cell, over black.
    double Green(int cell, int x, int y) const
    {
        const int scale = static_cast<int>(width) / 4 / glyphWidth;
        const int left = (cell % 4 * glyphWidth + x) * scale;
        const int top = (cell / 4 * glyphHeight + y) * scale;
        double sum = 0;
        for (int i = 0; i < scale * scale; ++i) {
            const uint8_t* texel = texels.get() + 4 * ((top + i / scale) * width + left + i % scale);
            sum += texel[1] * texel[3] / 255.0;
        }
        return sum / (scale * scale);
    }

private:
    gs_color_format format{};
    uint32_t width = 0;
    uint32_t height = 0;
    std::unique_ptr<uint8_t, Releaser<bfree>> texels{
        gs_create_texture_file_data(DIST_DIR "/resources/roboto.png", &format, &width, &height)};
};

/// Direct3D queues a presented frame, and may be several behind libobs. Reading a texture back waits for that queue.
void WaitForQueuedFrames()
{
    obs_enter_graphics();
    gs_texture_t* texture = gs_texture_create(1, 1, GS_RGBA, 1, nullptr, GS_RENDER_TARGET);
    gs_stagesurf_t* surface = gs_stagesurface_create(1, 1, GS_RGBA);
    gs_stage_texture(surface, texture);
    uint8_t* data = nullptr;
    uint32_t pitch = 0;
    const bool mapped = gs_stagesurface_map(surface, &data, &pitch);
    if (mapped)
        gs_stagesurface_unmap(surface);
    gs_stagesurface_destroy(surface);
    gs_texture_destroy(texture);
    obs_leave_graphics();
    if (!mapped)
        throw std::runtime_error("reading a texture back failed");
}

} // namespace

Picture::Picture()
{
    WaitForNewFrame();
    WaitForQueuedFrames();
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, 0, 0, SRCCOPY);
    SelectObject(memory, previous);

    BITMAPINFO format{};
    format.bmiHeader = {sizeof format.bmiHeader, width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    GetDIBits(memory, bitmap, 0, height, pixels.data(), &format, DIB_RGB_COLORS);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
}

int Picture::Count(Color color, int left, int top, int right, int bottom) const
{
    int count = 0;
    for (int y = std::max(top, 0); y < bottom; ++y) {
        for (int x = std::max(left, 0); x < right; ++x)
            count += At(x, y) == color;
    }
    return count;
}

std::string Picture::Read(int x, int y, int length) const
{
    const Atlas atlas;
    const std::string cells = "1234567890px ";
    std::string text(length, '?');
    for (int place = 0; place < length; ++place) {
        // A glyph that is off by one pixel is further than this from all of them. A guide may cross the border pixels.
        double best = 600;
        for (int cell = 0; cell < std::ssize(cells); ++cell) {
            double difference = 0;
            for (int row = 0; row < glyphHeight - 1; ++row) {
                for (int column = 1; column < glyphWidth; ++column)
                    difference += std::abs((At(x + place * glyphWidth + column, y + row) >> 8 & 0xFF) -
                                           atlas.Green(cell, column, row));
            }
            if (difference < best) {
                best = difference;
                text[place] = cells[cell];
            }
        }
    }
    return text;
}

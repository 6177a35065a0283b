#include "preview/labels.h"
#include "preview/layout.h"

#include <gtest/gtest.h>

#include <limits>

TEST(Layout, FitsAndCentresTheCanvas)
{
    constexpr float infinity = std::numeric_limits<float>::infinity();
    constexpr Size hd = {1920, 1080};
    const struct {
        Size window;
        Size base;
        Point offset;
        Size size;
        Scale toWorld;
    } cases[] = {
        {{960, 540}, hd, {0, 0}, {960, 540}, {2, 2}},
        {{1000, 500}, hd, {56, 0}, {888, 500}, {2.162162F, 2.16F}},
        {{801, 601}, hd, {0, 75}, {801, 450}, {2.397004F, 2.4F}},
        {{1001, 563}, hd, {0, 0}, {1000, 563}, {1.92F, 1.918295F}},
        {{1000, 562}, hd, {1, 0}, {999, 562}, {1.921922F, 1.921708F}},
        {{1, 100}, hd, {0, 24}, {1, 1}, {1920, 1080}},
        {{100, 0}, hd, {50, 0}, {0, 1}, {infinity, 1080}},
        {{0, 0}, hd, {0, 0}, {0, 1}, {infinity, 1080}},
        {{1000, 500}, {0, 0}, {250, 0}, {500, 500}, {0.002F, 0.002F}},
    };
    for (const auto& [window, base, offset, size, toWorld] : cases) {
        SCOPED_TRACE(testing::Message() << window.cx << " by " << window.cy);
        const auto [_, gotOffset, gotSize, gotToWorld] = LayOutPreview(window, base);
        EXPECT_EQ(std::tie(gotOffset.x, gotOffset.y, gotSize.cx, gotSize.cy),
                  std::tie(offset.x, offset.y, size.cx, size.cy));
        EXPECT_FLOAT_EQ(gotToWorld.x, toWorld.x);
        EXPECT_FLOAT_EQ(gotToWorld.y, toWorld.y);
    }
}

TEST(Labels, ArePlacedOnTheirGuideWhenThereIsRoom)
{
    const struct {
        Scale point;
        Scale outward;
        const char* text;
        Scale at;
    } cases[] = {
        {{100.9F, 300}, {-1, 0}, "100 px", {2.45F, 268}},
        {{300, 200}, {0, -1}, "200 px", {300, 84}},
        {{18580, 300}, {1, 0}, "1420 px", {19234, 268}},
        {{300, 400}, {0, 1}, "680 px", {300, 724}},
        {{12345, 300}, {-1, 0}, "12345 p", {6108.5F, 268}}, // centred as if it were whole
        {{300, 200}, {-0.7F, -0.7F}, "300 px", {102, 168}},
        {{300, 17}, {0, -1}, "17 px", {300, -7.5F}},
        {{300, 16}, {0, -1}, nullptr, {}},
        {{64, 300}, {-1, 0}, nullptr, {}},
        {{64, 300}, {-0.7F, -0.7F}, nullptr, {}},
        {{19936, 300}, {1, 0}, nullptr, {}},
        {{300, 1016}, {0, 1}, nullptr, {}},
        {{-1, 300}, {0, 1}, nullptr, {}},
        {{300, 1080}, {-1, 0}, nullptr, {}},
        {{300, 300}, {0, 0}, nullptr, {}},
    };
    for (const auto& expected : cases) {
        SCOPED_TRACE(testing::Message() << expected.point.x << ", " << expected.point.y);
        vec3 point;
        vec3 outward;
        vec3_set(&point, expected.point.x, expected.point.y, 0);
        vec3_set(&outward, expected.outward.x, expected.outward.y, 0);
        const auto label = PlaceLabel(point, outward, {20000, 1080}, 16);
        EXPECT_STREQ(label ? label->text.data() : nullptr, expected.text);
        if (label) {
            EXPECT_NEAR(label->x, expected.at.x, 0.001);
            EXPECT_NEAR(label->y, expected.at.y, 0.001);
        }
    }
}

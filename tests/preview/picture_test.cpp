#include "tests/preview/picture.h"
#include "tests/preview/preview_test.h"

#include <graphics/vec2.h>

namespace {

constexpr Color clear = 0x222222;
constexpr Color black = 0x000000;
constexpr Color red = 0xFF0000;
constexpr Color white = 0xFFFFFF;
constexpr Color grey = 0x7E7E7E;
constexpr Color green = 0x1AE6A8;
constexpr Color blue = 0x0080FF;

/// The display is 960 by 640 at the screen's top left, so canvas (x, y) is the pixel (x / 2, y / 2 + 50).
/// Its parent is the desktop, since Wine 8.0 does not put the frames of an OpenGL child window on the screen.
class Drawing : public GraphicsTest {
protected:
    Drawing() { obs_transition_set(transition.get(), scene.get()); }
    ~Drawing() override { destory("a"); }

    static void Show(const SourceRef& source)
    {
        destory("a");
        EXPECT_TRUE(create(GetDesktopWindow(), "a", 0, 0, 960, 640, obs_source_get_ref(source.get())));
    }

    obs_sceneitem_t* Select(const SourceRef& source, float x, float y)
    {
        obs_sceneitem_t* selected = AddItem(scene, source, x, y);
        obs_sceneitem_select(selected, true);
        return selected;
    }

    static int CountAll(const Picture& picture, Color color) { return picture.Count(color, 0, 0, 960, 640); }

    /// An upright square of 10 pixels: white, with a grey line around it.
    static void ExpectHandle(const Picture& picture, int x, int y)
    {
        SCOPED_TRACE(testing::Message() << "the handle at " << x << ", " << y);
        EXPECT_THAT(picture.Count(white, x - 12, y - 12, x + 12, y + 12),
                    testing::AllOf(testing::Ge(70), testing::Le(100)));
        for (const auto& [dx, dy] : {std::pair{-5, -3}, {5, 3}, {3, -5}, {-3, 5}})
            EXPECT_TRUE(picture.HasNear(grey, x + dx, y + dy));
    }

    const SourceRef scene = MakeSource("scene");
    const SourceRef transition = MakeSource("cut");
};

} // namespace

INSTANTIATE_TEST_SUITE_P(, Drawing, graphicsModules, ModuleName);

TEST_P(Drawing, ASelectedItemHasItsBoxHandlesGuidesAndLabelsInEveryKindOfDisplay)
{
    Select(MakeBlock(400, 200), 140, 200);
    obs_set_output_source(0, transition.get());
    const SourceRef mainOutput;
    for (const SourceRef* shown : {&scene, &transition, &mainOutput}) {
        SCOPED_TRACE(*shown ? obs_source_get_id(shown->get()) : "the main output");
        Show(*shown);
        const Picture picture;

        EXPECT_EQ(picture.Count(clear, 0, 0, 960, 50) + picture.Count(clear, 0, 590, 960, 640), 960 * 100);
        EXPECT_EQ(picture.Count(black, 300, 250, 960, 590), 660 * 340);
        EXPECT_EQ(picture.Count(red, 76, 156, 264, 244), 188 * 88);

        for (const auto& [x, y] : {std::pair{100, 150}, {100, 250}, {70, 175}, {270, 175}})
            EXPECT_TRUE(picture.HasNear(green, x, y)) << "the box at " << x << ", " << y;
        for (const auto& [x, y] :
             {std::pair{70, 150}, {170, 150}, {270, 150}, {70, 200}, {270, 200}, {70, 250}, {170, 250}, {270, 250}})
            ExpectHandle(picture, x, y);
        for (const auto& [x, y] : {std::pair{170, 51}, {170, 588}, {1, 200}, {958, 200}})
            EXPECT_TRUE(picture.HasNear(green, x, y)) << "the guide's end at " << x << ", " << y;

        EXPECT_EQ(picture.Read(3, 184, 7), " 140 px");
        EXPECT_EQ(picture.Read(170, 92, 7), "200 px ");
        EXPECT_EQ(picture.Read(579, 184, 9), " 1380 px ");
        EXPECT_EQ(picture.Read(170, 412, 7), "680 px ");
    }
}

TEST_P(Drawing, OverlayAndLabelsFollowAMoveAndKeepTheirSizeAtAnotherZoom)
{
    obs_sceneitem_t* item = Select(MakeBlock(360, 180), 600, 600);
    Show(scene);
    WaitForNewFrame();
    vec2 position;
    vec2_set(&position, 1200, 354);
    obs_sceneitem_set_pos(item, &position);
    set_size("a", 800, 360); // a third of the canvas, from x = 80

    const Picture picture;
    ExpectHandle(picture, 480, 118);
    EXPECT_EQ(picture.Read(540, 51, 6), "354 px");
    EXPECT_EQ(picture.Read(540, 261, 6), "546 px");
    EXPECT_EQ(picture.Count(black, 81, 160, 470, 359), 389 * 199);
    EXPECT_EQ(picture.Count(clear, 0, 0, 80, 360) + picture.Count(clear, 720, 0, 800, 360), 160 * 360);
}

TEST_P(Drawing, ABoxIsDrawnPastTheCanvasButItsGuidesAndContentAreNot)
{
    Select(MakeBlock(400, 100), 600, -80);
    Show(scene);
    const Picture picture;
    ExpectHandle(picture, 300, 10);
    EXPECT_TRUE(picture.HasNear(green, 350, 10));
    EXPECT_EQ(picture.At(350, 40), clear);
    EXPECT_EQ(picture.At(350, 55), red);
    EXPECT_EQ(picture.Count(clear, 0, 0, 290, 50), 290 * 50);
}

TEST_P(Drawing, AnItemTurnedBy45DegreesHasUprightHandlesAndOnlyVerticalGuides)
{
    obs_sceneitem_set_rot(Select(MakeBlock(283, 283), 800, 300), 45); // a diamond, 400 across
    Show(scene);
    const Picture picture;
    for (const auto& [x, y] : {std::pair{400, 200}, {500, 300}, {400, 400}, {300, 300}, {350, 250}, {450, 350}})
        ExpectHandle(picture, x, y);
    for (const auto& [x, y] : {std::pair{425, 225}, {350, 60}, {450, 60}, {350, 580}, {450, 580}})
        EXPECT_TRUE(picture.HasNear(green, x, y)) << x << ", " << y;
    EXPECT_EQ(picture.Count(green, 0, 0, 50, 640) + picture.Count(green, 900, 0, 960, 640), 0);
}

TEST_P(Drawing, TheHoveredItemIsOutlinedUnlessItIsSelectedOrLocked)
{
    obs_sceneitem_t* item = AddItem(scene, MakeBlock(400, 200), 100, 200);
    AddItem(scene, MakeBlock(400, 200), 1000, 200);
    Show(scene);
    set_sceneitem_hoverd("a", item);
    const Picture picture;
    EXPECT_NEAR(picture.Count(blue, 49, 149, 251, 251), 600, 4);
    EXPECT_NEAR(CountAll(picture, blue), 600, 4);
    EXPECT_EQ(CountAll(picture, white) + CountAll(picture, green), 0);

    obs_sceneitem_select(item, true);
    EXPECT_EQ(CountAll(Picture(), blue), 0);
    obs_sceneitem_select(item, false);
    obs_sceneitem_set_locked(item, true);
    EXPECT_EQ(CountAll(Picture(), blue), 0);
    obs_sceneitem_set_locked(item, false);
    set_sceneitem_hoverd("a", nullptr);
    EXPECT_EQ(CountAll(Picture(), blue), 0);
}

TEST_P(Drawing, AnItemThatIsLockedOrHasNoPictureOrNoAreaIsNotDecorated)
{
    const auto selectInBounds = [&](const SourceRef& source) {
        obs_sceneitem_t* item = Select(source, 100, 200);
        vec2 bounds;
        vec2_set(&bounds, 400, 200);
        obs_sceneitem_set_bounds_type(item, OBS_BOUNDS_STRETCH);
        obs_sceneitem_set_bounds(item, &bounds);
        return item;
    };
    obs_sceneitem_set_locked(selectInBounds(MakeBlock(10, 10)), true);
    selectInBounds(MakeSource("silence"));
    selectInBounds(MakeBlock(0, 0));
    Select(MakeBlock(0, 100), 100, 200);
    Show(scene);
    EXPECT_EQ(CountAll(Picture(), green), 0);

    selectInBounds(MakeBlock(0, 100));
    ExpectHandle(Picture(), 50, 150);
}

TEST_P(Drawing, WithoutASceneThereIsContentButNoOverlay)
{
    Select(MakeBlock(400, 200), 100, 200);
    Show(MakeBlock(100, 200));
    const Picture plain;
    EXPECT_EQ(plain.Count(red, 320, 0, 640, 640), 320 * 640);
    EXPECT_EQ(CountAll(plain, clear), 640 * 640);

    Show(nullptr);
    EXPECT_EQ(CountAll(Picture(), black), 960 * 540);
}

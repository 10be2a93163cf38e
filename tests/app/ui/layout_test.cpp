/*
 * Checks where objects land in the window: anchors, pivot and size under several screen sizes, the
 * canvas scale factor, scaled parents, and objects without a layout component or a canvas. The
 * table cases place one object each and ask the UI system for its rect, while the scale test asks
 * the canvas directly. Expected values are in window pixels and follow from the canvas scale, so a
 * change to the scaling rule shows in both. The last test reads the rect back from the component
 * after a draw list was built.
 */
#include <cmath>

#include "tests/app/ui/ui_test_util.h"

namespace sky::ui::test {
namespace {

// One placement and the rect it must give. Position and size are in canvas units, the screen and
// the expected rect in pixels.
struct LayoutCase {
    const char* name;
    glm::ivec2 screen;
    glm::vec2 anchorMin, anchorMax, pivot, pos, size;
    UiRect expected;
};

// Makes failures name the row; it has to share the namespace of LayoutCase to be found.
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

// UiTest is already a test fixture, so just the parameter interface is added; TestWithParam would
// bring in a second Test base.
class LayoutTable : public UiTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(LayoutTable, PlacesRectInWindowPixels) {
    const LayoutCase& c = GetParam();
    SceneObject& o = make("o", nullptr, c.anchorMin, c.anchorMax, c.pivot, c.pos, c.size);
    // Set after the object exists, so the rect must follow the screen at the time of asking. For
    // bottomLeft1080 the scale is 1.5: x is 10 × 1.5 = 15, and y is 1080 - (20 + 50) × 1.5 = 975.
    ui.setScreenSize(c.screen.x, c.screen.y);
    UiRect r = ui.screenRect(o);
    expectRect(r, c.expected.x, c.expected.y, c.expected.w, c.expected.h);
}

// Canvas units are y-up from the bottom-left; window pixels are y-down from the top-left.
// 1920×1080 scales the 1280×720 reference by 1.5; 2400×1080 by sqrt(1.875 × 1.5).
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Layout, LayoutTable,
    ::testing::Values(
        // name, screen, anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta; rect
        LayoutCase{"centre720", {1280, 720}, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {200, 100},
                   {540, 310, 200, 100}},
        LayoutCase{"centre1080", {1920, 1080}, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0},
                   {200, 100}, {810, 465, 300, 150}},
        LayoutCase{"bottomLeft720", {1280, 720}, {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50},
                   {10, 650, 100, 50}},
        LayoutCase{"bottomLeft1080", {1920, 1080}, {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50},
                   {15, 975, 150, 75}},
        LayoutCase{"topRight720", {1280, 720}, {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 40},
                   {1170, 10, 100, 40}},
        LayoutCase{"topRight1080", {1920, 1080}, {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 40},
                   {1755, 15, 150, 60}},
        LayoutCase{"topRightWide", {2400, 1080}, {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 40},
                   {2215.524f, 16.771f, 167.705f, 67.082f}},
        LayoutCase{"stretchMargins720", {1280, 720}, {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-40, -20},
                   {20, 10, 1240, 700}},
        LayoutCase{"stretchMargins1080", {1920, 1080}, {0, 0}, {1, 1}, {.5f, .5f}, {0, 0},
                   {-40, -20}, {30, 15, 1860, 1050}},
        LayoutCase{"bottomBar720", {1280, 720}, {0, 0}, {1, 0}, {.5f, 0}, {0, 30}, {-100, 80},
                   {50, 610, 1180, 80}},
        LayoutCase{"bottomBar1080", {1920, 1080}, {0, 0}, {1, 0}, {.5f, 0}, {0, 30}, {-100, 80},
                   {75, 915, 1770, 120}}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST(CanvasScale, FollowsMatchBetweenWidthAndHeight) {
    struct Case {
        glm::vec2 screen;
        float match;
        bool scaleWithScreen;
        float expected;
    };
    // 2560×720 is twice the reference width at the same height, which tells the match values
    // apart: 0 follows the width for 2, 1 follows the height for 1, and 0.5 gives the geometric
    // mean, the square root of 2. With scaling off the factor stays 1.
    const Case cases[] = {
        {{1280, 720}, 0.5f, true, 1.0f},
        {{1920, 1080}, 0.5f, true, 1.5f},
        {{2560, 720}, 0.5f, true, std::sqrt(2.0f)},
        {{2560, 720}, 0.0f, true, 2.0f},
        {{2560, 720}, 1.0f, true, 1.0f},
        {{1920, 1080}, 0.5f, false, 1.0f},
    };
    World world;
    // One canvas serves all rows, so each row sets both fields anew. Its reference size stays at
    // the default, which the expected factors take to be 1280×720.
    Canvas& c = world.createObject("c").addComponent<Canvas>();
    for (const Case& k : cases) {
        c.matchWidthOrHeight = k.match;
        c.scaleWithScreen = k.scaleWithScreen;
        EXPECT_NEAR(c.scaleFactor(k.screen), k.expected, 1e-4f)
            << k.screen.x << "x" << k.screen.y << " match " << k.match;
    }
}

TEST_F(UiTest, ScaleShrinksAboutPivotAndCarriesChildren) {
    SceneObject& panel = centred("panel", nullptr, {0, 0}, {400, 200});
    // Top-left corner of the panel, pivot at its own top-left.
    SceneObject& corner = make("corner", &panel, {0, 1}, {0, 1}, {0, 1}, {0, 0}, {100, 50});
    panel.transform().setLocalScale({0.5f, 0.5f, 1});
    // The panel covered 440 to 840 across; halved about its centre it covers 540 to 740. The
    // corner object shrinks with it and stays on the panel's top-left corner.
    expectRect(ui.screenRect(panel), 540, 310, 200, 100);
    expectRect(ui.screenRect(corner), 540, 310, 50, 25);
    // The child's own scale works about its pivot, which stays at the panel's corner.
    corner.transform().setLocalScale({2, 2, 1});
    // Scales multiply down the tree: 0.5 × 2 = 1, so the object is back to its full 100×50.
    expectRect(ui.screenRect(corner), 540, 310, 100, 50);
}

TEST_F(UiTest, ObjectWithoutRectTransformFillsParentAndInactiveObjectsStillHaveRects) {
    SceneObject& panel = centred("panel", nullptr, {100, 0}, {400, 200});
    SceneObject& group = world.createObject("group", &panel);  // no RectTransform
    SceneObject& inner = make("inner", &group, {0, 0}, {0, 0}, {0, 0}, {10, 10}, {20, 20});
    // Switched off before any rect is asked for, so both checks below run on inactive objects.
    panel.setActive(false);
    expectRect(ui.screenRect(group), 540, 260, 400, 200);
    // Measured from the bottom-left of the group, which fills the panel down to y 460: 460 - 10 -
    // 20 = 430.
    expectRect(ui.screenRect(inner), 550, 430, 20, 20);
    // It has neither a parent nor a canvas to be laid out in, so its rect is empty.
    SceneObject& loose = world.createObject("loose");
    EXPECT_TRUE(ui.screenRect(loose).empty());
}

TEST_F(UiTest, LastScreenRectFollowsScreenSizeChanges) {
    SceneObject& o = centred("o", nullptr, {0, 0}, {200, 100});
    std::vector<UiDrawCmd> cmds;
    ui.buildDrawList(cmds, 1280, 720);
    expectRect(o.component<RectTransform>()->lastScreenRect(), 540, 310, 200, 100);
    // The new size comes in through this call alone, and building the list must refresh the rect
    // stored in the component. At 1.5 times the scale the object starts at 810, 465.
    ui.buildDrawList(cmds, 1920, 1080);
    expectRect(o.component<RectTransform>()->lastScreenRect(), 810, 465, 300, 150);
}

}  // namespace
}  // namespace sky::ui::test

/*
 * Builds small scenes of canvases, panels, text and buttons and checks the flat list of draw
 * commands the UI system makes from them, along with the pointer hits that must agree with it.
 * Objects are placed in canvas units around their parent's centre with y up, while commands and
 * hits are in window pixels with y down. Tests change component fields between calls and expect
 * the next list to show it. Order matters in that list, because later commands paint over earlier
 * ones and clip commands enclose what they cut.
 */
#include "tests/app/ui/ui_test_util.h"

namespace sky::ui::test {
namespace {

using Kind = UiDrawCmd::Kind;

class DrawListTest : public UiTest {
protected:
    // Returns a new list on each call. The default size equals the canvas reference, so one canvas
    // unit is one pixel; 1920×1080 scales by 1.5. Callers that index the result directly need at
    // least one visible object.
    std::vector<UiDrawCmd> draw(int w = 1280, int h = 720) {
        std::vector<UiDrawCmd> cmds;
        ui.buildDrawList(cmds, w, h);
        return cmds;
    }
    Image& image(SceneObject& o, data::Color c) {
        Image& i = o.addComponent<Image>();
        i.color = c;
        return i;
    }
};

TEST_F(DrawListTest, PaintersOrderAcrossCanvasesHierarchyAndMasks) {
    SceneObject& panel = centred("panel", nullptr, {0, 0}, {600, 400});
    image(panel, {1, 0, 0, 1});
    SceneObject& label = centred("label", &panel, {0, 150}, {300, 50});
    label.addComponent<Text>().text = "Hi";
    SceneObject& list = centred("list", &panel, {0, -50}, {400, 200});
    list.addComponent<RectMask>();
    // The list covers y 310 to 510 in the window and this item 280 to 380, so it is cut but still
    // drawn. The next one covers 60 to 160 and must leave no command.
    image(centred("item", &list, {0, 80}, {100, 100}), {0, 1, 0, 1});   // sticks out above
    image(centred("gone", &list, {0, 300}, {100, 100}), {1, 0, 1, 1});  // wholly clipped
    image(centred("button", nullptr, {0, 0}, {50, 50}), {0, 0, 1, 1});
    SceneObject& hidden = centred("hidden", nullptr, {0, 0}, {50, 50});
    image(hidden, {1, 1, 0, 1});
    hidden.setActive(false);
    // Created later but sorted below the main canvas.
    SceneObject& back = addCanvas("back", -1);
    image(centred("backdrop", &back, {0, 0}, {1280, 720}), {0.2f, 0.2f, 0.2f, 1});

    auto cmds = draw();
    // Backdrop, panel, label, clip on, item, clip off, button. The clipped and the inactive object
    // add nothing, and the size check guards the indexing below.
    ASSERT_EQ(cmds.size(), 7u);
    EXPECT_EQ(cmds[0].kind, Kind::RoundedRect);
    EXPECT_FLOAT_EQ(cmds[0].colour.r, 0.2f);
    EXPECT_EQ(cmds[1].colour, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(cmds[2].kind, Kind::Text);
    EXPECT_EQ(cmds[2].text, "Hi");
    EXPECT_EQ(cmds[3].kind, Kind::PushClip);
    expectRect(cmds[3].rect, 440, 310, 400, 200);
    EXPECT_EQ(cmds[4].colour, glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(cmds[5].kind, Kind::PopClip);
    EXPECT_EQ(cmds[6].colour, glm::vec4(0, 0, 1, 1));
}

TEST_F(DrawListTest, MaskClipsPointersToo) {
    SceneObject& list = centred("list", nullptr, {0, 0}, {200, 200});  // y 260..460
    list.addComponent<RectMask>();
    Button& b = button("b", &list, {0, 150}, {100, 100});  // y 160..260: outside the mask
    // The point is inside the button but above the mask's top edge at 260. The click on the button
    // object must be refused for the same reason.
    EXPECT_EQ(ui.hitTest({640, 200}), nullptr);
    EXPECT_FALSE(ui.click(b.object()));
    b.object().component<RectTransform>()->anchoredPosition = {0, 80};  // half inside
    // The button now covers y 230 to 330, and 270 lies in the part that the mask leaves visible.
    EXPECT_EQ(ui.hitTest({640, 270}), &b.object());
}

TEST_F(DrawListTest, GroupAlphaMultipliesDownTheHierarchy) {
    SceneObject& outer = centred("outer", nullptr, {0, 0}, {400, 400});
    outer.addComponent<CanvasGroup>().alpha = 0.5f;
    SceneObject& inner = centred("inner", &outer, {0, 0}, {200, 200});
    auto& innerGroup = inner.addComponent<CanvasGroup>();
    innerGroup.alpha = 0.5f;
    image(inner, {1, 1, 1, 0.8f});
    SceneObject& caption = centred("caption", &inner, {0, 0}, {200, 50});
    caption.addComponent<Text>().text = "Fade";

    auto cmds = draw();
    ASSERT_EQ(cmds.size(), 2u);
    // Both groups and the image's own alpha multiply: 0.5 × 0.5 × 0.8 = 0.2. The caption has just
    // the two groups, 0.25.
    EXPECT_NEAR(cmds[0].colour.a, 0.2f, 1e-6f);
    EXPECT_NEAR(cmds[1].colour.a, 0.25f, 1e-6f);
    // Fully transparent objects are left out of the list instead of being drawn with alpha 0.
    innerGroup.setAlpha(0);
    EXPECT_TRUE(draw().empty());
    innerGroup.setAlpha(1);
    outer.component<CanvasGroup>()->setEnabled(false);  // a disabled group counts for nothing
    EXPECT_NEAR(draw()[0].colour.a, 0.8f, 1e-6f);
}

TEST_F(DrawListTest, ButtonTintShowsPressedAndDisabled) {
    Button& b = button("b", nullptr, {0, 0}, {100, 100});
    EXPECT_EQ(draw()[0].colour, glm::vec4(1.0f));
    ui.pointerDown(1, {640, 360});
    EXPECT_NEAR(draw()[0].colour.r, 0.78f, 1e-6f);
    // Released before the button is disabled, so the tint read next can't be the pressed one.
    ui.pointerUp(1, {640, 360});
    b.interactable = false;
    auto c = draw()[0].colour;
    EXPECT_NEAR(c.g, 0.78f, 1e-6f);
    EXPECT_NEAR(c.a, 0.5f, 1e-6f);
}

TEST_F(DrawListTest, PicturesFillsAndPanels) {
    SceneObject& o = centred("o", nullptr, {0, 0}, {200, 100});  // x 540, y 310
    // The rolled image keeps its unrotated rect in the commands, and the angle travels apart in
    // the rotation field. That is why the rects below are plain ones.
    o.transform().setLocalEulerDegrees({0, 0, 30});
    Image& img = image(o, {1, 1, 1, 1});
    img.cornerRadius = 8;
    img.outlineWidth = 2;

    auto panel = draw(1920, 1080)[0];  // plain panel: radius and outline scale with the canvas
    EXPECT_EQ(panel.kind, Kind::RoundedRect);
    EXPECT_FLOAT_EQ(panel.radius, 12);
    EXPECT_FLOAT_EQ(panel.outlineWidth, 3);

    img.fillMethod = FillMethod::Horizontal;
    img.fillAmount = 0.25f;
    auto cut = draw()[0];
    EXPECT_EQ(cut.kind, Kind::RoundedRect);
    // A quarter of the width of 200 is 50, kept at the left edge. The vertical fill keeps 25 of
    // 100 at the bottom, so its top moves to 310 + 75 = 385.
    expectRect(cut.rect, 540, 310, 50, 100);
    img.fillMethod = FillMethod::Vertical;  // from the bottom edge
    expectRect(draw()[0].rect, 540, 385, 200, 25);

    img.fillMethod = FillMethod::Radial360;
    img.fillAmount = 0.5f;
    auto dial = draw()[0];
    EXPECT_EQ(dial.kind, Kind::Picture);
    // A radial cut can't be expressed by a smaller rect, so even an image without a sprite becomes
    // a picture and passes its fill amount along.
    EXPECT_EQ(dial.picture, "rounded");
    EXPECT_FLOAT_EQ(dial.fillAmount, 0.5f);

    img.setSprite("coin");
    img.fillAmount = 1.7f;  // clamped when drawn
    auto coin = draw()[0];
    EXPECT_EQ(coin.picture, "coin");
    EXPECT_FALSE(coin.pictureIsAsset);
    EXPECT_FLOAT_EQ(coin.fillAmount, 1);
    EXPECT_NEAR(coin.rotation, 30, 1e-3f);

    img.setSprite("textures/plane.png");
    img.fillAmount = 0;  // nothing left to show
    EXPECT_TRUE(draw().empty());
    // Without a fill method the amount of 0 no longer counts, and the image is drawn whole.
    img.fillMethod = FillMethod::None;
    auto photo = draw()[0];
    EXPECT_TRUE(photo.pictureIsAsset);
    EXPECT_EQ(photo.picture, "textures/plane.png");
}

TEST_F(DrawListTest, TextWrapsAlignsAndShrinksToFit) {
    SceneObject& o = centred("t", nullptr, {0, 0}, {100, 100});  // x 590, y 310
    Text& t = o.addComponent<Text>();
    t.text = "one two three";
    t.fontSize = 20;  // 11 px per character with the estimate
    t.alignment = TextAnchor::UpperLeft;
    auto cmds = draw();
    ASSERT_EQ(cmds.size(), 2u);
    // "one two" takes 7 × 11 = 77 px of the 100, while the full text would need 143. Lines are 24
    // px apart, 1.2 times the font size.
    EXPECT_EQ(cmds[0].text, "one two");
    EXPECT_EQ(cmds[1].text, "three");
    expectRect(cmds[0].rect, 590, 310, 100, 24);
    expectRect(cmds[1].rect, 590, 334, 100, 24);
    EXPECT_EQ(cmds[0].hAlign, HAlign::Left);

    t.alignment = TextAnchor::LowerRight;
    cmds = draw(1920, 1080);  // 1.5 × : 30 px text in a 150 px box
    ASSERT_EQ(cmds.size(), 2u);
    EXPECT_FLOAT_EQ(cmds[1].fontSize, 30);
    // The last line sits on the bottom of the box, which starts at 465 and is 150 px high at this
    // scale.
    EXPECT_NEAR(cmds[1].rect.y + cmds[1].rect.h, 465 + 150, 1e-3f);
    EXPECT_EQ(cmds[1].hAlign, HAlign::Right);

    t.text = "ABCDEFGHIJ";
    t.wrap = false;
    t.fontSize = 40;
    o.component<RectTransform>()->sizeDelta = {200, 60};
    // Ten characters at size 40 need 220 px in a box of 200. At 37 they would still need 203.5, so
    // best fit settles on 36.
    EXPECT_FLOAT_EQ(draw()[0].fontSize, 40);  // overflows without best fit
    t.bestFit = true;
    EXPECT_FLOAT_EQ(draw()[0].fontSize, 36);  // 10 × 0.55 × 36 = 198 ≤ 200

    // This measure is set outside the fixture and would outlive the test, so it is reset at the
    // end. It reports 1000 px at every size, which forces the shrinking down to the minimum.
    setTextMeasure([](const std::string&, float, bool) { return 1000.0f; });
    t.minFontSize = 12;
    EXPECT_FLOAT_EQ(draw()[0].fontSize, 12);  // never below the minimum
    setTextMeasure({});
}

}  // namespace
}  // namespace sky::ui::test

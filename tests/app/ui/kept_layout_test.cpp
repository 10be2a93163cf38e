// A layout kept between asks answers as a fresh layout would, after every kind of change a
// layout reads: component fields written directly, transforms, activity, new objects, the
// canvases and the screen.
#include <functional>

#include "tests/app/ui/ui_test_util.h"

namespace sky::ui::test {
namespace {

// Keeps one UI system through a whole series of changes and compares it with a new one after each.
// The scene nests a button in a button in a stretched row in a masked, grouped panel, so a change
// near the top has to reach several levels down.
class KeptLayout : public UiTest {
protected:
    KeptLayout() {
        panel = &centred("panel", nullptr, {-100, 50}, {600, 400});
        group = &panel->addComponent<CanvasGroup>();
        mask = &panel->addComponent<RectMask>();
        // Stretched along the panel's bottom edge: 600 - 40 = 560 wide, 80 high and 20 above the
        // edge.
        row = &make("row", panel, {0, 0}, {1, 0}, {0.5f, 0}, {0, 20}, {-40, 80});
        item = &button("item", row, {250, 0}, {120, 60}).object();
        handle = &button("handle", item, {40, 10}, {30, 30}).object();
        overlay = &addCanvas("overlay", 1);
        banner = &button("banner", overlay, {0, 300}, {800, 100}).object();
    }

    // Every object's rect, the hits on a grid and the draw list, from this system and from a
    // fresh one that lays out from scratch.
    void expectSameAsFresh(const std::string& after) {
        // Adds the change's name to each failure reported from here, since the same checks run
        // after each of them.
        SCOPED_TRACE("after " + after);
        UiSystem fresh(world);
        // The new system has to lay out for the same window, including after the change that
        // resizes it.
        fresh.setScreenSize(ui.screenSize().x, ui.screenSize().y);
        for (SceneObject* o : {canvasObject, panel, row, item, handle, overlay, banner}) {
            EXPECT_EQ(ui.screenRect(*o), fresh.screenRect(*o)) << o->name();
        }
        // Uneven steps of 37 and 23 px spread the points over the window without testing each
        // pixel. Hits are compared as object pointers, so both systems must find the same object,
        // or none.
        for (float x = 0; x < 1280; x += 37) {
            for (float y = 0; y < 720; y += 23) {
                EXPECT_EQ(ui.hitTest({x, y}), fresh.hitTest({x, y})) << x << ", " << y;
            }
        }
        std::vector<UiDrawCmd> kept, made;
        ui.buildDrawList(kept, ui.screenSize().x, ui.screenSize().y);
        fresh.buildDrawList(made, ui.screenSize().x, ui.screenSize().y);
        // Guards the indexing below. A failed ASSERT returns from this helper only, so the
        // remaining changes are still tried.
        ASSERT_EQ(kept.size(), made.size());
        for (std::size_t i = 0; i < kept.size(); ++i) {
            EXPECT_EQ(kept[i].kind, made[i].kind) << i;
            EXPECT_EQ(kept[i].rect, made[i].rect) << i;
            EXPECT_EQ(kept[i].colour, made[i].colour) << i;
        }
    }

    // Plain pointers into the world's objects, filled by the constructor and read by the change
    // functions.
    SceneObject *panel, *row, *item, *handle, *overlay, *banner;
    CanvasGroup* group;
    RectMask* mask;
};

TEST_F(KeptLayout, AnswersAsAFreshLayoutAfterEveryKindOfChange) {
    // The changes pile up and are never undone, so their order matters: the mask and the item can
    // be switched on again only because earlier entries switched them off. Most write straight to
    // a field without telling the UI system, which has to notice by itself.
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"nothing", [] {}},
        {"a slider handle's position", [&] { item->component<RectTransform>()->anchoredPosition.x = -180; }},
        {"a size", [&] { handle->component<RectTransform>()->sizeDelta = {90, 25}; }},
        {"anchors and pivot", [&] {
             auto* rt = row->component<RectTransform>();
             // The row now also stretches over half of the panel's height: 0.5 × 400 + 80 = 280.
             rt->anchorMax = {1, 0.5f};
             rt->pivot = {0, 0};
         }},
        {"a group's alpha and blocking", [&] {
             group->alpha = 0.5f;
             group->blocksRaycasts = false;
         }},
        {"the group switched off", [&] { group->setEnabled(false); }},
        {"an item moved half out of the panel", [&] { item->component<RectTransform>()->anchoredPosition.x = 300; }},
        {"the mask switched off", [&] { mask->setEnabled(false); }},
        {"a scale", [&] { row->transform().setLocalScale({1.5f, 0.75f, 1}); }},
        {"a roll", [&] { item->transform().setLocalEulerDegrees({0, 0, 30}); }},
        {"the mask on again, the panel moved far", [&] {
             mask->setEnabled(true);
             panel->component<RectTransform>()->anchoredPosition = {-500, -300};
         }},
        {"canvases reordered", [&] { canvas->sortingOrder = 2; }},
        {"the canvas scaling", [&] { canvas->matchWidthOrHeight = 1; }},
        {"an object switched off", [&] { item->setActive(false); }},
        {"it on again", [&] { item->setActive(true); }},
        {"a new child", [&] { button("late", row, {-200, 0}, {100, 40}); }},
        {"the screen size", [&] { ui.setScreenSize(1920, 1080); }},
    };
    ui.screenRect(*handle);  // the first layout, kept from here on
    for (const auto& [what, change] : changes) {
        change();
        expectSameAsFresh(what);
    }
}

}  // namespace
}  // namespace sky::ui::test

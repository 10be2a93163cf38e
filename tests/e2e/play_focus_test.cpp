// In play the arrows and WASD steer: they must not move the menu focus. In a dialog they do.
#include <gtest/gtest.h>

#include "app/input/input.h"
#include "app/runtime/harness.h"
#include "app/store/store.h"
#include "tests/e2e/skyport_game.h"

using sky::test::skyportGame;

namespace sky::test {
namespace {

// Holds the Up arrow for a few frames and reports whether "MenuUp" went down.
bool upMovesFocus(Harness& h) {
    auto* in = h.world().service<input::InputState>();
    bool down = false;
    h.holdKey(Key::Up, true);
    for (int i = 0; i < 3; ++i) {
        h.step(1);
        down |= in->buttonDown("MenuUp");
    }
    h.holdKey(Key::Up, false);
    h.step(3);
    return down;
}

TEST(PlayFocus, SteeringKeysMoveNoFocusInPlayButDoInDialogs) {
    for (int level : {1, 3}) {
        Harness h(skyportGame());
        SettingsStore::open(h.dataDir())->setInt("Selected_level", level);
        ASSERT_TRUE(h.boot(2));
        // Level 3 opens on its intro; the objective dialog follows.
        ASSERT_TRUE(h.runUntil(
            [&] {
                auto* ok = h.find("/Dialogs/ObjectiveDialog/Panel/OK");
                return ok && ok->activeInHierarchy();
            },
            20.0))
            << level;
        h.advance(0.5);
        EXPECT_TRUE(upMovesFocus(h)) << "level " << level << ": the objective dialog is open";
        ASSERT_TRUE(h.press("/Dialogs/ObjectiveDialog/Panel/OK")) << level;
        h.advance(2.0);
        EXPECT_FALSE(upMovesFocus(h)) << "level " << level << ": in play";
        h.holdKey(Key::P, true);
        h.step(2);
        h.holdKey(Key::P, false);
        h.advance(1.0);
        EXPECT_TRUE(upMovesFocus(h)) << "level " << level << ": the pause dialog is open";
    }
}

}  // namespace
}  // namespace sky::test

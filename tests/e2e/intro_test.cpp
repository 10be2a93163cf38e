// Level 3's opening fly-over: it plays at a level start, a key ends it at once, and Restart
// goes straight to the objective without it.
#include <gtest/gtest.h>

#include "app/runtime/harness.h"
#include "app/store/store.h"
#include "gameplay/gameplay_controller.h"
#include "tests/e2e/skyport_game.h"

using sky::test::skyportGame;

namespace sky::test {
namespace {

bool objectiveShown(Harness& h) {
    auto* ok = h.find("/Dialogs/ObjectiveDialog/Panel/OK");
    return ok && ok->activeInHierarchy();
}

bool introShown(Harness& h) {
    auto* cut = h.find("/Levels/Level_3/Cutscene");
    return cut && cut->activeInHierarchy();
}

TEST(Intro, PlaysOnceASkipEndsItAndRestartLeavesItOut) {
    Harness h(skyportGame());
    SettingsStore::open(h.dataDir())->setInt("Selected_level", 3);
    ASSERT_TRUE(h.boot(2));
    h.advance(2.0);
    EXPECT_TRUE(introShown(h));
    EXPECT_FALSE(objectiveShown(h)) << "the intro is still playing";
    h.holdKey(Key::Space, true);
    h.step(2);
    h.holdKey(Key::Space, false);
    h.step(5);
    EXPECT_FALSE(introShown(h)) << "a key ends the intro";
    EXPECT_TRUE(objectiveShown(h));

    ASSERT_TRUE(h.press("/Dialogs/ObjectiveDialog/Panel/OK"));
    h.advance(0.5);
    GameplayController::instance->restartLevel();
    h.step(3);
    h.advance(0.5);
    EXPECT_FALSE(introShown(h)) << "no intro after Restart";
    EXPECT_TRUE(objectiveShown(h));

    // A new start of the level (from the menu) shows it again.
    h.world().loadScene(2);
    h.step(3);
    h.advance(1.0);
    EXPECT_TRUE(introShown(h));
}

// Watched to its end, the intro shows the objective over its last titles and the level start
// would show it again when the intro's time is up: answered once, it stays answered.
TEST(Intro, TheObjectiveAnsweredOverTheIntroDoesNotComeBack) {
    Harness h(skyportGame());
    SettingsStore::open(h.dataDir())->setInt("Selected_level", 3);
    ASSERT_TRUE(h.boot(2));
    ASSERT_TRUE(h.runUntil([&] { return objectiveShown(h); }, 20.0));
    EXPECT_TRUE(introShown(h)) << "the objective came over the intro";
    ASSERT_TRUE(h.press("/Dialogs/ObjectiveDialog/Panel/OK"));
    h.advance(4.0);
    EXPECT_FALSE(introShown(h)) << "the intro is over";
    EXPECT_FALSE(objectiveShown(h)) << "the answered objective came back";
}

}  // namespace
}  // namespace sky::test

// The result dialog of the shipped game: the reward it counts up to is the reward the wallet was
// paid, and its line fits the vehicle of the level.
#include <gtest/gtest.h>

#include <string>

#include "app/runtime/harness.h"
#include "app/store/store.h"
#include "app/ui/ui.h"
#include "gameplay/gameplay_controller.h"
#include "tests/e2e/skyport_game.h"

using sky::test::skyportGame;

namespace sky::test {
namespace {

std::string textAt(Harness& h, const std::string& path) {
    SceneObject* o = h.find(path);
    auto* t = o ? o->component<ui::Text>() : nullptr;
    return t ? t->text : "(missing " + path + ")";
}

TEST(ResultScreen, ShowsTheRewardPaidAndALineForTheVehicle) {
    struct Case {
        int level;
        const char* line;
    };
    for (Case c : {Case{1, "Well flown, captain!"}, Case{3, "Nicely parked, driver!"},
                   Case{8, "Nicely parked, driver!"}, Case{9, "Nicely parked, driver!"},
                   Case{12, "Well flown, captain!"}}) {
        Harness h(skyportGame());
        SettingsStore::open(h.dataDir())->setInt("Selected_level", c.level);
        // Through the menu, which brings the coin wallet that survives the scene load.
        ASSERT_TRUE(h.boot(1));
        h.step(10);
        h.world().loadScene(2);
        h.step(30);
        const int before = h.store().getInt("totalCoins_Earned", 0);
        auto* g = GameplayController::instance.get();
        ASSERT_NE(g, nullptr);
        g->completeLevel();
        h.advance(1.5);
        const int paid = h.store().getInt("totalCoins_Earned", 0) - before;
        EXPECT_GT(paid, 0) << "level " << c.level;
        EXPECT_EQ(textAt(h, "/Dialogs/LevelComplete/Panel/Reward/Coins"), std::to_string(paid))
            << "level " << c.level << ": the reward shown is the reward paid";
        EXPECT_EQ(textAt(h, "/Dialogs/LevelComplete/Panel/Body"), c.line) << "level " << c.level;
    }
}

}  // namespace
}  // namespace sky::test

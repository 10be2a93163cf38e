// A player reading a dialog that stops play, or looking at a full-screen advert, neither moves
// nor loses time: the driving and flying keys do nothing under the objective and the pause
// dialog, and the level-10 countdown stands still under the objective and under an advert.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include <glm/glm.hpp>

#include "app/input/input.h"
#include "app/packages/ads/ads.h"
#include "app/runtime/ad_overlay.h"
#include "app/runtime/harness.h"
#include "app/store/store.h"
#include "app/ui/ui.h"
#include "game/bindings.h"
#include "gameplay/gameplay_controller.h"
#include "gameplay/play_hold.h"
#include "tests/e2e/skyport_game.h"

using sky::test::skyportGame;

namespace sky::test {
namespace {

constexpr const char* kObjectiveOk = "/Dialogs/ObjectiveDialog/Panel/OK";
constexpr const char* kTimerText = "/Levels/Level_10/TimerCanvas/TimerText";

bool shown(Harness& h, const std::string& path) {
    SceneObject* o = h.find(path);
    return o && o->activeInHierarchy();
}

std::string textAt(Harness& h, const std::string& path) {
    SceneObject* o = h.find(path);
    auto* t = o ? o->component<ui::Text>() : nullptr;
    return t ? t->text : "(missing " + path + ")";
}

SceneObject* player() {
    auto* g = GameplayController::instance.get();
    return g ? g->player.get() : nullptr;
}

// The level started straight into the gameplay scene, up to its objective dialog.
void startAtObjective(Harness& h, int level) {
    SettingsStore::open(h.dataDir())->setInt("Selected_level", level);
    ASSERT_TRUE(h.boot(2));
    // Levels with an intro show it first; the objective dialog follows.
    ASSERT_TRUE(h.runUntil([&] { return shown(h, kObjectiveOk); }, 30.0)) << "level " << level;
    // Let the vehicle settle where it was put down.
    h.advance(2.0);
    ASSERT_NE(player(), nullptr) << "level " << level;
}

// Holds the keys for a while and returns how far the player's vehicle went meanwhile.
float movedWhileHolding(Harness& h, std::initializer_list<Key> keys, double seconds) {
    const glm::vec3 from = player()->transform().position();
    for (Key k : keys) h.holdKey(k, true);
    h.advance(seconds);
    for (Key k : keys) h.holdKey(k, false);
    h.step(2);
    return glm::length(player()->transform().position() - from);
}

TEST(DialogHold, DrivingAndFlyingKeysDoNothingUnderTheObjectiveDialog) {
    struct Case {
        int level;
        std::initializer_list<Key> keys;  // what a player eager to go would hold
    };
    // The bus, the car, the car with its trailer; the aeroplane with throttle and stick keys.
    for (const Case& c : {Case{3, {Key::W, Key::D}}, Case{9, {Key::W, Key::A}}, Case{8, {Key::W}},
                          Case{1, {Key::R, Key::W, Key::K, Key::L}}}) {
        Harness h(skyportGame());
        startAtObjective(h, c.level);
        if (HasFatalFailure()) return;
        EXPECT_LT(movedWhileHolding(h, c.keys, 4.0), 0.05f)
            << "level " << c.level << ": the vehicle moved while the objective dialog was open";
        ASSERT_TRUE(h.press(kObjectiveOk)) << c.level;
        h.advance(1.0);
        EXPECT_GT(movedWhileHolding(h, c.keys, 6.0), 1.0f)
            << "level " << c.level << ": the same keys do nothing once the dialog is closed";
    }
}

TEST(DialogHold, HeldGasActsOnceThePauseDialogCloses) {
    Harness h(skyportGame());
    startAtObjective(h, 3);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(h.press(kObjectiveOk));
    h.advance(1.0);
    h.holdKey(Key::P, true);
    h.step(2);
    h.holdKey(Key::P, false);
    ASSERT_TRUE(h.runUntil([&] { return shown(h, "/Dialogs/PauseDialog"); }, 2.0));
    if (auto* n = h.world().service<ads::AdNetwork>()) n->closeFullScreen();
    EXPECT_LT(movedWhileHolding(h, {Key::W}, 3.0), 0.05f) << "the bus moved under the pause dialog";
    // The gas held through the dialog drives on as soon as the game resumes.
    h.holdKey(Key::W, true);
    ASSERT_TRUE(h.runUntil([&] {
        if (auto* n = h.world().service<ads::AdNetwork>()) n->closeFullScreen();
        return h.press("/Dialogs/PauseDialog/Panel/Buttons/Resume");
    }, 5.0));
    const glm::vec3 from = player()->transform().position();
    h.advance(4.0);
    h.holdKey(Key::W, false);
    EXPECT_GT(glm::length(player()->transform().position() - from), 1.0f);
}

bool advertShowing(Harness& h) {
    auto* n = h.world().service<ads::AdNetwork>();
    return n && fullScreenAdvert(*n).has_value();
}

TEST(DialogHold, TheLevel10CountdownStandsStillUnderTheObjectiveAndAnAdvert) {
    Harness h(skyportGame());
    startAtObjective(h, 10);
    if (HasFatalFailure()) return;
    const std::string atStart = textAt(h, kTimerText);
    h.advance(5.0);
    EXPECT_EQ(textAt(h, kTimerText), atStart) << "the countdown ran while the objective was read";
    ASSERT_TRUE(h.press(kObjectiveOk));
    h.advance(3.2);
    const std::string inPlay = textAt(h, kTimerText);
    EXPECT_NE(inPlay, atStart) << "the countdown does not run in play";

    // A full-screen advert over the running level, as the network may show one.
    auto* network = h.world().service<ads::AdNetwork>();
    ASSERT_NE(network, nullptr);
    ads::NetworkConfig always = network->config();
    always.fillRate = 1;
    network->configure(always);
    auto advert = network->createInterstitial("dialog-hold");
    advert->load({});
    ASSERT_TRUE(h.runUntil([&] { return advert->isLoaded(); }, 20));
    const std::string beforeAdvert = textAt(h, kTimerText);
    advert->show();
    ASSERT_TRUE(h.runUntil([&] { return advertShowing(h); }, 5));
    h.advance(6.0);
    EXPECT_EQ(textAt(h, kTimerText), beforeAdvert) << "the countdown ran under the advert";
    network->closeFullScreen();
    ASSERT_TRUE(h.runUntil([&] { return !advertShowing(h); }, 30));
    h.advance(2.5);
    EXPECT_NE(textAt(h, kTimerText), beforeAdvert) << "the countdown did not carry on after the advert";
}

// Level 9 brings its own fare dialog: it stops play like the scene's, and its coin buttons are
// reached with the focus keys.
TEST(DialogHold, Level9sOwnFareDialogHoldsPlayAndTakesTheFocusKeys) {
    Harness h(skyportGame());
    startAtObjective(h, 9);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(h.press(kObjectiveOk));
    h.advance(1.0);
    auto* hold = h.world().findComponent<PlayHold>();
    ASSERT_NE(hold, nullptr);
    EXPECT_FALSE(hold->holding()) << "in play";
    ASSERT_TRUE(h.call("/Levels/Level_9/FareCollector", "setFareDialogShown", data::Argument(true)));
    h.step(2);
    ASSERT_TRUE(shown(h, "/Levels/Level_9/FareCollector/FareDialog"));
    EXPECT_TRUE(hold->holding()) << "the level's fare dialog is open";
    auto* in = h.world().service<input::InputState>();
    bool focusMoved = false;
    h.holdKey(Key::Up, true);
    for (int i = 0; i < 3; ++i) {
        h.step(1);
        focusMoved |= in->buttonDown("MenuUp");
    }
    h.holdKey(Key::Up, false);
    EXPECT_TRUE(focusMoved) << "the focus keys are withdrawn under the level's fare dialog";
}

// Every action that drives or flies is held: each axis, each flying and driving button and the
// brakes. A new one added to the bindings but not to the scene's hold would act under dialogs.
TEST(DialogHold, TheSceneHoldsEveryDrivingAndFlyingAction) {
    Harness h(skyportGame());
    startAtObjective(h, 1);
    if (HasFatalFailure()) return;
    auto* hold = h.world().findComponent<PlayHold>();
    ASSERT_NE(hold, nullptr) << "the gameplay scene has no PlayHold";
    EXPECT_TRUE(hold->holding()) << "the objective dialog is open";
    // Objective, pause, the two results, rate, and the scene's and level 9's fare dialogs,
    // each found in the scene.
    EXPECT_EQ(hold->dialogs.size(), 7u);
    for (std::size_t i = 0; i < hold->dialogs.size(); ++i) EXPECT_TRUE(hold->dialogs[i]) << "dialog " << i;
    auto held = [&](const std::string& name) {
        return std::find(hold->actions.begin(), hold->actions.end(), name) != hold->actions.end();
    };
    const input::BindingTable table = game::gameBindings();
    for (const auto& a : table.axes) EXPECT_TRUE(held(a.name)) << a.name;
    for (const auto& b : table.buttons) {
        const bool drives = b.group == "flight" || b.group == "vehicle" || b.name == "Brake" ||
                            b.name == "Fire1";
        EXPECT_EQ(held(b.name), drives) << b.name << " (" << b.group << ")";
    }
    ASSERT_TRUE(h.press(kObjectiveOk));
    h.advance(1.0);
    EXPECT_FALSE(hold->holding()) << "in play";
}

}  // namespace
}  // namespace sky::test

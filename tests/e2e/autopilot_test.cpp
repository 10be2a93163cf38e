// The autopilot on the shipped gameplay scene with each aeroplane: with the player's inputs
// only (taps, the throttle bar dragged and device tilt, or in joystick mode the stick and the
// brake key) it starts the engine, takes off, raises
// the gear where the aeroplane has a gear button, flies level 5's rings and lands gently in
// its landing zone, lowering the gear before touchdown.
#include <gtest/gtest.h>

#include "app/runtime/harness.h"
#include "app/store/store.h"
#include "core/bot_input.h"
#include "core/bot_route.h"
#include "flight/aeroplane_controller.h"
#include "flight/autopilot.h"
#include "flight/landing_gear.h"
#include "game/skyport_game.h"

namespace sky::test {
namespace {

game::SkyportGame& skyportGame() {
    static game::SkyportGame game;
    return game;
}

SceneObject* playerAeroplane(World& w) {
    SceneObject* found = nullptr;
    w.forEachObject([&](SceneObject& o) {
        if (!found && !o.parent() && o.activeInHierarchy() && o.compareTag("Player") &&
            o.component<AeroplaneController>()) {
            found = &o;
        }
    });
    return found;
}

struct Flight {
    int plane;
    bool joystick;  ///< the player switches to joystick mode once the engine runs
};

class AutopilotOnLevel5 : public ::testing::TestWithParam<Flight> {};

TEST_P(AutopilotOnLevel5, TakesOffFliesTheRingsAndLands) {
    const int plane = GetParam().plane;
    const bool joystick = GetParam().joystick;
    Harness h(skyportGame());
    {
        auto s = SettingsStore::open(h.dataDir());
        s->setInt("Selected_level", 5);
        s->setInt("unlockLevel", 5);
        s->setInt("Selected_plane", plane);
        if (plane > 0) s->setString("unlockedPlane_" + std::to_string(plane), "yes");
    }
    ASSERT_TRUE(h.boot(2));
    World& w = h.world();
    ASSERT_TRUE(h.runUntil([&] { return bot::routeShown(w, "objectiveDialog"); }, 20));
    ASSERT_TRUE(h.runUntil([&] {
        bot::closeFullScreenAdvert(w);
        bot::tap(w, bot::routeObject(w, "objectiveOk"));
        return !bot::routeShown(w, "objectiveDialog");
    }, 20));

    SceneObject* aeroplane = playerAeroplane(w);
    ASSERT_NE(aeroplane, nullptr);
    EXPECT_EQ(aeroplane->name(), "plane_" + std::to_string(plane));
    auto& pilot = static_cast<Autopilot&>(aeroplane->attachComponent(std::make_unique<Autopilot>()));
    auto* gear = aeroplane->component<LandingGear>();
    bool gearButtonSeen = false, gearRaised = false;
    float highest = aeroplane->transform().position().y;
    const char* controlMode = "/planeCamera/FlightHUD/FlightButtons/EngineRunning/ControlModeHolder/ControlMode";
    bool switched = !joystick;
    bool ended = h.runUntil([&] {
        bot::closeFullScreenAdvert(w);
        // A zone flown through opens the secondary objective; a player answers it.
        if (bot::routeShown(w, "secondaryObjectiveDialog")) bot::tap(w, bot::routeObject(w, "secondaryObjectiveOk"));
        if (!switched && bot::tap(w, w.findByPath(controlMode)) == bot::Reach::Ok) switched = true;
        gearButtonSeen |= bot::routeShown(w, "gearButton");
        gearRaised |= gear && gear->state == LandingGear::GearState::Raised;
        highest = std::max(highest, aeroplane->transform().position().y);
        return bot::routeShown(w, "levelComplete") || bot::routeShown(w, "levelFail");
    }, 400);
    ASSERT_TRUE(ended) << "autopilot phase " << int(pilot.phase()) << ", blocked: '" << pilot.blocked() << "'";
    EXPECT_TRUE(bot::routeShown(w, "levelComplete")) << "the level failed";
    EXPECT_TRUE(switched);
    if (joystick) {
        SceneObject* throttle = w.findByPath("/GameUI/Controls/FlightThrottle");
        EXPECT_TRUE(throttle && !throttle->activeInHierarchy()) << "joystick mode hides the throttle bar";
    }
    EXPECT_GT(highest, aeroplane->transform().position().y + 30) << "it took off and came down again";
    if (gear && gearButtonSeen) {
        EXPECT_TRUE(gearRaised) << "the gear was never raised";
        EXPECT_EQ(gear->state, LandingGear::GearState::Lowered) << "it landed with the gear up";
    }
}

INSTANTIATE_TEST_SUITE_P(EveryAeroplane, AutopilotOnLevel5,
                         ::testing::Values(Flight{0, false}, Flight{1, false}, Flight{2, false}, Flight{3, false},
                                           Flight{0, true}, Flight{2, true}));

}  // namespace
}  // namespace sky::test

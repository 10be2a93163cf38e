// The shipped levels' ground: touching the open country or a hill destroys the aeroplane,
// while runways, taxiways, aprons and the airfield grass round them (where every landing zone
// lies) carry it; and an aeroplane left stranded fails the level after five seconds.
#include <gtest/gtest.h>

#include <string>

#include "app/physics/components.h"
#include "app/runtime/harness.h"
#include "app/store/store.h"
#include "flight/aeroplane_controller.h"
#include "gameplay/gameplay_controller.h"
#include "tests/e2e/skyport_game.h"

using sky::test::skyportGame;

namespace sky::test {
namespace {

struct Level {
    Harness h{skyportGame()};
    Ref<SceneObject> plane;

    /// Starts the level, with aeroplane chosenPlane selected when that is above 0.
    explicit Level(int level, int chosenPlane = -1) {
        if (chosenPlane > 0) {
            auto store = SettingsStore::open(h.dataDir());
            store->setString("unlockedPlane_" + std::to_string(chosenPlane), "yes");
            store->setInt("Selected_plane", chosenPlane);
        }
        SettingsStore::open(h.dataDir())->setInt("Selected_level", level);
        EXPECT_TRUE(h.boot(2));
        h.step(30);
        auto* g = GameplayController::instance.get();
        if (g) plane = g->player;
    }
    /// Sets the aeroplane free just above a point, wings level, rolling slowly forward.
    void dropAt(glm::vec3 at, glm::quat rotation = {1, 0, 0, 0}) {
        auto* body = plane->component<Rigidbody>();
        body->setKinematic(false);
        body->teleport(at, rotation);
        body->setVelocity(rotation * glm::vec3(0, 0, 2));
    }
    /// The crash deactivates the aeroplane and leaves its wreck in its place.
    bool destroyed() { return !plane || !plane->activeSelf(); }
    bool failDialogShown() {
        auto* d = h.find("/Dialogs/LevelFail");
        return d && d->activeInHierarchy();
    }
};

TEST(ShippedGround, OpenCountryAndHillsAreCrashesAirfieldsAreNot) {
    struct Case {
        const char* what;
        int level;
        glm::vec3 at;
        bool crash;
    };
    const Case cases[] = {
        {"on the runway", 1, {0, 3, 300}, false},
        {"on the taxiway", 1, {55, 3, 600}, false},
        {"on the apron", 1, {120, 3, 220}, false},
        {"on the grass between runway and taxiway", 1, {38, 3, 900}, false},
        {"in a landing zone's shoulder at Greenfield", 5, {-794, 3, 5300}, false},
        {"in a field beside the airport", 1, {-300, 3, 600}, true},
        {"beyond the runway's end", 1, {0, 3, 1700}, true},
        {"on a hill", 1, {2100, 70, -1200}, true},
    };
    for (const Case& c : cases) {
        Level l(c.level);
        ASSERT_TRUE(l.plane) << c.what;
        l.dropAt(c.at);
        l.h.advance(3);
        EXPECT_EQ(l.destroyed(), c.crash) << c.what;
    }
}

TEST(ShippedGround, StrandedAeroplaneFailsTheLevelAfterFiveSeconds) {
    struct Case {
        const char* what;
        glm::vec3 at;
        glm::quat rotation;
        bool fails;
    };
    const glm::quat level{1, 0, 0, 0};
    const glm::quat onItsSide = glm::angleAxis(glm::radians(90.f), glm::vec3(0, 0, 1));
    const glm::quat upsideDown = glm::angleAxis(glm::radians(180.f), glm::vec3(0, 0, 1));
    const Case cases[] = {
        {"standing on the runway", {0, 3, 300}, level, false},
        {"standing on the apron", {120, 3, 220}, level, false},
        {"stopped on the airfield grass", {38, 3, 900}, level, true},
        {"on its side on the runway", {0, 4, 300}, onItsSide, true},
        {"upside down on the runway", {0, 4, 300}, upsideDown, true},
    };
    for (const Case& c : cases) {
        Level l(1);
        ASSERT_TRUE(l.plane) << c.what;
        l.dropAt(c.at, c.rotation);
        l.h.advance(4.5);
        EXPECT_FALSE(l.failDialogShown()) << c.what << ": not before five seconds";
        l.h.advance(3.5);
        EXPECT_EQ(l.failDialogShown(), c.fails) << c.what;
        EXPECT_FALSE(l.destroyed()) << c.what << ": not a crash";
    }
}

// The HUD's altitude is the height of the wheels: 0 standing on the runway, whatever the
// aeroplane and the runway's own elevation, and the drop's height when let go in the air.
TEST(ShippedGround, AltitudeReadsTheWheelsHeightAboveTheGround) {
    struct Case {
        const char* what;
        int level;
        int plane;
        float dropHeight;  ///< 0: left standing at the start
        float low, high;   ///< the reading, metres
    };
    const Case cases[] = {
        {"first aeroplane at its start", 1, 0, 0, 0, 0.5f},
        {"second aeroplane at its start", 1, 1, 0, 0, 0.5f},
        {"third aeroplane at its start", 1, 2, 0, 0, 0.5f},
        {"fourth aeroplane at its start", 1, 3, 0, 0, 0.5f},
        {"at the start of the city level", 7, 0, 0, 0, 0.5f},
        {"at the start of the coast level", 11, 0, 0, 0, 0.5f},
        {"let go 60 m above the runway", 1, 0, 60, 57, 60.5f},
    };
    for (const Case& c : cases) {
        Level l(c.level, c.plane);
        ASSERT_TRUE(l.plane) << c.what;
        if (c.dropHeight > 0) {
            const glm::vec3 start = l.plane->transform().position();
            l.dropAt(start + glm::vec3(0, c.dropHeight, 0));
            l.h.step(2);
        } else {
            l.h.advance(1);
        }
        auto* g = GameplayController::instance.get();
        ASSERT_TRUE(g && g->altitudeText) << c.what;
        const float reading = std::stof(g->altitudeText->text);
        EXPECT_GE(reading, c.low) << c.what;
        EXPECT_LE(reading, c.high) << c.what;
    }
}

}  // namespace
}  // namespace sky::test

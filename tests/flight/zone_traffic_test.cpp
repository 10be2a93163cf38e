/*
 * Checks how zones act on traffic that follows paths. The speed tests send a path follower or a
 * hand-moved player into a TrafficSpeedZone, then look at the follower's speed and at whether the
 * object still exists about a second later. The pause tests put the zone on the traffic object
 * itself, move other bodies in and out of it and read the follower's paused state after each move.
 * Each table row runs in a ZoneWorld of its own.
 */
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "app/packages/paths/paths.h"
#include "flight/traffic_speed_zone.h"
#include "flight/traffic_pause_zones.h"
#include "tests/flight/zone_fixture.h"

using sky::test::ZoneWorld;

namespace {

// --- speed and removal zones ----------------------------------------------------------------

struct SpeedCase {
    // The name decides the outcome: the rows expect removal for "disableplane" but not for
    // "disableplane (1)".
    std::string zoneName;
    bool follower;  // the entering object follows a path
    bool removed;
};

// GoogleTest finds this overload through the namespace of SpeedCase and uses it to describe the
// row in its messages.
void PrintTo(const SpeedCase& c, std::ostream* os) {
    *os << "zone '" << c.zoneName << "', " << (c.follower ? "path follower" : "aeroplane");
}

class SpeedZone : public ::testing::TestWithParam<SpeedCase> {};

TEST_P(SpeedZone, RetunesPathFollowersAndRemovesThemInDisableplane) {
    const SpeedCase c = GetParam();
    ZoneWorld w;
    sky::SceneObject& zoneObject = w.object(c.zoneName);
    w.trigger(zoneObject);
    zoneObject.addComponent<TrafficSpeedZone>().speed = 25;

    // Traffic drives itself into the zone along a path; the player is moved by hand.
    sky::SceneObject& path = w.object("Path");
    w.object("WP0", {-30, 0, 0}, "", &path);
    w.object("WP1", {30, 0, 0}, "", &path);
    auto& waypoints = path.addComponent<sky::WaypointPath>();
    sky::SceneObject& traveller = w.mover(c.follower ? "Traffic" : "Plane", {-30, 0, 0},
                                          c.follower ? "" : "Player");
    sky::PathFollower* follower = nullptr;
    if (c.follower) {
        follower = &traveller.addComponent<sky::PathFollower>();
        follower->speed = 20;
        follower->setPath(&waypoints);
    }
    // The later checks ask ref, which turns false once the object is gone; traveller and follower
    // must not be used after that.
    sky::Ref<sky::SceneObject> ref(&traveller);
    double entered = -1;
    // The cap ends the loop for a traveller that does not arrive; entered then stays -1 and the
    // assertion below fails.
    for (int i = 0; i < 200 && entered < 0; ++i) {
        if (c.follower) {
            w.steps(1);
        } else {
            // From -30 in half units, x is -6 at i = 48 and -5.5 at i = 49, the first value past
            // the mark.
            w.moveTo(traveller, {-30 + 0.5f * i, 0, 0});
        }
        // The zone is 10 across and the mover's box 2, so they first touch at x = -5 - 1 = -6.
        if (traveller.transform().position().x > -6) entered = w.world.time().time;
    }
    ASSERT_GE(entered, 0) << "never reached the zone";
    w.steps(2);
    if (follower) {
        EXPECT_FLOAT_EQ(follower->speed, 25.f);
    }
    // This wait and the next one bracket the removal: not yet after 0.8 s, done after about 1.2 s.
    w.seconds(0.8);
    EXPECT_TRUE(ref) << "still there within the second";
    w.seconds(0.4);
    EXPECT_EQ(!ref, c.removed);
}

INSTANTIATE_TEST_SUITE_P(Table, SpeedZone,
                         ::testing::Values(SpeedCase{"speed zone", true, false},
                                           SpeedCase{"disableplane", true, true},
                                           // an aeroplane has no follower: ignored, kept
                                           SpeedCase{"disableplane", false, false},
                                           SpeedCase{"disableplane (1)", true, false}));

// --- pause zones on traffic ------------------------------------------------------------------

enum class Zone { Pause, Avoid };

struct PauseCase {
    Zone zone;
    // True if another body's leaving frees the traffic while the player is still inside.
    bool resumedWhenOtherLeaves;
};

class PauseZone : public ::testing::TestWithParam<PauseCase> {};

TEST_P(PauseZone, PausesForThePlayerAndResumesAsItsRuleSays) {
    const PauseCase c = GetParam();
    ZoneWorld w;
    sky::SceneObject& traffic = w.object("Bus");
    w.trigger(traffic, {20, 10, 20});
    auto& follower = traffic.addComponent<sky::PathFollower>();
    if (c.zone == Zone::Pause) {
        traffic.addComponent<TrafficPauseZone>();
    } else {
        traffic.addComponent<TrafficYieldZone>();
    }
    sky::SceneObject& player = w.mover("Plane", {0, 0, -50}, "Player");
    sky::SceneObject& other = w.mover("Car", {0, 0, 50});
    w.steps(1);

    w.moveTo(other, {0, 0, 0});
    EXPECT_FALSE(follower.paused()) << "only the player pauses traffic";

    w.moveTo(player, {0, 0, 0});
    EXPECT_TRUE(follower.paused());
    w.seconds(1);
    EXPECT_TRUE(follower.paused()) << "no automatic resume";

    // The player is still inside, so this is where the two zones differ: Pause keeps the follower
    // paused, Avoid lets it go.
    w.moveTo(other, {0, 0, 50});
    EXPECT_EQ(!follower.paused(), c.resumedWhenOtherLeaves);

    w.moveTo(player, {0, 0, -50});
    EXPECT_FALSE(follower.paused());
}

INSTANTIATE_TEST_SUITE_P(Table, PauseZone,
                         ::testing::Values(PauseCase{Zone::Pause, false},
                                           PauseCase{Zone::Avoid, true}));

TEST(PauseZone, ZoneWithoutFollowerIsReported) {
    ZoneWorld w;
    sky::SceneObject& traffic = w.object("Bus");
    w.trigger(traffic);
    traffic.addComponent<TrafficPauseZone>();
    sky::SceneObject& player = w.mover("Plane", {0, 0, -50}, "Player");
    w.steps(1);
    // Capture starts after the set-up, so the message has to come from the player's entry.
    sky::log::startCapture();
    w.moveTo(player, {0, 0, 0});
    EXPECT_TRUE(sky::log::capturedContains("TrafficPauseZone on 'Bus': the object has no PathFollower"));
    sky::log::stopCapture();
}

}  // namespace

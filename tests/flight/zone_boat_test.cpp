/*
 * Moves two objects through a boat zone and checks that only the one tagged Player switches the
 * Boat component on when entering and off when leaving.
 */
#include <gtest/gtest.h>

#include "ambience/boat.h"
#include "flight/boat_zone.h"
#include "tests/flight/zone_fixture.h"

using sky::test::ZoneWorld;

namespace {

TEST(BoatZone, TheBoatMovesOnlyWhileThePlayerIsInside) {
    ZoneWorld w;
    sky::SceneObject& zone = w.object("Boat Zone", {0, 2, 0});
    w.trigger(zone, {20, 20, 20});
    auto& boat = zone.addComponent<Boat>();
    boat.setEnabled(false);
    zone.addComponent<BoatZone>();
    sky::SceneObject& player = w.mover("Plane", {0, 0, -60}, "Player");
    sky::SceneObject& other = w.mover("Gull", {0, 0, 60});
    w.steps(1);

    w.moveTo(other, {0, 0, 0});
    EXPECT_FALSE(boat.enabled()) << "only the player wakes the boat";
    w.moveTo(player, {0, 0, 0});
    EXPECT_TRUE(boat.enabled());
    // Boat and trigger share one object, so bobbing moves the zone itself away from its starting
    // height of 2.
    w.seconds(1);
    EXPECT_NE(zone.transform().position().y, 2.f) << "bobbing";

    w.moveTo(other, {0, 0, 60});
    EXPECT_TRUE(boat.enabled());
    w.moveTo(player, {0, 0, -60});
    EXPECT_FALSE(boat.enabled());
}

}  // namespace

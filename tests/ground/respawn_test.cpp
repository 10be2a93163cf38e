// The respawn zone and the controller's respawn button.
#include <gtest/gtest.h>

#include "app/engine/engine.h"
#include "app/physics/components.h"
#include "gameplay/gameplay_controller.h"
#include "ground/respawn_zone.h"

namespace {

// Drives the respawn rules by calling the zone's trigger handler and the controller's respawn()
// directly, so no physics contact is needed. A Player collider entering the current zone sets its
// flag and shows the button; from then on respawn() moves the bus to the point.
// RespawnZone::instance is static state shared by the zones, and the one that started last holds
// it. The fixture gives every test its own world with a hidden button, a point, a bus, a
// controller and one started zone.
class Respawn : public ::testing::Test {
protected:
    void SetUp() override {
        sky::log::setQuiet(true);
        button = &world.createObject("RespawnButton");
        button->setActive(false);
        point = &world.createObject("RespawnPoint");
        point->transform().setPosition({40, 1, -5});
        bus = &world.createObject("Bus");
        bus->transform().setPosition({3, 0, 3});
        bus->transform().setLocalEulerDegrees({0, 90, 0});

        // Created detached so that respawnButton and respawnPoint are already filled in when
        // attach() brings the controller into the world.
        sky::SceneObject& controller = world.createDetached("Controller");
        auto& g = controller.addComponent<GameplayController>();
        g.respawnButton = button;
        g.respawnPoint = point;
        world.attach(controller);
        g.playerVehicle = bus;
        gsh = &g;

        zone = addZone("Zone");
        // One frame lets the zone start and become RespawnZone::instance, which the tests expect
        // from their first line.
        world.frame(1.0 / 60);
    }
    RespawnZone* addZone(const char* name) {
        sky::SceneObject& z = world.createDetached(name);
        auto* c = &z.addComponent<RespawnZone>();
        world.attach(z);
        return c;
    }
    /// A collider on a loose object with this tag, as the trigger event would pass it.
    sky::Collider& colliderTagged(const char* tag) {
        sky::SceneObject& o = world.createDetached(std::string("Visitor-") + tag);
        o.setTag(tag);
        return o.addComponent<sky::Collider>();
    }
    sky::World world;
    sky::SceneObject* button = nullptr;
    sky::SceneObject* point = nullptr;
    sky::SceneObject* bus = nullptr;
    GameplayController* gsh = nullptr;
    RespawnZone* zone = nullptr;
};

TEST_F(Respawn, OnlyThePlayerReachesTheZone) {
    EXPECT_EQ(RespawnZone::instance.get(), zone);
    zone->onTriggerEnter(colliderTagged("Body"));
    EXPECT_FALSE(zone->vehicleEntered);
    EXPECT_FALSE(button->activeSelf());
    zone->onTriggerEnter(colliderTagged("Player"));
    EXPECT_TRUE(zone->vehicleEntered);
    EXPECT_TRUE(button->activeSelf());
}

TEST_F(Respawn, ButtonBeforeTheZoneOnlyShowsItselfAfterwardsEveryPressMoves) {
    gsh->respawn();
    EXPECT_TRUE(button->activeSelf());
    EXPECT_EQ(bus->transform().position(), glm::vec3(3, 0, 3));

    zone->onTriggerEnter(colliderTagged("Player"));
    // SetUp turned the bus by 90 degrees and left the point unturned, so a respawn that also
    // copied the point's rotation would fail the comparison below.
    glm::quat turned = bus->transform().rotation();
    gsh->respawn();
    EXPECT_EQ(bus->transform().position(), glm::vec3(40, 1, -5));
    EXPECT_EQ(bus->transform().rotation(), turned);  // position only

    // No second trigger follows: one entry keeps the respawn unlocked, so this press brings the
    // bus back from (9, 0, 9) as well.
    bus->transform().setPosition({9, 0, 9});
    gsh->respawn();
    EXPECT_EQ(bus->transform().position(), glm::vec3(40, 1, -5));
}

TEST_F(Respawn, TheZoneThatStartsLastIsConsulted) {
    RespawnZone* later = addZone("Later");
    // The new zone takes over RespawnZone::instance when this frame starts it.
    world.frame(1.0 / 60);
    EXPECT_EQ(RespawnZone::instance.get(), later);
    zone->onTriggerEnter(colliderTagged("Player"));  // the older zone: not consulted
    gsh->respawn();
    EXPECT_EQ(bus->transform().position(), glm::vec3(3, 0, 3));
    later->onTriggerEnter(colliderTagged("Player"));
    gsh->respawn();
    EXPECT_EQ(bus->transform().position(), glm::vec3(40, 1, -5));
}

}  // namespace

// The respawn zone and the controller's respawn button.
#include <gtest/gtest.h>

#include "app/engine/engine.h"
#include "app/physics/components.h"
#include "gameplay/gameplay_script_handler.h"
#include "ground/respawantriggerdetect.h"

namespace {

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

        sky::SceneObject& controller = world.createDetached("Controller");
        auto& g = controller.addComponent<Gameplay_Script_Handler>();
        g.respwanbutton = button;
        g.trigger = point;
        world.attach(controller);
        g.playerbus = bus;
        gsh = &g;

        zone = addZone("Zone");
        world.frame(1.0 / 60);
    }
    respawantriggerdetect* addZone(const char* name) {
        sky::SceneObject& z = world.createDetached(name);
        auto* c = &z.addComponent<respawantriggerdetect>();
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
    Gameplay_Script_Handler* gsh = nullptr;
    respawantriggerdetect* zone = nullptr;
};

TEST_F(Respawn, OnlyThePlayerReachesTheZone) {
    EXPECT_EQ(respawantriggerdetect::instance.get(), zone);
    zone->onTriggerEnter(colliderTagged("Body"));
    EXPECT_FALSE(zone->trigger);
    EXPECT_FALSE(button->activeSelf());
    zone->onTriggerEnter(colliderTagged("Player"));
    EXPECT_TRUE(zone->trigger);
    EXPECT_TRUE(button->activeSelf());
}

TEST_F(Respawn, ButtonBeforeTheZoneOnlyShowsItselfAfterwardsEveryPressMoves) {
    gsh->respawan();
    EXPECT_TRUE(button->activeSelf());
    EXPECT_EQ(bus->transform().position(), glm::vec3(3, 0, 3));

    zone->onTriggerEnter(colliderTagged("Player"));
    glm::quat turned = bus->transform().rotation();
    gsh->respawan();
    EXPECT_EQ(bus->transform().position(), glm::vec3(40, 1, -5));
    EXPECT_EQ(bus->transform().rotation(), turned);  // position only

    bus->transform().setPosition({9, 0, 9});
    gsh->respawan();
    EXPECT_EQ(bus->transform().position(), glm::vec3(40, 1, -5));
}

TEST_F(Respawn, TheZoneThatStartsLastIsConsulted) {
    respawantriggerdetect* later = addZone("Later");
    world.frame(1.0 / 60);
    EXPECT_EQ(respawantriggerdetect::instance.get(), later);
    zone->onTriggerEnter(colliderTagged("Player"));  // the older zone: not consulted
    gsh->respawan();
    EXPECT_EQ(bus->transform().position(), glm::vec3(3, 0, 3));
    later->onTriggerEnter(colliderTagged("Player"));
    gsh->respawan();
    EXPECT_EQ(bus->transform().position(), glm::vec3(40, 1, -5));
}

}  // namespace

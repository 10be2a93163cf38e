// Ring courses (order, the last ring, the engine failure) and the level-complete zones
// (landing speed limits, fly-through zones).
#include <gtest/gtest.h>

#include <cmath>

#include "app/render/components.h"
#include "flight/aeroplane_controller.h"
#include "flight/propeller_animator.h"
#include "flight/landing_rule.h"
#include "flight/ring.h"
#include "flight_world.h"

namespace sky::test {
namespace {

Ring& ringOf(SceneObject& r) { return *r.component<Ring>(); }

// An aeroplane gliding along +z at 40 units per second, no gravity.
SceneObject& glider(FlightWorld& w, glm::vec3 pos) {
    SceneObject& p = w.bareAeroplane(pos);
    p.component<Rigidbody>()->setVelocity({0, 0, 40});
    return p;
}

TEST(RingCourse, RingsActivateInOrderAndTheLastCompletes) {
    FlightWorld w(2);
    SceneObject& a = w.ring("Ring (1)", {0, 0, 20}, true);
    SceneObject& b = w.ring("Ring (2)", {0, 0, 60}, false);
    SceneObject& c = w.ring("Ring (3)", {0, 0, 100}, false);
    ringOf(a).nextRing = &b;
    ringOf(b).nextRing = &c;
    ringOf(c).isLast = true;
    EXPECT_EQ(w.level->nextCheckpoint.get(), &a) << "an active ring claims the direction check";

    log::startCapture();
    SceneObject& plane = glider(w, {0, 0, 0});
    SceneObject& hull = plane.child(0);
    Ref<SceneObject> ra = &a, rb = &b;
    w.seconds(0.75);  // through ring 1 only
    EXPECT_FALSE(ra) << "a passed ring is removed";
    EXPECT_TRUE(b.activeSelf());
    EXPECT_FALSE(c.activeSelf());
    EXPECT_EQ(w.level->nextCheckpoint.get(), &b);
    EXPECT_FALSE(w.completed());
    w.seconds(1.0);  // through ring 2
    EXPECT_FALSE(rb);
    EXPECT_TRUE(c.activeSelf());
    EXPECT_EQ(w.level->nextCheckpoint.get(), &c);
    EXPECT_FALSE(w.completed());
    w.seconds(1.0);  // through the last ring
    EXPECT_TRUE(w.completed());
    EXPECT_FALSE(hull.activeSelf()) << "the last ring deactivates the collider that entered it";
    int dings = 0;
    for (const auto& line : log::captured()) dings += line == "entered";
    EXPECT_EQ(dings, 3);
    log::stopCapture();
}

// Something that is not part of the player leaves a ring alone, except that a last ring
// still deactivates it.
TEST(RingCourse, OnlyThePlayerPassesARing) {
    struct Case { bool isLast; };
    for (Case c : {Case{false}, Case{true}}) {
        FlightWorld w(2);
        SceneObject& r = w.ring("Ring (1)", {0, 0, 20}, true);
        ringOf(r).isLast = c.isLast;
        SceneObject& crate = w.object("Crate", {0, 0, 0});
        w.box(crate, glm::vec3(2));
        auto& body = crate.addComponent<Rigidbody>();
        body.useGravity = false;
        body.setVelocity({0, 0, 40});
        w.seconds(1);
        EXPECT_TRUE(r.activeSelf());
        EXPECT_FALSE(ringOf(r).passed);
        EXPECT_FALSE(w.completed());
        EXPECT_EQ(crate.activeSelf(), !c.isLast);
    }
}

// The engine failure belongs to "Ring (3)" of level 6 only, and still happens when that ring
// ends the course.
TEST(RingCourse, EngineFailureAtRingThreeOfLevelSix) {
    struct Case { int level; const char* ring; bool failure; };
    for (Case c : {Case{6, "Ring (3)", true}, Case{5, "Ring (3)", false}, Case{6, "Ring (2)", false}}) {
        FlightWorld w(c.level);
        w.level->engineExplosionTemplate = {"explosion"};
        w.level->engineSmokeTemplate = {"engine_smoke"};
        w.ring(c.ring, {0, 0, 20}, true);
        SceneObject& plane = glider(w, {0, 0, 0});
        auto& model = plane.addComponent<AeroplaneController>();
        auto& propeller = plane.addComponent<PropellerAnimator>();
        w.seconds(1);
        SCOPED_TRACE(std::string(c.ring) + " in level " + std::to_string(c.level));
        EXPECT_TRUE(w.completed());
        EXPECT_EQ(model.enginePowerLimit(), c.failure ? 15.f : 40.f);
        EXPECT_EQ(propeller.enabled(), !c.failure);
        EXPECT_EQ(w.world.findByName("Explosion") != nullptr, c.failure);
        SceneObject* smoke = plane.find("Engine Smoke");
        ASSERT_EQ(smoke != nullptr, c.failure);
        if (smoke) {
            glm::vec3 local = smoke->transform().localPosition();
            EXPECT_NEAR(local.x, -0.4f, 1e-4);
            EXPECT_NEAR(local.y, 3.16f, 1e-4);
            EXPECT_NEAR(local.z, 10.95f, 1e-4);
        }
    }
}

// Landing: squared speed strictly below 100 up to level 5, below 50 from level 6.
TEST(LandingZone, SpeedLimitByLevel) {
    struct Case { int level; glm::vec3 v; bool completes; };
    const Case cases[] = {
        {5, {std::sqrt(99.9f), 0, 0}, true},
        {5, {6, 8, 0}, false},  // exactly 100
        {1, {0, 0, 9.9f}, true},
        {6, {5, 5, 0}, false},  // exactly 50
        {6, {std::sqrt(49.9f), 0, 0}, true},
        {12, {0, 0, 7.2f}, false},
    };
    for (const Case& c : cases) {
        FlightWorld w(c.level);
        SceneObject& zone = w.zone("Runway Zone", {0, 0, 0}, {400, 400, 400});
        SceneObject& plane = w.bareAeroplane({0, 0, 0});
        auto& handler = plane.addComponent<LandingRule>();
        handler.requiresLanding = true;
        plane.component<Rigidbody>()->setVelocity(c.v);
        w.seconds(0.5);
        SCOPED_TRACE("level " + std::to_string(c.level) + ", squared speed " +
                     std::to_string(glm::dot(c.v, c.v)));
        EXPECT_EQ(handler.completionStarted, c.completes);
        EXPECT_EQ(zone.child(0).activeSelf(), c.completes) << "the zone camera watches";
        EXPECT_EQ(!zone.component<MeshRenderer>()->enabled(), c.completes);
        w.seconds(6.4);
        EXPECT_FALSE(w.completed()) << "not before 7 s";
        w.seconds(0.2);
        EXPECT_EQ(w.completed(), c.completes);
    }
}

// Fly-through zones complete on entry (5 s later), one sequence for two zones; a zone named
// with "Ring" hides its own renderer, any other the renderer of its child 1.
TEST(LandingZone, FlyThroughZones) {
    FlightWorld w(4);
    SceneObject& ringZone = w.zone("Finish Ring", {0, 0, 30}, {20, 20, 4});
    SceneObject& gate = w.zone("Finish gate", {0, 0, 50}, {20, 20, 4});
    SceneObject& plane = glider(w, {0, 0, 0});
    auto& handler = plane.addComponent<LandingRule>();
    w.seconds(1);
    EXPECT_TRUE(handler.completionStarted);
    EXPECT_FALSE(ringZone.component<MeshRenderer>()->enabled());
    EXPECT_TRUE(ringZone.child(1).component<MeshRenderer>()->enabled());
    EXPECT_FALSE(ringZone.child(1).activeSelf());
    EXPECT_TRUE(ringZone.child(0).activeSelf());
    float dx = ringZone.child(0).transform().position().x;
    EXPECT_GE(dx, 30.f);
    EXPECT_LT(dx, 70.f);
    EXPECT_TRUE(gate.child(1).activeSelf()) << "the second zone starts nothing";
    EXPECT_TRUE(gate.child(1).component<MeshRenderer>()->enabled());
    w.seconds(4.3);  // entered at about 0.6 s
    EXPECT_FALSE(w.completed());
    w.seconds(0.7);
    EXPECT_TRUE(w.completed());

    FlightWorld w2(4);
    SceneObject& plain = w2.zone("Gate", {0, 0, 30}, {20, 20, 4});
    glider(w2, {0, 0, 0}).addComponent<LandingRule>();
    w2.seconds(1);
    EXPECT_TRUE(plain.component<MeshRenderer>()->enabled());
    EXPECT_FALSE(plain.child(1).component<MeshRenderer>()->enabled());
    EXPECT_FALSE(plain.child(1).activeSelf());
}

// Landing mode never reacts to entering a zone: flying through it fast completes nothing.
TEST(LandingZone, LandingModeIgnoresEntryAtSpeed) {
    FlightWorld w(4);
    w.zone("Zone", {0, 0, 60}, {20, 20, 20});
    SceneObject& fast = glider(w, {0, 0, 0});
    auto& landing = fast.addComponent<LandingRule>();
    landing.requiresLanding = true;
    w.seconds(10);
    EXPECT_FALSE(landing.completionStarted);
    EXPECT_FALSE(w.completed());
}

// The zone camera's look-at component (from the scene-ambience module, set by its registered
// field) is pointed at the aeroplane.
TEST(LandingZone, ZoneCameraLooksAtTheAeroplane) {
    const data::TypeInfo* type = data::Registry::instance().find("SimpleCameraLookAt");
    ASSERT_NE(type, nullptr);
    FlightWorld w(4);
    SceneObject& zone = w.zone("Runway Zone", {0, 0, 0}, {100, 100, 100});
    Component& look = zone.child(0).attachComponent(type->create());
    SceneObject& plane = w.bareAeroplane({0, 0, 0});
    plane.setName("Jet");
    plane.addComponent<LandingRule>().requiresLanding = true;
    w.seconds(0.5);
    EXPECT_EQ(data::readField(look, "target"), data::Json("Jet"));
}

}  // namespace
}  // namespace sky::test

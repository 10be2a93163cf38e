// The component glue: bodies and colliders from components, the drag rule, forces, kinematic
// switching, poses in both directions and where trigger and contact events are delivered.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/engine/engine.h"
#include "app/physics/components.h"
#include "app/physics/physics_system.h"

namespace sky {
namespace {

// Runs a World with a PhysicsSystem attached and checks, through poses, velocities, ray casts and
// an event log, how components drive the simulation. Tests build objects with the fixture's
// helpers, advance the world frame by frame, then read the outcome back from the components, the
// transforms or a ray cast. Recorder components placed in a scene append strings to the fixture's
// shared event list, which has() and count() search. The expected numbers rest on one frame being
// one fixed step of 0.02 s.
constexpr double kStep = Time::kFixedStep;

// Records every contact hook it receives as "<hook>:<other collider's object>".
class Recorder : public Component {
    SKY_COMPONENT(Recorder)
public:
    // Points at the fixture's event list, which the fixture owns. While it is null, note() drops
    // the event.
    std::vector<std::string>* log = nullptr;
    std::string who;
    // The entry starts with this recorder's own label, so one shared list can tell the two sides
    // of a contact apart: the zone touched by the hull logs "zone.enter:hull", the hull logs
    // "hull.enter:zone".
    void note(const char* hook, Collider& other) {
        if (log) log->push_back(who + "." + hook + ":" + other.object().name());
    }
    void onTriggerEnter(Collider& c) override { note("enter", c); }
    void onTriggerStay(Collider& c) override { note("stay", c); }
    void onTriggerExit(Collider& c) override { note("exit", c); }
    void onCollisionEnter(Collider& c) override { note("hit", c); }
    bool wantsUpdate() const override { return false; }
};

struct GlueWorld : ::testing::Test {
    World world;
    // Built from the world, so it has to be declared after it; members are destroyed in reverse
    // order, which also takes the system down before the world it refers to.
    PhysicsSystem physics{world};
    std::vector<std::string> events;

    SceneObject& object(const char* name, glm::vec3 pos, SceneObject* parent = nullptr) {
        SceneObject& o = world.createObject(name, parent);
        // Sets the world position even when a parent is given, so a child's coordinates in a test
        // are not relative to its parent.
        o.transform().setPosition(pos);
        return o;
    }
    Collider& box(SceneObject& o, glm::vec3 size, bool trigger = false) {
        auto& c = o.addComponent<Collider>();
        c.size = size;
        c.isTrigger = trigger;
        return c;
    }
    Rigidbody& body(SceneObject& o, bool gravity = true, bool kinematic = false) {
        auto& rb = o.addComponent<Rigidbody>();
        rb.useGravity = gravity;
        rb.isKinematic = kinematic;
        // Cleared so that spin is undamped unless a test asks for damping; DragFollowsTheOneRule
        // sets its own value afterwards.
        rb.angularDrag = 0;
        return rb;
    }
    Recorder& record(SceneObject& o, const char* who) {
        auto& r = o.addComponent<Recorder>();
        r.log = &events;
        r.who = who;
        return r;
    }
    void step(int n = 1) {
        // A frame is given exactly one fixed step of time, so n frames stand for n physics steps.
        // Step counts and per-step velocities in the tests depend on this.
        for (int i = 0; i < n; ++i) world.frame(kStep);
    }
    bool has(const std::string& e) const {
        return std::find(events.begin(), events.end(), e) != events.end();
    }
    int count(const std::string& e) const {
        return static_cast<int>(std::count(events.begin(), events.end(), e));
    }
};

// v <- v / (1 + drag * dt) each step, for linear and angular velocity alike.
TEST_F(GlueWorld, DragFollowsTheOneRule) {
    struct Case { float drag; float angularDrag; };
    // With a step of 0.02 s, the last case expects 10 / (1 + 10 * 0.02) = 8.333 for the linear
    // speed and 2 / (1 + 3 * 0.02) = 1.887 for the spin. The zero case must leave both velocities
    // unchanged.
    for (Case c : {Case{0.f, 0.f}, Case{1.f, 0.5f}, Case{10.f, 3.f}}) {
        SceneObject& o = object("mover", {0, 50, 0});
        box(o, glm::vec3(1));
        // Gravity is off so that drag is the one thing acting on the mover.
        Rigidbody& rb = body(o, false);
        rb.drag = c.drag;
        rb.angularDrag = c.angularDrag;
        rb.setVelocity({10, 0, 0});
        rb.setAngularVelocity({0, 2, 0});
        step();
        EXPECT_NEAR(rb.velocity().x, 10.0 / (1 + c.drag * kStep), 1e-3) << "drag " << c.drag;
        EXPECT_NEAR(rb.angularVelocity().y, 2.0 / (1 + c.angularDrag * kStep), 1e-3)
            << "angular drag " << c.angularDrag;
        // The next case puts a new mover at the same spot, so the old one is destroyed and a step
        // is run before that.
        world.destroy(o);
        step();
    }
}

TEST_F(GlueWorld, ForceActsForOneStepAndPosesAreWrittenBack) {
    SceneObject& o = object("mover", {0, 50, 0});
    box(o, glm::vec3(1));
    Rigidbody& rb = body(o, false);
    rb.mass = 2;
    rb.addForce({4, 0, 0});
    step();
    // Force over mass times the step: 4 / 2 * 0.02 = 0.04. A force that was kept for the second
    // step would show up below as 0.08.
    EXPECT_NEAR(rb.velocity().x, 4.0 / 2 * kStep, 1e-4);
    step();
    EXPECT_NEAR(rb.velocity().x, 4.0 / 2 * kStep, 1e-4) << "the force lasts one step only";
    EXPECT_GT(o.transform().position().x, 0.f) << "the object follows its body";
}

TEST_F(GlueWorld, KinematicBodyHoldsUntilReleasedAndStartsAtRest) {
    SceneObject& o = object("plane", {0, 20, 0});
    box(o, glm::vec3(1));
    Rigidbody& rb = body(o, true, true);
    // Gravity is enabled on this body, so the unchanged height shows that the kinematic flag
    // overrides it.
    step(10);
    EXPECT_FLOAT_EQ(o.transform().position().y, 20.f);
    EXPECT_TRUE(rb.kinematic());
    rb.setKinematic(false);
    EXPECT_FALSE(rb.kinematic());
    // Checked before another step runs: ten steps under gravity must not have built up a hidden
    // speed that is let loose on release.
    EXPECT_EQ(rb.velocity(), glm::vec3(0.f));
    step(10);
    // Ten steps of free fall from rest at 9.81 m/s² cover about 0.2, so the limit of 0.1 below the
    // start leaves room for the integration method.
    EXPECT_LT(o.transform().position().y, 19.9f);
}

// Objects moved by game code carry their bodies and static colliders along.
TEST_F(GlueWorld, MovedObjectsAreReadBack) {
    SceneObject& wall = object("wall", {0, 0, 10});
    box(wall, {20, 20, 1});
    SceneObject& lift = object("lift", {0, 0, -50});
    box(lift, {20, 20, 1});
    body(lift, false, true);
    RaycastHit hit;
    // No step has run yet, so the query itself has to see freshly added colliders. The wall is 1
    // thick and centred on z 10, which puts its near face at 9.5; the lift starts behind the ray's
    // origin.
    ASSERT_TRUE(raycast(world, {0, 0, 0}, {0, 0, 1}, 100, hit));
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3);
    EXPECT_EQ(hit.collider->object().name(), "wall");

    wall.transform().setPosition({0, 0, 30});
    // The lift has a kinematic body and the wall has none, so the two moves go through different
    // paths. The lift ends up in front, with its near face at 5 - 0.5 = 4.5.
    lift.transform().setPosition({0, 0, 5});
    step();
    ASSERT_TRUE(raycast(world, {0, 0, 0}, {0, 0, 1}, 100, hit));
    EXPECT_EQ(hit.collider->object().name(), "lift");
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3);
    // Poses are also written from bodies to objects, so this makes sure the step did not pull the
    // lift back to its old place at z -50.
    EXPECT_NEAR(lift.transform().position().z, 5.f, 1e-4);
}

// A static collider's pose is worked out again only when something it depends on changed;
// each of those changes must still reach the physics world.
TEST_F(GlueWorld, StaticColliderFollowsEveryChangeOfItsPose) {
    struct Case {
        const char* what;
        float distance;  // from the origin along +z to the wall's near face afterwards
        // The lambdas capture nothing, which lets them convert to a plain function pointer;
        // whatever a change needs comes in as an argument.
        void (*change)(SceneObject& holder, SceneObject& wall, SceneObject& other, Collider& c);
    };
    // The wall starts at local z 10 under a holder at the origin, so its near face is at 9.5.
    // Moving the holder by 10 gives 19.5 and shifting the centre by 5 gives 14.5. Under the other
    // parent at z 20 the wall keeps its local position, so it lands at z 30 with its face at 29.5.
    const Case cases[] = {
        {"nothing changed", 9.5f, [](SceneObject&, SceneObject&, SceneObject&, Collider&) {}},
        {"its parent moved", 19.5f,
         [](SceneObject& holder, SceneObject&, SceneObject&, Collider&) { holder.transform().setLocalPosition({0, 0, 10}); }},
        {"its centre moved", 14.5f,
         [](SceneObject&, SceneObject&, SceneObject&, Collider& c) { c.center = {0, 0, 5}; }},
        {"moved under another parent", 29.5f,
         [](SceneObject&, SceneObject& wall, SceneObject& other, Collider&) { wall.setParent(&other); }},
    };
    for (const auto& c : cases) {
        // A new world for each case keeps one change from carrying over into the next.
        World w;
        PhysicsSystem p{w};
        SceneObject& holder = w.createObject("holder");
        SceneObject& other = w.createObject("other");
        other.transform().setPosition({0, 0, 20});
        SceneObject& wall = w.createObject("wall", &holder);
        wall.transform().setLocalPosition({0, 0, 10});
        auto& col = wall.addComponent<Collider>();
        col.size = {20, 20, 1};
        for (int i = 0; i < 3; ++i) w.frame(kStep);  // poses worked out and then skipped
        c.change(holder, wall, other, col);
        w.frame(kStep);
        RaycastHit hit;
        ASSERT_TRUE(raycast(w, {0, 0, 0}, {0, 0, 1}, 100, hit)) << c.what;
        EXPECT_NEAR(hit.distance, c.distance, 1e-3) << c.what;
    }
}

// A collider on a child belongs to the nearest ancestor body: it moves with it, and its
// events reach both the child's and the body's components with the other collider.
TEST_F(GlueWorld, ChildColliderEventsReachChildAndBody) {
    SceneObject& zone = object("zone", {0, 0, 0});
    box(zone, {10, 10, 10}, true);
    record(zone, "zone");

    SceneObject& plane = object("plane", {-20, 0, 0});
    // The plane has a body but no collider of its own, so any event it records must have come
    // through the hull.
    Rigidbody& rb = body(plane, false);
    record(plane, "plane");
    SceneObject& hull = object("hull", {-20, 0, 0}, &plane);
    box(hull, glm::vec3(2));
    record(hull, "hull");

    rb.setVelocity({20, 0, 0});
    // The zone reaches 5 from the origin and the hull 1 from its centre, so they overlap while the
    // hull is between x -6 and 6. That is about 30 steps, well over the 10 stays asked for, and
    // the run ends at x 8, after the exit.
    step(70);  // crosses the zone: 0.4 units per step, from x -20 to 8
    EXPECT_EQ(count("hull.enter:zone"), 1);
    EXPECT_EQ(count("plane.enter:zone"), 1);
    // The zone is told about the collider it touched, so the name is the hull's and not that of
    // the plane carrying the body.
    EXPECT_EQ(count("zone.enter:hull"), 1);
    EXPECT_GT(count("plane.stay:zone"), 10);
    EXPECT_EQ(count("plane.exit:zone"), 1);
    EXPECT_EQ(count("zone.exit:hull"), 1);
    EXPECT_GT(hull.transform().position().x, 0.f) << "the child moved with its body";
}

TEST_F(GlueWorld, CollisionEnterGoesToBothSidesOnce) {
    SceneObject& ground = object("ground", {0, -1, 0});
    box(ground, {100, 2, 100});
    record(ground, "ground");
    SceneObject& crate = object("crate", {0, 3, 0});
    box(crate, glm::vec3(1));
    body(crate);
    record(crate, "crate");
    // The crate's underside starts 2.5 above the ground's top at y 0 and takes roughly 0.7 s to
    // get there. The 2 s run leaves time to settle, and a crate that kept losing and regaining
    // contact would raise the counts above one.
    step(100);
    EXPECT_EQ(count("crate.hit:ground"), 1);
    EXPECT_EQ(count("ground.hit:crate"), 1);
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.1f) << "it rests on the ground";
}

TEST_F(GlueWorld, DisabledComponentsAndInactiveObjectsGetNoEvents) {
    SceneObject& zone = object("zone", {0, 0, 0});
    box(zone, {10, 10, 10}, true);
    // Just the recorder is disabled. The zone's collider stays active, which is why the ball still
    // gets its enter event.
    record(zone, "zone").setEnabled(false);
    SceneObject& ball = object("ball", {0, 0, 0});
    box(ball, glm::vec3(1));
    body(ball, false);
    record(ball, "ball");
    step();
    EXPECT_TRUE(has("ball.enter:zone"));
    EXPECT_FALSE(has("zone.enter:ball"));
    // The first step's events are dropped so that the check after deactivation sees new entries
    // alone.
    events.clear();
    ball.setActive(false);
    step(3);
    EXPECT_FALSE(has("ball.stay:zone"));
}

// A body added under colliders that were static takes them over.
TEST_F(GlueWorld, LateBodyTakesOverItsColliders) {
    SceneObject& o = object("late", {0, 10, 0});
    box(o, glm::vec3(1));
    // Five steps without a body establish the collider as a static one, which must hold its height
    // before the body is added.
    step(5);
    EXPECT_FLOAT_EQ(o.transform().position().y, 10.f);
    body(o);
    step(10);
    EXPECT_LT(o.transform().position().y, 10.f);
}

TEST_F(GlueWorld, UnusableShapeIsReportedAndSkipped) {
    // Capture and quiet mode outlive the objects of this test, so both are undone at the end. The
    // checks in between are EXPECTs, which carry on after a failure and so still reach that
    // cleanup.
    log::startCapture();
    log::setQuiet(true);
    SceneObject& o = object("odd", {0, 0, 0});
    auto& c = o.addComponent<Collider>();
    c.shape = "cylinder";
    step();
    EXPECT_TRUE(log::capturedContains("Collider on 'odd': unusable shape 'cylinder'"));
    RaycastHit hit;
    // The ray runs straight down through the object's position, so a fallback shape put in place
    // of the unusable one would be hit.
    EXPECT_FALSE(raycast(world, {0, 10, 0}, {0, -1, 0}, 100, hit));
    log::stopCapture();
    log::setQuiet(false);
}

}  // namespace
}  // namespace sky

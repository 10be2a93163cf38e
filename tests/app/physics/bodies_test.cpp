// Bodies: the drag rule, forces, kinematic toggling, handles and refused definitions.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/constants.hpp>

#include "app/engine/log.h"
#include "app/physics/physics.h"

namespace sky::phys {
namespace {

// Fifty steps make one simulated second.
constexpr float kDt = 0.02f;

struct DragCase {
    float drag;
    int steps;
};

// Runs the drag check once for each row of the table below, using the same drag for linear and
// angular motion.
class DragRule : public ::testing::TestWithParam<DragCase> {};

// Each step divides velocity by 1 + drag * dt, so n steps leave v0 / (1 + drag * dt)^n. With drag
// 1 and a single step, 10 becomes 10 / 1.02, about 9.804. Gravity is off so that drag is the only
// thing changing the speed.
TEST_P(DragRule, DividesVelocityByOnePlusDragTimesStepEachStep) {
    const DragCase c = GetParam();
    World w;
    w.setGravity({0, 0, 0});
    BodyId b = w.createBody({.linearDrag = c.drag,
                             .angularDrag = c.drag,
                             .velocity = {10, 0, 0},
                             .angularVelocity = {0, 2, 0}});
    for (int i = 0; i < c.steps; ++i) w.step(kDt);
    float factor = std::pow(1.0f + c.drag * kDt, -float(c.steps));
    EXPECT_NEAR(w.velocity(b).x, 10.0f * factor, 1e-4f);
    EXPECT_NEAR(w.angularVelocity(b).y, 2.0f * factor, 1e-4f);
    // The body moved by the sum of the damped velocities, one step at a time.
    float travelled = 0.0f;
    // The sum starts at i = 1 because velocity is damped before it moves the body. For drag 1 and
    // one step the body travels 9.804 * 0.02 = 0.196 m, not 0.2, and the tolerance is tight enough
    // to tell the two orders apart.
    for (int i = 1; i <= c.steps; ++i) travelled += 10.0f * std::pow(1 + c.drag * kDt, -float(i));
    EXPECT_NEAR(w.position(b).x, travelled * kDt, 1e-3f);
}

// Zero drag must leave the speed alone, one step shows the rule without accumulation, and 200
// steps at drag 5 shrink the speed by 1.1^200, practically to rest.
INSTANTIATE_TEST_SUITE_P(Table, DragRule,
                         ::testing::Values(DragCase{0, 50}, DragCase{1, 50}, DragCase{5, 50},
                                           DragCase{1, 1}, DragCase{5, 200}));

// At the settled speed one step's gain equals its loss: (v + 0.1) / 1.01 = v gives v = 10. This
// also fixes the order inside a step, since damping first and adding the force afterwards would
// settle at 10.1.
TEST(Forces, ConstantForceSettlesAtForceOverMassTimesDrag) {
    World w;
    w.setGravity({0, 0, 0});
    BodyId b = w.createBody({.mass = 2.0f, .linearDrag = 0.5f});
    for (int i = 0; i < 3000; ++i) {
        // Forces last for a single step, so a constant push has to be added again before each one.
        w.addForce(b, {10, 0, 0});
        w.step(kDt);
    }
    EXPECT_NEAR(w.velocity(b).x, 10.0f / (2.0f * 0.5f), 1e-3f);
}

TEST(Forces, LastOneStepAndLocalVariantsTurnWithTheBody) {
    World w;
    w.setGravity({0, 0, 0});
    glm::quat yaw90 = glm::angleAxis(glm::half_pi<float>(), glm::vec3(0, 1, 0));
    BodyId b = w.createBody({.mass = 2.0f, .angularDrag = 0.0f, .rotation = yaw90});
    w.addRelativeForce(b, {0, 0, 4});  // local forward is world +x after the turn
    w.step(kDt);
    // A second step with no new force: the speed must stay at 4 / 2 * 0.02 = 0.04, where a force
    // that lingered would have doubled it.
    w.step(kDt);
    glm::vec3 v = w.velocity(b);
    EXPECT_NEAR(v.x, 4.0f / 2.0f * kDt, 1e-5f);
    EXPECT_NEAR(v.z, 0.0f, 1e-5f);

    w.addRelativeTorque(b, {0, 0, 1});  // about local z, which is world +x
    w.step(kDt);
    glm::vec3 spin = w.angularVelocity(b);
    // Only the direction of the spin is checked, because its size depends on the body's inertia,
    // which the test does not set.
    EXPECT_GT(spin.x, 0.0f);
    EXPECT_NEAR(spin.z, 0.0f, 1e-5f);
}

// One second under the default gravity gives a speed of 9.81 downwards. The other two bodies are
// compared exactly with zero, as gravity must not touch them at all.
TEST(Forces, GravityPullsDynamicBodiesUnlessTurnedOff) {
    World w;
    BodyId falls = w.createBody({});
    BodyId floats = w.createBody({.useGravity = false});
    BodyId fixed = w.createBody({.type = BodyType::Kinematic});
    for (int i = 0; i < 50; ++i) w.step(kDt);
    EXPECT_NEAR(w.velocity(falls).y, -9.81f, 1e-3f);
    EXPECT_EQ(w.velocity(floats).y, 0.0f);
    EXPECT_EQ(w.position(fixed).y, 0.0f);
}

// Setting the mode a body already has must be a no-op, or game code that repeats the call would
// stop a moving body. A real switch to kinematic and back discards the old velocity.
TEST(Kinematic, ToggleStopsAndRestartsFromRestButRepeatingChangesNothing) {
    World w;
    w.setGravity({0, 0, 0});
    BodyId b = w.createBody({.velocity = {3, 0, 0}});
    w.step(kDt);
    w.setKinematic(b, false);  // already dynamic: must keep moving
    EXPECT_NEAR(w.velocity(b).x, 3.0f, 1e-5f);

    w.setKinematic(b, true);
    EXPECT_TRUE(w.isKinematic(b));
    glm::vec3 held = w.position(b);
    // This force must neither move the kinematic body nor be saved up, which is why velocity and
    // position are checked again after the release.
    w.addForce(b, {100, 0, 0});
    for (int i = 0; i < 10; ++i) w.step(kDt);
    EXPECT_EQ(w.position(b), held);

    w.setKinematic(b, false);
    EXPECT_EQ(w.velocity(b), glm::vec3(0.0f));
    w.step(kDt);
    EXPECT_EQ(w.position(b), held);
}

// The second body takes over the freed slot, so both ids share an index and only the generation
// tells them apart. Code that compared indices alone would take the old id for the new body. A
// default id counts as invalid too.
TEST(Handles, StaleIdsReadAsInvalidEvenWhenTheSlotIsReused) {
    World w;
    BodyId first = w.createBody({});
    w.destroyBody(first);
    BodyId second = w.createBody({});
    EXPECT_FALSE(w.isValid(first));
    EXPECT_TRUE(w.isValid(second));
    EXPECT_EQ(first.index, second.index);
    EXPECT_NE(first.generation, second.generation);
    EXPECT_FALSE(w.isValid(BodyId{}));
    EXPECT_EQ(w.bodyCount(), 1u);
}

TEST(Handles, DestroyingABodyTakesItsCollidersWheelsAndJoints) {
    World w;
    BodyId a = w.createBody({});
    BodyId b = w.createBody({.position = {0, 0, -2}});
    ColliderId c = w.createCollider({.body = a});
    WheelId wheel = w.createWheel({.body = a});
    // The anchors meet at z = -1 from both sides (0 - 1 and -2 + 1), so the joint starts without
    // any error to correct.
    JointId j = w.createBallJoint({.bodyA = a, .bodyB = b, .anchorA = {0, 0, -1},
                                   .anchorB = {0, 0, 1}});
    w.destroyBody(a);
    EXPECT_FALSE(w.isValid(c));
    EXPECT_FALSE(w.isValid(wheel));
    EXPECT_FALSE(w.isValid(j));
    w.step(kDt);  // b must simulate on without its partner
    EXPECT_TRUE(w.isValid(b));
}

// Bad definitions are refused with a message naming the problem, and nothing else changes.
struct BadCase {
    const char* name;
    std::function<bool(World&)> create;  // true when a non-null id came back
    // Text that must appear somewhere in the captured log; it need not be the whole message.
    const char* message;
};

class BadInput : public ::testing::TestWithParam<BadCase> {};

// One good body exists beforehand, so the counts and the extra step afterwards can show that a
// refusal left the world intact. A case that needs a body of its own must destroy it before
// returning, or the count of 1 fails.
TEST_P(BadInput, IsRefusedWithAClearMessage) {
    World w;
    BodyId keep = w.createBody({});
    log::setQuiet(true);
    log::startCapture();
    EXPECT_FALSE(GetParam().create(w));
    EXPECT_TRUE(log::capturedContains(GetParam().message)) << GetParam().message;
    log::stopCapture();
    // Log settings outlive the test's own world, so they are put back for the tests that follow.
    log::setQuiet(false);
    EXPECT_EQ(w.bodyCount(), 1u);
    EXPECT_EQ(w.colliderCount(), 0u);
    w.step(kDt);
    EXPECT_TRUE(w.isValid(keep));
}

INSTANTIATE_TEST_SUITE_P(
    Table, BadInput,
    ::testing::Values(
        BadCase{"zeroMass", [](World& w) { return !w.createBody({.mass = 0}).isNull(); },
                "mass must be > 0"},
        BadCase{"negativeDrag",
                [](World& w) { return !w.createBody({.linearDrag = -1}).isNull(); },
                "drag must be 0 or more"},
        BadCase{"nanPosition",
                [](World& w) {
                    return !w.createBody({.position = {NAN, 0, 0}}).isNull();
                },
                "must be finite"},
        BadCase{"flatBox",
                [](World& w) {
                    // A single zero half extent is enough for the box to be refused.
                    return !w.createCollider({.halfExtents = {1, 0, 1}}).isNull();
                },
                "box collider halfExtents must be > 0"},
        BadCase{"meshIndexPastVertices",
                [](World& w) {
                    ColliderDef d{.shape = ShapeType::Mesh};
                    d.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
                    // Three vertices allow indices 0 to 2, so the entry at position 2, with value
                    // 3, is the first one out of range.
                    d.indices = {0, 1, 3};
                    return !w.createCollider(d).isNull();
                },
                "index 2 is 3, past the 3 vertices"},
        BadCase{"heightFieldWrongCount",
                [](World& w) {
                    ColliderDef d{.shape = ShapeType::HeightField, .samplesX = 3, .samplesZ = 3};
                    // A 3 by 3 grid needs 9 heights; this gives one too few.
                    d.heights.assign(8, 0.0f);
                    return !w.createCollider(d).isNull();
                },
                "has 8 heights, expected samplesX * samplesZ = 9"},
        BadCase{"meshOnABody",
                [](World& w) {
                    // The triangle itself is valid, so attaching it to a body is the only reason
                    // left for the refusal.
                    ColliderDef d{.shape = ShapeType::Mesh};
                    d.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
                    d.indices = {0, 1, 2};
                    d.body = w.createBody({});
                    bool made = !w.createCollider(d).isNull();
                    w.destroyBody(d.body);
                    return made;
                },
                "can only be static"},
        BadCase{"colliderOnDestroyedBody",
                [](World& w) {
                    BodyId gone = w.createBody({});
                    w.destroyBody(gone);
                    return !w.createCollider({.body = gone}).isNull();
                },
                "names a body that does not exist"},
        BadCase{"wheelWithoutRadius",
                [](World& w) {
                    BodyId b = w.createBody({});
                    bool made = !w.createWheel({.body = b, .radius = 0}).isNull();
                    // The helper body goes away again so that only the one made by the test
                    // remains.
                    w.destroyBody(b);
                    return made;
                },
                "wheel radius must be > 0"}),
    [](const auto& info) { return std::string(info.param.name); });

// Two worlds fed the same script end in bit-identical states.
TEST(Determinism, SameScriptSameState) {
    // Builds its own world on each call, so nothing carries over between the two runs. Six boxes,
    // each shifted 0.3 sideways and spinning a little faster than the one below, tumble for 6 s
    // and give the solver many changing contacts, where a dependence on order or leftover memory
    // would show up.
    auto run = [] {
        World w;
        w.createCollider({.halfExtents = {20, 0.5f, 20}, .position = {0, -0.5f, 0}});
        std::vector<BodyId> boxes;
        for (int i = 0; i < 6; ++i) {
            BodyId b = w.createBody({.position = {0.3f * float(i), 1.0f + 1.1f * float(i), 0},
                                     .angularVelocity = {0.1f * float(i), 0, 0}});
            w.createCollider({.body = b});
            boxes.push_back(b);
        }
        for (int s = 0; s < 300; ++s) {
            // Pushing the lowest box keeps disturbing the pile above it.
            w.addForce(boxes[0], {5, 0, 0});
            w.step(kDt);
        }
        std::vector<float> state;
        for (BodyId b : boxes) {
            glm::vec3 p = w.position(b);
            glm::quat q = w.rotation(b);
            // Seven raw floats per box are collected and later compared without a tolerance, so
            // even a tiny rounding difference fails the test.
            state.insert(state.end(), {p.x, p.y, p.z, q.w, q.x, q.y, q.z});
        }
        return state;
    };
    EXPECT_EQ(run(), run());
}

}  // namespace
}  // namespace sky::phys

// Trigger enter/stay/exit and collision-enter events, recorded step by step.
#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <string>

#include "app/engine/log.h"
#include "app/physics/physics.h"

namespace sky::phys {
namespace {

constexpr float kDt = 0.02f;

// Without a body the collider is static and the position is in world space; with one, the position
// is an offset from that body. The user data is the number by which tests recognise the collider
// in events.
ColliderDef box(glm::vec3 half, glm::vec3 pos, std::uint64_t user, bool trigger = false,
                BodyId body = {}) {
    ColliderDef d;
    d.shape = ShapeType::Box;
    d.halfExtents = half;
    d.position = pos;
    d.userData = user;
    d.isTrigger = trigger;
    d.body = body;
    return d;
}

// Starts from the box definition to share the common fields, then switches the shape; from there
// on the radius gives the size.
ColliderDef sphere(float r, glm::vec3 pos, std::uint64_t user, bool trigger = false,
                   BodyId body = {}) {
    ColliderDef d = box(glm::vec3(r), pos, user, trigger, body);
    d.shape = ShapeType::Sphere;
    d.radius = r;
    return d;
}

char letter(EventType t) {
    switch (t) {
        case EventType::TriggerEnter: return 'E';
        case EventType::TriggerStay: return 'S';
        case EventType::TriggerExit: return 'X';
        case EventType::CollisionEnter: return 'C';
    }
    // Reached only by a value outside the enum, since the cases above return for the four event
    // types handled here.
    return '?';
}

// The letters of one step's events that involve both colliders (by user data).
std::string stepLetters(const World& w, std::uint64_t x, std::uint64_t y) {
    std::string s;
    for (const ContactEvent& e : w.events()) {
        bool match = (e.a.userData == x && e.b.userData == y) ||
                     (e.a.userData == y && e.b.userData == x);
        if (match) s += letter(e.type);
    }
    return s.empty() ? "-" : s;
}

// A mover crosses a static volume along x at 5 m/s (0.1 m per step). Every step must report
// exactly what the geometry at the start of that step says: E and S on the first touching
// step, S on each further one, X on the first step apart.
struct CrossingCase {
    const char* name;
    bool kinematicMover;
    bool moverIsTrigger;
    bool volumeIsTrigger;
    bool volumeOnKinematicBody;
    float moverRadius;     // sphere radius, or box half extent for the kinematic mover
};

// Runs the same crossing for several pairings of mover and volume, in which exactly one of the two
// colliders is a trigger.
class TriggerCrossing : public ::testing::TestWithParam<CrossingCase> {};

TEST_P(TriggerCrossing, ReportsEveryStepOfContactAndNothingElse) {
    const CrossingCase& c = GetParam();
    World w;
    w.setGravity({0, 0, 0});
    BodyId volumeBody;
    if (c.volumeOnKinematicBody) {
        // The body sits at the origin, so the volume occupies the same space as in the static
        // cases and the same expectations hold.
        volumeBody = w.createBody({.type = BodyType::Kinematic, .userData = 7});
    }
    w.createCollider(box(glm::vec3(1.0f), {0, 0, 0}, 1, c.volumeIsTrigger, volumeBody));

    BodyDef bd;
    bd.type = c.kinematicMover ? BodyType::Kinematic : BodyType::Dynamic;
    // The extra 0.05 keeps positions halfway between round values. Contact begins at a distance of
    // 1.5, and the mover passes from -1.55 to -1.45, so rounding cannot shift the first or last
    // touching step.
    bd.position = {-5.05f, 0, 0};
    bd.velocity = {5.0f, 0, 0};
    BodyId mover = w.createBody(bd);
    if (c.kinematicMover) {
        w.createCollider(box(glm::vec3(c.moverRadius), {0, 0, 0}, 2, c.moverIsTrigger, mover));
    } else {
        w.createCollider(sphere(c.moverRadius, {0, 0, 0}, 2, c.moverIsTrigger, mover));
    }

    std::string got, expected;
    bool before = false;
    int touchingSteps = 0;
    for (int i = 0; i < 100; ++i) {
        if (c.kinematicMover) {
            w.moveKinematic(mover, {-5.05f + 0.1f * float(i + 1), 0, 0}, {1, 0, 0, 0});
        }
        // Read after any kinematic move but before the step, because events describe the geometry
        // the step starts with.
        float x = w.position(mover).x;
        // The mover travels along the x axis through the volume's centre, so for a sphere and a
        // box alike contact comes down to this one distance.
        bool touching = std::abs(x) <= 1.0f + c.moverRadius;
        touchingSteps += touching;
        // Two flags cover the four situations: touching now and before gives S, touching only now
        // gives ES, touching only before gives X, and neither gives a dash.
        expected += touching ? (before ? "S " : "ES ") : (before ? "X " : "- ");
        before = touching;
        w.step(kDt);
        got += stepLetters(w, 1, 2) + " ";
    }
    EXPECT_EQ(got, expected);
    // Keeps the comparison above from passing on two strings that hold no contact; the crossing
    // should touch for about 30 steps.
    EXPECT_GT(touchingSteps, 10);
    // Checks the overall shape as well: quiet, one enter, stays, one exit, quiet again.
    EXPECT_TRUE(std::regex_match(got, std::regex("(- )+ES (S )+X (- )+")));
}

INSTANTIATE_TEST_SUITE_P(
    Movers, TriggerCrossing,
    ::testing::Values(CrossingCase{"dynamicSphereThroughStaticTrigger", false, false, true,
                                   false, 0.5f},
                      CrossingCase{"kinematicBoxThroughStaticTrigger", true, false, true, false,
                                   0.5f},
                      CrossingCase{"bodyTriggerThroughStaticSolid", false, true, false, false,
                                   0.5f},
                      CrossingCase{"dynamicSphereThroughKinematicBodyTrigger", false, false, true,
                                   true, 0.5f}),
    [](const auto& info) { return std::string(info.param.name); });

// A sphere rests inside a trigger; then something ends the contact without moving anything.
struct EndCase {
    const char* name;
    // Receives every handle a case might need; each ending uses just one of them and ignores the
    // rest.
    std::function<void(World&, BodyId, ColliderId trigger, ColliderId ball)> end;
};

class TriggerEnd : public ::testing::TestWithParam<EndCase> {};

// The ending is applied between two steps, and its exit is reported by the next step rather than
// by the call itself. Three steps before and three after give ES S S, then X, then two quiet ones,
// so a repeated or late exit would show.
TEST_P(TriggerEnd, ReportsExitOnceAtTheNextStepThenSilence) {
    World w;
    w.setGravity({0, 0, 0});
    ColliderId trigger = w.createCollider(box(glm::vec3(2.0f), {0, 0, 0}, 1, true));
    BodyId ball = w.createBody({.userData = 50});
    ColliderId ballCollider = w.createCollider(sphere(0.5f, {0, 0, 0}, 2, false, ball));
    std::string got;
    for (int i = 0; i < 3; ++i) {
        w.step(kDt);
        got += stepLetters(w, 1, 2) + " ";
    }
    GetParam().end(w, ball, trigger, ballCollider);
    for (int i = 0; i < 3; ++i) {
        w.step(kDt);
        got += stepLetters(w, 1, 2) + " ";
    }
    EXPECT_EQ(got, "ES S S X - - ");
}

// The contact is ended from the trigger's side and from the other side, by disabling and by
// destroying, and through the collider as well as through its whole body.
INSTANTIATE_TEST_SUITE_P(
    Endings, TriggerEnd,
    ::testing::Values(
        EndCase{"triggerDisabled",
                [](World& w, BodyId, ColliderId t, ColliderId) { w.setColliderEnabled(t, false); }},
        EndCase{"triggerDestroyed",
                [](World& w, BodyId, ColliderId t, ColliderId) { w.destroyCollider(t); }},
        EndCase{"otherColliderDisabled",
                [](World& w, BodyId, ColliderId, ColliderId b) { w.setColliderEnabled(b, false); }},
        EndCase{"otherBodyDisabled",
                [](World& w, BodyId b, ColliderId, ColliderId) { w.setBodyEnabled(b, false); }},
        EndCase{"otherBodyDestroyed",
                [](World& w, BodyId b, ColliderId, ColliderId) { w.destroyBody(b); }}),
    [](const auto& info) { return std::string(info.param.name); });

// Listeners have to learn who left even though the ids are already stale. The event must therefore
// carry the user data of both the collider and its body from before the destruction.
TEST(TriggerEvents, ExitForADestroyedColliderStillNamesItsOwner) {
    World w;
    w.setGravity({0, 0, 0});
    w.createCollider(box(glm::vec3(2.0f), {0, 0, 0}, 1, true));
    BodyId ball = w.createBody({.userData = 50});
    ColliderId c = w.createCollider(sphere(0.5f, {0, 0, 0}, 2, false, ball));
    w.step(kDt);
    w.destroyBody(ball);
    EXPECT_FALSE(w.isValid(ball));
    EXPECT_FALSE(w.isValid(c));
    w.step(kDt);
    // Must be an assert: continuing after a failure would index into an empty list.
    ASSERT_EQ(w.events().size(), 1u);
    const ContactEvent& e = w.events()[0];
    EXPECT_EQ(e.type, EventType::TriggerExit);
    EXPECT_EQ(e.a.userData, 1u);
    EXPECT_EQ(e.b.userData, 2u);
    EXPECT_EQ(e.b.bodyUserData, 50u);
    // The id in the event equals the destroyed collider's handle, which lets a listener match it
    // with one it stored earlier.
    EXPECT_EQ(e.b.id, c);
}

// Switching off and on between two steps must not cancel out. The old contact ends and a new one
// begins within the same step, in the order XES, and the following step is back to a plain S.
TEST(TriggerEvents, ReEnablingWhileInsideExitsThenEntersAgain) {
    World w;
    w.setGravity({0, 0, 0});
    ColliderId t = w.createCollider(box(glm::vec3(2.0f), {0, 0, 0}, 1, true));
    BodyId ball = w.createBody({});
    w.createCollider(sphere(0.5f, {0, 0, 0}, 2, false, ball));
    w.step(kDt);
    w.setColliderEnabled(t, false);
    w.setColliderEnabled(t, true);
    w.step(kDt);
    EXPECT_EQ(stepLetters(w, 1, 2), "XES");
    w.step(kDt);
    EXPECT_EQ(stepLetters(w, 1, 2), "S");
}

// Colliders of one body report separately, each with its own and its body's user data, and
// one can leave the body while the other stays inside.
TEST(TriggerEvents, CompoundChildrenReportOnTheirOwnAndCanBeRemoved) {
    World w;
    w.setGravity({0, 0, 0});
    w.createCollider(box(glm::vec3(3.0f), {0, 0, 0}, 1, true));
    BodyId body = w.createBody({.userData = 100});
    ColliderId left = w.createCollider(box(glm::vec3(0.5f), {-1, 0, 0}, 11, false, body));
    w.createCollider(box(glm::vec3(0.5f), {1, 0, 0}, 12, false, body));
    w.step(kDt);
    ASSERT_EQ(stepLetters(w, 1, 11), "ES");
    ASSERT_EQ(stepLetters(w, 1, 12), "ES");
    // The trigger is listed as the first side here, so the second side is the compound part and
    // carries the body's number.
    for (const ContactEvent& e : w.events()) EXPECT_EQ(e.b.bodyUserData, 100u);
    w.destroyCollider(left);
    w.step(kDt);
    EXPECT_EQ(stepLetters(w, 1, 11), "X");
    EXPECT_EQ(stepLetters(w, 1, 12), "S");
    // Added to a body already in the simulation. With a half size of 0.5 at z = 2 it reaches to
    // 2.5, inside the trigger's 3, so it must enter on its first step.
    ColliderId again = w.createCollider(box(glm::vec3(0.5f), {0, 0, 2}, 13, false, body));
    w.step(kDt);
    EXPECT_EQ(stepLetters(w, 1, 13), "ES");
    EXPECT_EQ(w.colliderRef(again).bodyUserData, 100u);
}

// The boxes overlap completely, yet neither belongs to a body, and such a pair produces no events.
TEST(TriggerEvents, StaticTriggerAndStaticColliderNeverReport) {
    World w;
    w.createCollider(box(glm::vec3(2.0f), {0, 0, 0}, 1, true));
    w.createCollider(box(glm::vec3(1.0f), {0, 0, 0}, 2));
    for (int i = 0; i < 5; ++i) {
        w.step(kDt);
        EXPECT_TRUE(w.events().empty());
    }
}

// --- collision enter --------------------------------------------------------------------

int countCollisions(const World& w, std::uint64_t x, std::uint64_t y) {
    int n = 0;
    for (char ch : stepLetters(w, x, y)) n += ch == 'C';
    return n;
}

// The parameter says whether the boxes may fall asleep; the expected events are the same either
// way.
class RestingBox : public ::testing::TestWithParam<bool> {};

TEST_P(RestingBox, ReportsOneCollisionAndNoFlickerWhileResting) {
    World w;
    w.createCollider(box({10, 0.5f, 10}, {0, -0.5f, 0}, 1));
    BodyDef bd;
    // The lower face starts 1.5 m above the ground. Falling that far takes about 0.55 s, or 28
    // steps, and ends at roughly 5.4 m/s, which is where the limits of 40 steps and 3 m/s below
    // come from.
    bd.position = {0, 2, 0};
    bd.allowSleep = GetParam();
    BodyId b = w.createBody(bd);
    w.createCollider(box(glm::vec3(0.5f), {0, 0, 0}, 2, false, b));
    int enters = 0, firstStep = -1;
    for (int i = 0; i < 250; ++i) {
        w.step(kDt);
        int n = countCollisions(w, 1, 2);
        // Details are checked only at the first impact, when the box and the ground are the only
        // pair that can report.
        if (n && firstStep < 0) {
            firstStep = i;
            const ContactEvent& e = w.events()[0];
            EXPECT_EQ(e.a.userData, 2u);        // the dynamic side first
            EXPECT_NEAR(e.normal.y, 1.0f, 1e-3f);  // from the ground towards the box
            EXPECT_LT(e.relativeVelocity.y, -3.0f);
        }
        enters += n;
    }
    // Resting contact may shift slightly from step to step, but it must not be reported as a new
    // collision.
    EXPECT_EQ(enters, 1);
    EXPECT_GE(firstStep, 0);
    EXPECT_LT(firstStep, 40);  // 200 or more steps of rest follow the impact
    EXPECT_NEAR(w.position(b).y, 0.5f, 0.02f);

    // A second box landing on the first is one new contact; the first stays quiet.
    bd.position = {0, 3, 0};
    BodyId top = w.createBody(bd);
    w.createCollider(box(glm::vec3(0.5f), {0, 0, 0}, 3, false, top));
    // The upper box also falls 1.5 m, from 2.5 to the first box's top at 1. Its impact may disturb
    // or wake the lower box, and that must not count as a fresh contact with the ground.
    int topOnBox = 0, boxOnGround = 0;
    for (int i = 0; i < 200; ++i) {
        w.step(kDt);
        topOnBox += countCollisions(w, 2, 3);
        boxOnGround += countCollisions(w, 1, 2);
    }
    EXPECT_EQ(topOnBox, 1);
    EXPECT_EQ(boxOnGround, 0);
}

INSTANTIATE_TEST_SUITE_P(Sleep, RestingBox, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "maySleep" : "staysAwake"; });

// A kinematic box sweeps through a static wall, a static trigger and a dynamic ball.
TEST(CollisionEvents, KinematicBodiesTouchTriggersButNotStaticColliders) {
    World w;
    w.setGravity({0, 0, 0});
    w.createCollider(box({0.2f, 2, 2}, {-3, 0, 0}, 1));        // wall
    w.createCollider(box({0.5f, 2, 2}, {0, 0, 0}, 2, true));   // trigger
    BodyId ball = w.createBody({.position = {3, 0, 0}});
    w.createCollider(sphere(0.5f, {0, 0, 0}, 3, false, ball));
    // Its box spans y = 0 to 1 and the sweeping box spans -0.5 to 0.5, so the two do overlap on
    // the way, and the silence expected between kinematic bodies is a real result.
    BodyId other = w.createBody({.type = BodyType::Kinematic, .position = {0, 0.5f, 0}});
    w.createCollider(box(glm::vec3(0.5f), {0, 0, 0}, 4, false, other));
    BodyId k = w.createBody({.type = BodyType::Kinematic, .position = {-6, 0, 0}});
    w.createCollider(box(glm::vec3(0.5f), {0, 0, 0}, 5, false, k));

    std::string wall, trigger, kinematic;
    int ballHits = 0;
    // 110 steps of 0.1 m carry the box from x = -6 to 5, past the wall at -3, the trigger at 0 and
    // the ball's starting place at 3.
    for (int i = 1; i <= 110; ++i) {
        w.moveKinematic(k, {-6 + 0.1f * float(i), 0, 0}, {1, 0, 0, 0});
        w.step(kDt);
        wall += stepLetters(w, 1, 5);
        trigger += stepLetters(w, 2, 5);
        kinematic += stepLetters(w, 4, 5);
        ballHits += countCollisions(w, 3, 5);
    }
    // A string made only of dashes means the pair reported nothing during the whole sweep.
    EXPECT_EQ(wall.find_first_not_of('-'), std::string::npos);
    EXPECT_EQ(kinematic.find_first_not_of('-'), std::string::npos);
    // The dashes at both ends make sure that the enter follows a quiet step and the exit is
    // followed by one.
    EXPECT_TRUE(std::regex_search(trigger, std::regex("-ES(S)+X-")));
    // The ball is driven ahead of the box, and that whole encounter may count as one hit only.
    EXPECT_EQ(ballHits, 1);
    EXPECT_NEAR(w.position(k).x, 5.0f, 1e-3f);  // the wall did not stop it
    EXPECT_GT(w.velocity(ball).x, 1.0f);        // the ball was pushed
}

}  // namespace
}  // namespace sky::phys

// Ray casts against every collider shape, past triggers and ignored bodies.
#include <gtest/gtest.h>

#include <optional>

#include "app/physics/physics.h"

namespace sky::phys {
namespace {

// Casts rays into a fixed scene holding the different collider shapes and compares what comes back
// with values worked out by hand. RayScene builds the scene, RayTable runs one table row per test
// on it, and the remaining tests use the same scene to look at body data and at bodies that are
// moved or disabled. These tags are stored as collider user data, which is how a hit is matched to
// the collider it should name. The world is not stepped, so the queries have to work on colliders
// and poses as they were just set.
enum Tag : std::uint64_t { kGround = 1, kBox, kTrigger, kBall, kWall, kHill, kLeftPart, kRightPart };

// Ground top at y 0; a box whose near face is at z 4; a trigger in front of it; a ball at
// x 5; a vertical mesh wall at x 10; a height field rising along x at x 20..30; a body of
// two boxes at z -10.
class RayScene : public ::testing::Test {
protected:
    void SetUp() override {
        w.createCollider({.halfExtents = {100, 0.5f, 100}, .position = {0, -0.5f, 0},
                          .userData = kGround});
        w.createCollider({.halfExtents = glm::vec3(1.0f), .position = {0, 1, 5},
                          .userData = kBox});
        w.createCollider({.halfExtents = glm::vec3(0.5f), .isTrigger = true,
                          .position = {0, 1, 2}, .userData = kTrigger});
        // The body's number differs from the ball collider's tag, so a result that mixed up the
        // two kinds of user data would be noticed.
        ball = w.createBody({.useGravity = false, .userData = 40});
        w.setPosition(ball, {5, 1, 0});
        w.createCollider({.shape = ShapeType::Sphere, .radius = 0.5f, .body = ball,
                          .userData = kBall});

        ColliderDef wall{.shape = ShapeType::Mesh, .userData = kWall};
        wall.vertices = {{10, 0, -2}, {10, 4, -2}, {10, 4, 2}, {10, 0, 2}};
        // The winding of both triangles gives a normal along +x, yet the table expects -x for a
        // ray travelling along +x. A mesh hit must thus report the side facing the ray.
        wall.indices = {0, 1, 2, 0, 2, 3};
        w.createCollider(wall);

        ColliderDef hill{.shape = ShapeType::HeightField, .samplesX = 11, .samplesZ = 11,
                         .position = {20, 0, -5}, .userData = kHill};
        // Rows run along z and samples within a row along x. The height rises 0.2 per sample, so
        // at x 25 the surface is at 1.0.
        for (int z = 0; z < 11; ++z) {
            for (int x = 0; x < 11; ++x) hill.heights.push_back(0.2f * float(x));
        }
        w.createCollider(hill);

        // With a body set, a collider's position is relative to that body: the right part sits at
        // x 1, y 1, z -10 in the world, with its top at 1.5.
        pair = w.createBody({.useGravity = false});
        w.setPosition(pair, {0, 1, -10});
        w.createCollider({.halfExtents = glm::vec3(0.5f), .body = pair,
                          .position = {-1, 0, 0}, .userData = kLeftPart});
        w.createCollider({.halfExtents = glm::vec3(0.5f), .body = pair,
                          .position = {1, 0, 0}, .userData = kRightPart});
    }

    World w;
    BodyId ball, pair;
};

// An empty hit means that nothing may be reported; distance and normal are then not looked at.
struct RayCase {
    const char* name;
    glm::vec3 origin, direction;
    float maxDistance;
    bool ignoreBall;
    std::optional<Tag> hit;
    float distance;
    glm::vec3 normal;
};

// RayScene is already a test fixture, so just the parameter interface is added to it.
class RayTable : public RayScene, public ::testing::WithParamInterface<RayCase> {};

TEST_P(RayTable, ReportsTheFirstSolidHit) {
    const RayCase& c = GetParam();
    // A default BodyId stands for ignoring nobody.
    auto hit = w.rayCast(c.origin, c.direction, c.maxDistance, c.ignoreBall ? ball : BodyId{});
    ASSERT_EQ(hit.has_value(), c.hit.has_value());
    if (!hit) return;
    EXPECT_EQ(hit->collider.userData, std::uint64_t(*c.hit));
    EXPECT_NEAR(hit->distance, c.distance, 2e-3f);
    // The point must lie at the expected distance along the normalised direction, whatever the
    // length of the vector passed in.
    EXPECT_NEAR(glm::distance(hit->point, c.origin + glm::normalize(c.direction) * c.distance),
                0.0f, 2e-3f);
    EXPECT_NEAR(glm::dot(hit->normal, c.normal), 1.0f, 1e-3f);
}

// The rows share their rays to isolate one cause at a time. The box face at z 4 is found at a
// distance of 4 for direction lengths 1 and 7 alike, and is missed with a limit of 3.9. Ignoring
// the ball turns a hit at 4.5 into the wall at 10. On the slope, a ray from y 10 at x 25 meets
// height 1 after 9. The names become part of the test names, so they have to be unique and free of
// spaces.
INSTANTIATE_TEST_SUITE_P(
    Table, RayTable,
    ::testing::Values(
        RayCase{"downToGround", {0, 5, -3}, {0, -1, 0}, kInfinity, false, kGround, 5, {0, 1, 0}},
        RayCase{"pastTriggerToBox", {0, 1, 0}, {0, 0, 1}, kInfinity, false, kBox, 4, {0, 0, -1}},
        RayCase{"unnormalisedDirection", {0, 1, 0}, {0, 0, 7}, kInfinity, false, kBox, 4,
                {0, 0, -1}},
        RayCase{"tooShort", {0, 1, 0}, {0, 0, 1}, 3.9f, false, std::nullopt, 0, {}},
        RayCase{"dynamicBall", {0, 1, 0}, {1, 0, 0}, kInfinity, false, kBall, 4.5f, {-1, 0, 0}},
        RayCase{"ignoredBallThenMesh", {0, 1, 0}, {1, 0, 0}, kInfinity, true, kWall, 10,
                {-1, 0, 0}},
        RayCase{"heightFieldSlope", {25, 10, -3}, {0, -1, 0}, kInfinity, false, kHill, 9,
                glm::normalize(glm::vec3(-0.2f, 1, 0))},
        RayCase{"secondChildOfABody", {1, 5, -10}, {0, -1, 0}, kInfinity, false, kRightPart,
                3.5f, {0, 1, 0}},
        RayCase{"intoTheSky", {0, 1, 0}, {0, 1, 0}, kInfinity, false, std::nullopt, 0, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RayScene, HitNamesTheBodyAndItsUserData) {
    auto hit = w.rayCast({0, 1, 0}, {1, 0, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider.body, ball);
    EXPECT_EQ(hit->collider.bodyUserData, 40u);
}

TEST_F(RayScene, FollowsABodyThatWasMovedAndSkipsADisabledCollider) {
    // The ball's near side is now at 3 - 0.5 = 2.5, and the cast must see that without a step in
    // between.
    w.setPosition(ball, {3, 1, 0});
    auto hit = w.rayCast({0, 1, 0}, {1, 0, 0});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 2.5f, 2e-3f);
    w.setBodyEnabled(ball, false);
    hit = w.rayCast({0, 1, 0}, {1, 0, 0});
    ASSERT_TRUE(hit);
    // With its body disabled the ball no longer blocks the ray, which goes on to the mesh wall
    // behind it.
    EXPECT_EQ(hit->collider.userData, std::uint64_t(kWall));
}

}  // namespace
}  // namespace sky::phys

/*
 * Checks the camera matrices, frustum culling and bounding spheres against values worked out by
 * hand. The camera looks along -z and its depth runs from -1 to 1. The frustum is built from the
 * camera's own projection times view, so a change to either matrix can show up in the culling test
 * as well.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "app/render/render.h"

namespace sky::gfx {
namespace {

void expectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(RenderCamera, LookAtPutsTargetStraightAhead) {
    const Camera c = Camera::lookAt({10, 5, 20}, {10, 5, 0});
    expectNear(c.forward(), {0, 0, -1});
    const glm::mat4 v = c.viewMatrix();
    expectNear(glm::vec3(v * glm::vec4(10, 5, 20, 1)), {0, 0, 0});
    // The target is 20 units from the eye, so it lands at -20 on the view axis.
    expectNear(glm::vec3(v * glm::vec4(10, 5, 0, 1)), {0, 0, -20});

    const Camera side = Camera::lookAt({0, 0, 0}, {5, 0, 0});
    expectNear(side.forward(), {1, 0, 0});
    // A point 3 above the eye stays 3 up after the turn to +x, so the view has no roll.
    expectNear(glm::vec3(side.viewMatrix() * glm::vec4(0, 3, 0, 1)), {0, 3, 0});
}

TEST(RenderCamera, ProjectionUsesViewportAspectUnlessSet) {
    Camera c;
    c.fovYDegrees = 90.0f;
    c.nearPlane = 1.0f;
    c.farPlane = 100.0f;
    const glm::mat4 p = c.projectionMatrix(2.0f);
    EXPECT_NEAR(p[1][1], 1.0f, 1e-5f);  // cot(45 deg)
    // cot(45 deg) divided by the aspect of 2.
    EXPECT_NEAR(p[0][0], 0.5f, 1e-5f);
    // An aspect set on the camera beats the argument: 1 / 1 instead of 1 / 2. `p` was computed
    // earlier and is unaffected.
    c.aspect = 1.0f;
    EXPECT_NEAR(c.projectionMatrix(2.0f)[0][0], 1.0f, 1e-5f);
    // Points on the near and far planes land on depth -1 and 1.
    const glm::vec4 nearPt = p * glm::vec4(0, 0, -1, 1);
    const glm::vec4 farPt = p * glm::vec4(0, 0, -100, 1);
    EXPECT_NEAR(nearPt.z / nearPt.w, -1.0f, 1e-4f);
    EXPECT_NEAR(farPt.z / farPt.w, 1.0f, 1e-4f);
}

TEST(RenderFrustum, SpheresAndBoxesAgainstAllSixPlanes) {
    Camera c = Camera::lookAt({0, 0, 0}, {0, 0, -1}, {0, 1, 0}, 60.0f);
    c.nearPlane = 1.0f;
    c.farPlane = 100.0f;
    // At 10 units ahead the view is about 5.8 high and 10.3 wide to each side, so x = 40 and y =
    // 30 are well out. The side plane is about 20.8 from (40, 0, -10), which radius 35 reaches.
    const Frustum f(c.projectionMatrix(16.0f / 9.0f) * c.viewMatrix());
    struct Case {
        glm::vec3 centre;
        float radius;
        bool inside;
    } cases[] = {
        {{0, 0, -10}, 1, true},      {{0, 0, 10}, 1, false},     // ahead, behind
        {{0, 0, -150}, 1, false},    {{0, 0, -100.5f}, 1, true}, // past far, straddling it
        {{0, 0, -0.2f}, 0.1f, false},                            // before near
        {{40, 0, -10}, 1, false},    {{-40, 0, -10}, 1, false},  // right, left
        {{0, 30, -10}, 1, false},    {{0, -30, -10}, 1, false},  // above, below
        {{40, 0, -10}, 35, true},                                // big sphere reaches in
    };
    for (const Case& k : cases) {
        EXPECT_EQ(f.containsSphere(k.centre, k.radius), k.inside)
            << k.centre.x << "," << k.centre.y << "," << k.centre.z << " r=" << k.radius;
        // 0.577 is just under 1/sqrt(3), so the cube's corners stay inside the sphere and a
        // rejected sphere implies a rejected box. The reverse does not hold: a sphere may reach in
        // where its cube does not, so accepted rows skip the box.
        const glm::vec3 h(k.radius * 0.577f);
        if (!k.inside) {
            EXPECT_FALSE(f.containsBox(k.centre - h, k.centre + h));
        }
    }
    EXPECT_TRUE(f.containsBox({-1, -1, -11}, {1, 1, -9}));
}

TEST(RenderBounds, SphereFollowsTranslationAndLargestScale) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), {5, 0, 0});
    m = glm::scale(m, {1, 3, 1});
    const Sphere s = boundingSphere({-1, -1, -1}, {1, 1, 1}, m);
    expectNear(s.centre, {5, 0, 0});
    // The half diagonal sqrt(3) times the largest scale 3 gives about 5.2. The stretched box
    // itself needs only sqrt(11), about 3.3, so the sphere is deliberately loose.
    EXPECT_NEAR(s.radius, std::sqrt(3.0f) * 3.0f, 1e-4f);
}

}  // namespace
}  // namespace sky::gfx

// What the clumsy pilot judges from the picture on the way to a landing strip: how far to the
// side of the strip's centre line it is, how far its heading is off the line, and how far
// ahead a point on the ground lies. The picture is made here by a plain pinhole eye behind and
// above the aeroplane, as the chase camera draws it.
#include <cmath>

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include "flight/clumsy_pilot.h"

namespace {

constexpr float kFocal = 600;
constexpr float kDeg = 3.14159265f / 180.f;
constexpr float kEyeBehind = 40, kEyeAbove = 8;

// A level eye at `eye`, turned `yawDegrees` to the right of +z: where a world point is drawn.
struct Eye {
    glm::vec3 at;
    float yawDegrees;
    glm::vec2 see(glm::vec3 p) const {
        const float c = std::cos(yawDegrees * kDeg), s = std::sin(yawDegrees * kDeg);
        const glm::vec3 d = p - at;
        const float right = c * d.x - s * d.z, ahead = s * d.x + c * d.z;
        return {kFocal * right / ahead, kFocal * d.y / ahead};
    }
};

struct Approach {
    float planeX;        // the aeroplane's distance to the side of the line (the line is x = 0)
    float height;        // its height over the ground
    float headingDeg;    // its heading, right of the line's direction (+z)
    float eyeYawDeg;     // the chase eye lags the aeroplane's turns by this much
    float toNearEnd;     // how far ahead of it the strip begins
};

// The picture of a strip 900 long with its marker in the middle, and the aeroplane on it.
struct Picture {
    ClumsyPilot::View view;
    glm::vec2 nearEnd, farEnd;
    float planeZ = 0;
};

Picture draw(const Approach& a) {
    const float h = a.headingDeg * kDeg;
    const glm::vec3 plane(a.planeX, a.height, 0);
    const glm::vec3 forward(std::sin(h), 0, std::cos(h));
    const float eyeYaw = a.headingDeg - a.eyeYawDeg;
    const glm::vec3 eyeBack(std::sin(eyeYaw * kDeg), 0, std::cos(eyeYaw * kDeg));
    Eye eye{plane - eyeBack * kEyeBehind + glm::vec3(0, kEyeAbove, 0), eyeYaw};
    Picture p;
    const glm::vec3 nearEnd(0, 0, a.toNearEnd), farEnd(0, 0, a.toNearEnd + 900), middle(0, 0, a.toNearEnd + 450);
    p.nearEnd = eye.see(nearEnd);
    p.farEnd = eye.see(farEnd);
    p.view.focal = kFocal;
    p.view.horizon = 0;
    p.view.plane = eye.see(plane);
    p.view.nose = eye.see(plane + forward * 2000.f);
    p.view.marker = eye.see(middle);
    p.view.markerOnScreen = true;
    p.view.distance = glm::length(middle - plane);
    return p;
}

TEST(ClumsySight, JudgesTheSideAndHeadingOfTheCentreLine) {
    const Approach cases[] = {
        {0, 40, 0, 0, 500},       // on the line
        {-30, 40, 0, 0, 500},     // left of it, heading along it
        {45, 25, 0, 0, 300},      // right of it, low and near
        {-20, 60, 8, 3, 800},     // left, heading right towards it, the eye lagging the turn
        {25, 15, -10, -4, 150},   // right, heading left, close in
    };
    for (const Approach& a : cases) {
        SCOPED_TRACE(testing::Message() << "aside " << a.planeX << ", height " << a.height << ", heading " << a.headingDeg);
        const Picture p = draw(a);
        const auto sight = ClumsyPilot::judgedLine(p.view, p.nearEnd, p.farEnd, a.height, kEyeBehind);
        ASSERT_TRUE(sight.has_value());
        // The line at x = 0 lies -planeX to the aeroplane's right.
        EXPECT_NEAR(sight->asideMetres, -a.planeX, 3.f + 0.1f * std::abs(a.planeX));
        EXPECT_NEAR(sight->headingDegrees, a.headingDeg, 0.5f);
    }
}

TEST(ClumsySight, NoLineWhenItsEndsLieLevelOrOverTheHorizon) {
    Picture p = draw({-30, 40, 0, 0, 500});
    EXPECT_FALSE(ClumsyPilot::judgedLine(p.view, p.nearEnd, {p.farEnd.x, p.nearEnd.y}, 40, kEyeBehind));
    EXPECT_FALSE(ClumsyPilot::judgedLine(p.view, {p.nearEnd.x, 10}, p.farEnd, 40, kEyeBehind));
}

TEST(ClumsySight, JudgesHowFarAheadAGroundPointLies) {
    const Approach cases[] = {{0, 50, 0, 0, 600}, {-20, 30, 5, 2, 300}, {10, 12, 0, 0, 100}};
    for (const Approach& a : cases) {
        SCOPED_TRACE(testing::Message() << "near end " << a.toNearEnd << " ahead at height " << a.height);
        const Picture p = draw(a);
        const auto ahead = ClumsyPilot::judgedGroundDistance(p.view, p.nearEnd, a.height, kEyeBehind);
        ASSERT_TRUE(ahead.has_value());
        EXPECT_NEAR(*ahead, a.toNearEnd, 0.05f * a.toNearEnd + 5.f);
    }
    // Without the marker's reading there is no scale to judge by.
    Picture p = draw({0, 50, 0, 0, 600});
    p.view.distance.reset();
    EXPECT_FALSE(ClumsyPilot::judgedGroundDistance(p.view, p.nearEnd, 50, kEyeBehind));
}

}  // namespace

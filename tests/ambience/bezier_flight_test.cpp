/*
 * Checks the position, heading and removal of an object that BezierFlight moves along a cubic
 * Bezier path. launch builds the flyer and its markers, until steps the world to a given game
 * time, and the tests read the transform at those moments.
 */
#include <vector>

#include <gtest/gtest.h>

#include "ambience/bezier_flight.h"
#include "tests/ambience/ambience_world.h"

using sky::test::AmbienceWorld;
using sky::test::signedDegrees;

namespace {

// A flyer with its four markers: start, control near the end, control near the start, end.
struct Flight {
    // Valid only while ref still holds: the flyer is removed after landing, so check ref before
    // using this pointer.
    sky::SceneObject* flyer = nullptr;
    sky::Ref<sky::SceneObject> ref;
};

Flight launch(AmbienceWorld& w, const std::vector<glm::vec3>& points, float seconds) {
    // Built detached so that the points and the duration are in place before attach brings the
    // flyer into the world.
    sky::SceneObject& flyer = w.world.createDetached("Bird");
    auto& anim = flyer.addComponent<BezierFlight>();
    for (std::size_t i = 0; i < points.size(); ++i) {
        anim.pathPoints.emplace_back(&w.object("Point " + std::to_string(i), points[i]));
    }
    anim.flightSeconds = seconds;
    w.world.attach(flyer);
    return {&flyer, sky::Ref<sky::SceneObject>(&flyer)};
}

TEST(BezierFlight, ReachesTheEndAfterDelayAndIsGoneATenthLater) {
    AmbienceWorld w;
    // Control 2 pulls the start of the curve up, control 1 pulls its end down.
    Flight f = launch(w, {{0, 0, 0}, {10, -10, 0}, {0, 10, 0}, {10, 0, 0}}, 4);

    w.until(0.2);
    ASSERT_TRUE(f.ref);
    EXPECT_GT(f.flyer->transform().position().y, 0.2f) << "leaves the start towards point 2";
    EXPECT_GT(signedDegrees(f.flyer->transform().localEulerDegrees().z), 10.f)
        << "faces up along the path";

    // At t = 0.9 a cubic Bezier through these markers has y = 0.27 - 2.43 = -2.16, so a negative
    // height shows that point 1 shapes the end.
    w.until(3.6);
    EXPECT_LT(f.flyer->transform().position().y, -0.1f) << "arrives via point 1";

    w.until(4.0);
    ASSERT_TRUE(f.ref);
    const glm::vec3 end = f.flyer->transform().position();
    EXPECT_NEAR(end.x, 10.f, 1e-3f);
    EXPECT_NEAR(end.y, 0.f, 1e-3f);

    // Steps are 0.02 s long, so 4.06 and 4.14 lie two steps either side of the expected removal at
    // 4.10.
    w.until(4.06);
    EXPECT_TRUE(f.ref) << "still there just after arriving";
    w.until(4.14);
    EXPECT_FALSE(f.ref) << "removed 0.1 s after arriving";
}

struct HeadingCase {
    glm::vec3 to;
    float degrees;  // turn about z while flying straight towards `to`
};

class BezierHeading : public ::testing::TestWithParam<HeadingCase> {};

TEST_P(BezierHeading, TurnsOnlyAboutZ) {
    const HeadingCase c = GetParam();
    AmbienceWorld w;
    // Controls near one and two thirds of the way keep the path straight, so the heading stays
    // constant. Marker 1 is the one nearer the end and so takes 0.66.
    Flight f = launch(w, {{0, 0, 0}, c.to * 0.66f, c.to * 0.33f, c.to}, 2);
    f.flyer->transform().setLocalEulerDegrees({0, 0, 0});
    w.until(1.0);
    const glm::vec3 e = f.flyer->transform().localEulerDegrees();
    EXPECT_NEAR(signedDegrees(e.z), c.degrees, 0.5f);
    EXPECT_NEAR(signedDegrees(e.x), 0.f, 1e-3f);
    EXPECT_NEAR(signedDegrees(e.y), 0.f, 1e-3f);
}

// The expected turn is atan2(y, x) in degrees: (10, -10) gives -45, and the z of 5 in the third
// row changes nothing.
INSTANTIATE_TEST_SUITE_P(Table, BezierHeading,
                         ::testing::Values(HeadingCase{{10, 0, 0}, 0}, HeadingCase{{0, 10, 0}, 90},
                                           HeadingCase{{-10, 0, 5}, 180},
                                           HeadingCase{{10, -10, 0}, -45}));

TEST(BezierFlight, TooFewPointsIsReportedAndTheObjectStays) {
    AmbienceWorld w;
    sky::log::startCapture();
    Flight f = launch(w, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, 1);
    w.until(2.0);
    EXPECT_TRUE(f.ref);
    EXPECT_EQ(f.flyer->transform().position(), glm::vec3(0.f));
    EXPECT_TRUE(sky::log::capturedContains("pathpoints needs 4 objects"));
    sky::log::stopCapture();
}

}  // namespace

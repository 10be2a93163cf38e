// The course guide's counter text and where its marker goes: over the target when the target is
// on screen, at the screen's edge in its direction when it is off screen or behind.
#include <gtest/gtest.h>

#include "flight/course_guide.h"

namespace {

TEST(CourseGuide, CounterReadsTheRingToFlyNext) {
    struct Case {
        int total, remaining;
        bool landing;
        const char* text;
    };
    for (Case c : {Case{5, 5, false, "RING 1/5"}, {5, 4, false, "RING 2/5"}, {5, 1, false, "RING 5/5"},
                   {5, 0, true, "LAND"}, {5, 0, false, "TARGET"}, {0, 0, true, "LAND"},
                   {3, 4, false, "RING 1/3"}}) {
        EXPECT_EQ(CourseGuide::counterText(c.total, c.remaining, c.landing), c.text)
            << c.total << " " << c.remaining;
    }
}

TEST(CourseGuide, HeightReadsAboveBelowOrLevelInStepsOfFive) {
    struct Case {
        float metres;
        const char* text;
    };
    for (Case c : {Case{0, "LEVEL"}, {4.9f, "LEVEL"}, {-4.9f, "LEVEL"}, {5, "\u2191 5 m"}, {-6, "\u2193 5 m"},
                   {21, "\u2191 20 m"}, {-23, "\u2193 25 m"}, {312, "\u2191 310 m"}}) {
        EXPECT_EQ(CourseGuide::heightText(c.metres, 5.f), c.text) << c.metres;
    }
}

TEST(CourseGuide, MarkerOverTheTargetOrAtTheEdge) {
    // A 90-degree vertical field of view (tan 1) on a 640 x 360 half-screen; margins of 90 x 110.
    const glm::vec2 screenHalf(640, 360), half(550, 250);
    struct Case {
        const char* what;
        glm::vec3 local;
        glm::vec2 at;
        bool onScreen;
    };
    const Case cases[] = {
        {"straight ahead", {0, 0, 100}, {0, 0}, true},
        {"a little up and right", {10, 10, 100}, {640 * 10 / (100 * 640.f / 360), 36}, true},
        {"far right, in front", {500, 0, 100}, {550, 0}, false},
        {"above the margin", {0, 80, 100}, {0, 250}, false},
        {"behind and to the left, above", {-50, 40, -100}, {-550, 0}, false},
        {"straight behind: turn right", {0, 0, -100}, {550, 0}, false},
    };
    for (const Case& c : cases) {
        CourseGuide::Placement p = CourseGuide::place(c.local, 1.f, screenHalf, half);
        EXPECT_EQ(p.onScreen, c.onScreen) << c.what;
        EXPECT_NEAR(p.at.x, c.at.x, 0.01f) << c.what;
        EXPECT_NEAR(p.at.y, c.at.y, 0.01f) << c.what;
    }
}

}  // namespace

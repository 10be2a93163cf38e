// Eases, Bézier paths and shakes.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "app/tween/tween.h"

namespace sky::tween {
namespace {

// Spellings handed to easeFromName one by one. A curve whose name starts with "InOut" also gets
// the midpoint check, so the prefix is part of what this table means.
const std::vector<std::string> kEaseNames = {
    "Linear",    "InQuad",    "OutQuad",    "InOutQuad", "InCubic",   "OutCubic",   "InOutCubic",
    "InQuart",   "OutQuart",  "InOutQuart", "InQuint",   "OutQuint",  "InOutQuint", "InSine",
    "OutSine",   "InOutSine", "InExpo",     "OutExpo",   "InOutExpo", "InCirc",     "OutCirc",
    "InOutCirc", "InBack",    "OutBack",    "InOutBack", "InElastic", "OutElastic", "InOutElastic",
    "InBounce",  "OutBounce", "InOutBounce"};

TEST(Ease, EveryCurveMeetsItsEndsAndInOutCurvesPassTheMiddle) {
    for (const std::string& name : kEaseNames) {
        const auto ease = easeFromName(name);
        // The check must come before the dereferences below, since reading an empty optional is
        // undefined. It ends the whole test at the first name that isn't found.
        ASSERT_TRUE(ease.has_value()) << name;
        EXPECT_NEAR(applyEase(*ease, 0), 0, 1e-6f) << name;
        EXPECT_NEAR(applyEase(*ease, 1), 1, 1e-6f) << name;
        EXPECT_NEAR(applyEase(*ease, -1), 0, 1e-6f) << name << " clamps below";
        EXPECT_NEAR(applyEase(*ease, 2), 1, 1e-6f) << name << " clamps above";
        // Searching backwards from position 0 can only match at the start, so this is a prefix
        // test: "InOutSine" passes, "InSine" and "Linear" do not.
        if (name.rfind("InOut", 0) == 0) {
            EXPECT_NEAR(applyEase(*ease, 0.5f), 0.5f, 1e-5f) << name;
        }
    }
}

TEST(Ease, ShapesMatchTheirFamilies) {
    // The halfway point separates the families by their power: 0.5 squared is 0.25, its mirrored
    // Out form is 1 - 0.25 = 0.75, the cube is 0.125 and the fifth power is 0.03125.
    EXPECT_FLOAT_EQ(applyEase(Ease::InQuad, 0.5f), 0.25f);
    EXPECT_FLOAT_EQ(applyEase(Ease::OutQuad, 0.5f), 0.75f);
    EXPECT_FLOAT_EQ(applyEase(Ease::InCubic, 0.5f), 0.125f);
    EXPECT_FLOAT_EQ(applyEase(Ease::InQuint, 0.5f), 0.03125f);
    // A quarter sine wave at its middle is sin(45°), which is the square root of 0.5, about
    // 0.7071.
    EXPECT_NEAR(applyEase(Ease::OutSine, 0.5f), std::sqrt(0.5f), 1e-6f);
    EXPECT_LT(applyEase(Ease::InBack, 0.3f), 0.0f);   // pulls back first
    EXPECT_GT(applyEase(Ease::OutBack, 0.7f), 1.0f);  // overshoots, then settles
    EXPECT_GT(applyEase(Ease::OutElastic, 0.1f), 1.0f);
    EXPECT_NEAR(applyEase(Ease::OutBounce, 1 / 2.75f), 1.0f, 1e-5f);  // first bounce lands
}

TEST(Ease, NamesAreExactAndUnknownOnesAreRefused) {
    // The optional is compared with a plain value, so an empty result fails here as well as a
    // wrong ease.
    EXPECT_EQ(easeFromName("OutBounce"), Ease::OutBounce);
    EXPECT_FALSE(easeFromName("outbounce").has_value());
    EXPECT_FALSE(easeFromName("").has_value());
    EXPECT_EQ(loopTypeFromName("Yoyo"), LoopType::Yoyo);
    EXPECT_FALSE(loopTypeFromName("PingPong").has_value());
}

// Compares by distance, so the tolerance bounds the three components together rather than one at a
// time. The comparison is strict, and a failure lets the calling test carry on.
void expectNear(glm::vec3 a, glm::vec3 b, float tolerance, const char* what) {
    EXPECT_LT(glm::length(a - b), tolerance)
        << what << ": (" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y
        << ", " << b.z << ")";
}

TEST(BezierPath, EndpointsAndDirectionsFollowTheControlPoints) {
    BezierPath path;
    path.start = {0, 0, 0};
    // A segment holds two control points and its end; it begins at the path's start or where the
    // previous segment ended. This arch is symmetric about x = 5, so half the distance is also the
    // middle of the curve, where the tangent is level.
    path.segments.push_back({{0, 5, 0}, {10, 5, 0}, {10, 0, 0}});
    const PathSampler s(path);
    expectNear(s.position(0), {0, 0, 0}, 1e-5f, "start");
    expectNear(s.position(1), {10, 0, 0}, 1e-5f, "end");
    expectNear(s.direction(0), {0, 1, 0}, 1e-4f, "leaves towards control1");
    expectNear(s.direction(1), {0, -1, 0}, 1e-4f, "arrives from control2");
    expectNear(s.direction(0.5f), {1, 0, 0}, 1e-3f, "level at the top");
}

TEST(BezierPath, TravelIsAtConstantSpeed) {
    // Control points bunched at the start: the raw curve parameter would sit near x = 2.4 at
    // its midpoint, travel by distance puts it at 5.
    BezierPath straight;
    // The start is left at its default, and the expected length of 10 holds only if that is the
    // origin. The raw midpoint would be 3/8 × 1 + 3/8 × 2 + 1/8 × 10 = 2.375.
    straight.segments.push_back({{1, 0, 0}, {2, 0, 0}, {10, 0, 0}});
    const PathSampler s(straight);
    EXPECT_NEAR(s.length(), 10, 1e-3f);
    EXPECT_NEAR(s.position(0.5f).x, 5, 0.05f);
    EXPECT_NEAR(s.position(0.25f).x, 2.5f, 0.05f);

    // Two straight legs of 3 and 1: the corner is reached at 3/4 of the way.
    BezierPath corner;
    // Controls at the thirds of each leg keep it straight. The total length is 4, so 0.75 falls at
    // distance 3, the corner, and 0.9 falls at 3.6, which is 0.6 up the second leg.
    corner.segments.push_back({{1, 0, 0}, {2, 0, 0}, {3, 0, 0}});
    corner.segments.push_back({{3, 1.0f / 3, 0}, {3, 2.0f / 3, 0}, {3, 1, 0}});
    const PathSampler c(corner);
    expectNear(c.position(0.75f), {3, 0, 0}, 0.01f, "corner");
    expectNear(c.direction(0.9f), {0, 1, 0}, 1e-3f, "second leg");
}

TEST(BezierPath, DegenerateControlsStillGiveADirection) {
    BezierPath path;
    path.start = {0, 0, 0};
    // With each control on its neighbouring end point the curve's derivative is zero at both ends,
    // and normalising that would give no usable direction. The sampler must still answer with the
    // way the path runs, +x.
    path.segments.push_back({{0, 0, 0}, {4, 0, 0}, {4, 0, 0}});  // controls on the end points
    const PathSampler s(path);
    expectNear(s.direction(0), {1, 0, 0}, 1e-3f, "start");
    expectNear(s.direction(1), {1, 0, 0}, 1e-3f, "end");
    // A path without segments has no length to travel, so each position is the start point and the
    // direction falls back to +z.
    const PathSampler empty(BezierPath{{1, 2, 3}, {}});
    expectNear(empty.position(0.5f), {1, 2, 3}, 1e-6f, "no segments");
    expectNear(empty.direction(0.5f), {0, 0, 1}, 1e-6f, "no segments");
}

TEST(BezierPath, TweenEndsOnTheLastPointAndTurnsAroundOnYoyo) {
    TweenSystem tweens;
    BezierPath path;
    path.start = {0, 0, 0};
    path.segments.push_back({{0, 0, 2}, {0, 0, 4}, {0, 0, 6}});
    // Neither starting value lies on the path or is a unit direction, so a callback that never ran
    // would fail the first checks.
    glm::vec3 position(-1), direction(0);
    TweenDef def;
    def.duration = 1;
    def.loops = 2;
    def.loopType = LoopType::Yoyo;
    def.ease = Ease::Linear;
    tweens.tweenPath(
        path,
        [&](glm::vec3 p, glm::vec3 d) {
            position = p;
            direction = d;
        },
        def);
    // Half a second of a one-second play: 3 of the 6 units along z.
    for (int i = 0; i < 5; ++i)
        tweens.update(0.1f, 0.1f);
    expectNear(position, {0, 0, 3}, 0.01f, "halfway out");
    expectNear(direction, {0, 0, 1}, 1e-4f, "facing forward");
    // The clock now stands at 1.5 s, half way through the return play. The position is the same as
    // before, so only the direction tells the two plays apart.
    for (int i = 0; i < 10; ++i)
        tweens.update(0.1f, 0.1f);
    expectNear(position, {0, 0, 3}, 0.01f, "halfway back");
    expectNear(direction, {0, 0, -1}, 1e-4f, "facing back");
    // At 2 s both plays are over. An even number of yoyo plays ends at the start, and the finished
    // tween leaves the system.
    for (int i = 0; i < 5; ++i)
        tweens.update(0.1f, 0.1f);
    expectNear(position, {0, 0, 0}, 1e-5f, "home");
    EXPECT_EQ(tweens.activeCount(), 0);
}

struct ShakeRun {
    std::vector<glm::vec2> values;
};

// Plays a one-second shake in 100 equal updates and records what the setter receives. The seed is
// set before the shake is added, so whenever the random values are drawn they come from it; a
// system of its own keeps one run from disturbing the next.
ShakeRun runShake(std::uint64_t seed, const ShakeDef& shake, glm::vec2 origin) {
    TweenSystem tweens;
    tweens.seed(seed);
    glm::vec2 value = origin;
    ShakeRun run;
    TweenDef def;
    def.duration = 1;
    tweens.shakeVec2([&] { return value; },
                     [&](glm::vec2 v) {
                         value = v;
                         run.values.push_back(v);
                     },
                     shake, def);
    for (int i = 0; i < 100; ++i)
        tweens.update(0.01f, 0.01f);
    return run;
}

TEST(Shake, StaysWithinStrengthFadesAndReturnsToOrigin) {
    ShakeDef shake;
    shake.strength = {8, 3};
    shake.vibrato = 10;
    const glm::vec2 origin(100, -40);
    const ShakeRun run = runShake(42, shake, origin);
    // One write per update is what lets the index below stand for time, and it keeps back() valid.
    ASSERT_EQ(run.values.size(), 100u);
    float largest = 0;
    for (size_t i = 0; i < run.values.size(); ++i) {
        const glm::vec2 offset = run.values[i] - origin;
        const float p = static_cast<float>(i + 1) / 100.0f;
        // Ten segments, each fading by a tenth: nothing beyond the current segment's start.
        const float fade = std::min(1.0f, 1.0f - p + 0.1f) + 1e-4f;
        // At update 50 progress is 0.5 and the fade about 0.6, so x may stray up to 4.8 units and
        // y up to 1.8. The small addition to the fade absorbs float rounding.
        EXPECT_LE(std::abs(offset.x), shake.strength.x * fade) << "update " << i + 1;
        EXPECT_LE(std::abs(offset.y), shake.strength.y * fade) << "update " << i + 1;
        // Dividing by the strength puts both axes on the same scale, so the weaker y axis counts
        // as much as x.
        largest = std::max(largest, glm::length(offset / shake.strength));
    }
    EXPECT_GT(largest, 0.5f);  // it really shakes
    // Exact equality on purpose: the last write has to be the origin itself, with no remainder of
    // the shake or of rounding.
    EXPECT_EQ(run.values.back(), origin);
}

TEST(Shake, SeedDecidesTheMotionAndSnappingWritesWholeUnits) {
    ShakeDef shake;
    shake.strength = {20, 20};
    shake.fadeOut = false;
    const ShakeRun a = runShake(7, shake, {0, 0});
    const ShakeRun b = runShake(7, shake, {0, 0});
    const ShakeRun c = runShake(8, shake, {0, 0});
    EXPECT_EQ(a.values, b.values);
    EXPECT_NE(a.values, c.values);

    shake.snapping = true;
    // The origin is fractional so that snapping has something to change, even on the final write:
    // 0.25 rounds to 0 and 0.75 to 1.
    const ShakeRun snapped = runShake(7, shake, {0.25f, 0.75f});
    for (const glm::vec2 v : snapped.values) {
        EXPECT_EQ(v.x, std::round(v.x));
        EXPECT_EQ(v.y, std::round(v.y));
    }
    EXPECT_EQ(snapped.values.back(), glm::vec2(0, 1));  // the origin, snapped
}

}  // namespace
}  // namespace sky::tween

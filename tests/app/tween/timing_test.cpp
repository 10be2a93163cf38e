// When tweens begin, what they write on the way and when they complete, under fixed frame
// times, loops of each kind and a time scale of 0.
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/engine/log.h"
#include "app/tween/tween.h"

namespace sky::tween {
namespace {

// One row of the table below. Updates are counted from 1, so a start or completion update of 1
// means the first call to update.
struct TimingCase {
    std::string name;
    float delay;
    float duration;
    int loops;
    LoopType loopType;
    UpdateMode mode;
    float scaledDt;
    float unscaledDt;
    int startUpdate;     // update on which onStart ran; -1: never within the run
    int completeUpdate;  // update on which onComplete ran; -1: never within the run
    float finalValue;    // value last written (from 0 towards 10, linear)
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// TimingCase. Failures then show the row's name instead of its raw bytes.
void PrintTo(const TimingCase& c, std::ostream* os) {
    *os << c.name;
}

class TweenTiming : public ::testing::TestWithParam<TimingCase> {};

TEST_P(TweenTiming, StartsAndCompletesOnTheDocumentedUpdate) {
    const TimingCase& c = GetParam();
    TweenSystem tweens;
    float value = 0;
    // Both the loop counter and what the callbacks read: they capture it by reference and so
    // record the update they ran in. It is declared outside the loop for that reason.
    int update = 0;
    int started = -1;
    int completed = -1;
    int completions = 0;
    TweenDef def;
    def.delay = c.delay;
    def.duration = c.duration;
    def.loops = c.loops;
    def.loopType = c.loopType;
    def.mode = c.mode;
    def.ease = Ease::Linear;
    def.onStart = [&] { started = update; };
    def.onComplete = [&] {
        completed = update;
        ++completions;
    };
    const TweenId id = tweens.tweenFloat([] { return 0.0f; }, [&](float v) { value = v; }, 10, def);
    // The run goes on long after the finite rows are done, which gives a completed tween the
    // chance to fire or write again by mistake.
    for (update = 1; update <= 400; ++update)
        tweens.update(c.scaledDt, c.unscaledDt);

    EXPECT_EQ(started, c.startUpdate);
    EXPECT_EQ(completed, c.completeUpdate);
    // Rows that never complete count 0, so the bound is one at most rather than exactly one.
    EXPECT_LE(completions, 1);
    // A tween stays active until it completes, so the two must disagree: a row expecting -1 still
    // has a live id after the last update.
    EXPECT_EQ(tweens.isActive(id), c.completeUpdate < 0);
    EXPECT_NEAR(value, c.finalValue, 1e-4f);
}

// Short names keep each table row on one line; the loop tests further down use them too.
constexpr auto R = LoopType::Restart;
constexpr auto Y = LoopType::Yoyo;
constexpr auto I = LoopType::Incremental;
constexpr auto G = UpdateMode::GameTime;
constexpr auto RT = UpdateMode::RealTime;

// Columns follow the fields of TimingCase. With a delay of 0.5 s and steps of 0.1 s the start
// falls on update 5 and the end on 15. Steps of 0.3 s pass 1 s on the fourth, at 1.2 s, yet the
// value stops at 10. Three incremental plays of 10 add up to 30. With game time frozen, a tween
// without delay still starts on its first update, while one with a delay never does. The last
// argument makes the row's name part of the test's name.
INSTANTIATE_TEST_SUITE_P(
    Table, TweenTiming,
    ::testing::Values(
        TimingCase{"OneSecondAtTenthSteps", 0, 1, 1, R, G, 0.1f, 0.1f, 1, 10, 10},
        TimingCase{"DelayAddsToDuration", 0.5f, 1, 1, R, G, 0.1f, 0.1f, 5, 15, 10},
        // 0.02f sums to a hair under 0.2 after ten steps; the tolerance keeps it at ten.
        TimingCase{"FloatStepsDoNotCostAFrame", 0, 0.2f, 1, R, G, 0.02f, 0.02f, 1, 10, 10},
        TimingCase{"LongFrameOvershootsOnce", 0, 1, 1, R, G, 0.3f, 0.3f, 1, 4, 10},
        TimingCase{"ZeroDurationCompletesOnFirstUpdate", 0, 0, 1, R, G, 0.1f, 0.1f, 1, 1, 10},
        TimingCase{"ZeroDurationWaitsForDelay", 0.3f, 0, 1, R, G, 0.1f, 0.1f, 3, 3, 10},
        TimingCase{"ZeroLoopsPlaysOnce", 0, 1, 0, R, G, 0.1f, 0.1f, 1, 10, 10},
        TimingCase{"RestartThreePlays", 0, 0.5f, 3, R, G, 0.1f, 0.1f, 1, 15, 10},
        TimingCase{"YoyoEvenPlaysEndAtStart", 0, 0.5f, 2, Y, G, 0.1f, 0.1f, 1, 10, 0},
        TimingCase{"YoyoOddPlaysEndAtEnd", 0, 0.5f, 3, Y, G, 0.1f, 0.1f, 1, 15, 10},
        TimingCase{"IncrementalAddsEachPlay", 0, 0.5f, 3, I, G, 0.1f, 0.1f, 1, 15, 30},
        TimingCase{"DelayAndLoops", 0.2f, 0.5f, 2, R, G, 0.1f, 0.1f, 2, 12, 10},
        // 400 updates of 0.1 s end at 40 s = 80 plays of 0.5 s: exactly a play's start.
        TimingCase{"ForeverNeverCompletes", 0, 0.5f, kLoopForever, R, G, 0.1f, 0.1f, 1, -1, 0},
        TimingCase{"GameTimeFrozenInDelay", 0.5f, 1, 1, R, G, 0, 0.1f, -1, -1, 0},
        TimingCase{"GameTimeFrozenAtStart", 0, 1, 1, R, G, 0, 0.1f, 1, -1, 0},
        TimingCase{"RealTimeRunsUnderScaleZero", 0.5f, 1, 1, R, RT, 0, 0.1f, 5, 15, 10},
        TimingCase{"RealTimeIgnoresDoubleSpeed", 0, 1, 1, R, RT, 0.2f, 0.1f, 1, 10, 10},
        TimingCase{"GameTimeFollowsDoubleSpeed", 0, 1, 1, R, G, 0.2f, 0.1f, 1, 5, 10}),
    [](const ::testing::TestParamInfo<TimingCase>& info) { return info.param.name; });

// Values written part-way through loops of each kind: 1 s plays, 0 → 10, linear.
TEST(TweenLoops, ValuesAlongEachLoopKind) {
    struct Row {
        LoopType type;
        float at;
        float expected;
    };
    // Take 1.25 s, a quarter into the second play: Restart gives 2.5 again, Yoyo is on its way
    // back at 10 - 2.5 = 7.5, and Incremental adds the finished play for 12.5.
    const Row rows[] = {
        {R, 0.25f, 2.5f}, {R, 1.25f, 2.5f}, {R, 2.75f, 7.5f},  {Y, 0.25f, 2.5f},  {Y, 1.25f, 7.5f},
        {Y, 2.25f, 2.5f}, {I, 0.25f, 2.5f}, {I, 1.25f, 12.5f}, {I, 2.75f, 27.5f},
    };
    for (const Row& row : rows) {
        TweenSystem tweens;
        // No row expects -1, so a setter that never ran can't pass.
        float value = -1;
        TweenDef def;
        def.ease = Ease::Linear;
        // The duration is left at its default, and the expected values hold only while that is one
        // second.
        def.loops = 3;
        def.loopType = row.type;
        tweens.tweenFloat([] { return 0.0f; }, [&](float v) { value = v; }, 10, def);
        // Rounded rather than truncated, because the float quotient may land just under the whole
        // number and cost a step. 2.75 s makes 55 steps.
        const int steps = static_cast<int>(std::lround(row.at / 0.05f));
        for (int i = 0; i < steps; ++i)
            tweens.update(0.05f, 0.05f);
        EXPECT_NEAR(value, row.expected, 1e-3f)
            << "loop type " << static_cast<int>(row.type) << " at " << row.at << " s";
    }
}

TEST(TweenLoops, YoyoMirrorsTheEaseInTime) {
    TweenSystem tweens;
    float value = 0;
    TweenDef def;
    def.ease = Ease::InQuad;
    def.loops = 2;
    def.loopType = Y;
    tweens.tweenFloat([] { return 0.0f; }, [&](float v) { value = v; }, 1, def);
    for (int i = 0; i < 5; ++i)
        tweens.update(0.05f, 0.05f);  // 0.25 s: forward
    const float forward = value;
    for (int i = 0; i < 25; ++i)
        tweens.update(0.05f, 0.05f);  // 1.5 s: 0.5 s into the return
    // 0.25 squared.
    EXPECT_NEAR(forward, 0.0625f, 1e-4f);
    // The return play runs the eased curve backwards, so half way back it stands at 0.5 squared =
    // 0.25. Easing the return afresh from 1 down to 0 would give 0.75 here.
    EXPECT_NEAR(value, applyEase(Ease::InQuad, 0.5f), 1e-4f);
}

TEST(TweenStart, StartValueIsReadWhenTheDelayEnds) {
    TweenSystem tweens;
    float value = 3;
    TweenDef def;
    def.delay = 0.2f;
    def.duration = 1;
    def.ease = Ease::Linear;
    // Getter and setter share one variable, so a start value read too early would show up as 3
    // instead of 6.
    tweens.tweenFloat([&] { return value; }, [&](float v) { value = v; }, 10, def);
    tweens.update(0.1f, 0.1f);
    value = 6;  // changed during the delay: the tween must start from here
    tweens.update(0.1f, 0.1f);
    // The second update uses up the delay exactly, leaving no time for the play itself, so what is
    // written is the start value.
    EXPECT_FLOAT_EQ(value, 6);
    for (int i = 0; i < 5; ++i)
        tweens.update(0.1f, 0.1f);
    // Half of the way from 6 to 10 is 8; a start taken at 3 would have led to 6.5.
    EXPECT_NEAR(value, 8, 1e-4f);
}

TEST(TweenVectors, Vec2AndVec3MoveEveryComponent) {
    TweenSystem tweens;
    glm::vec2 a(0, 10);
    glm::vec3 b(1, 2, 3);
    TweenDef def;
    def.ease = Ease::Linear;
    // The components move in opposite directions and cross in the middle, and the y of the second
    // vector has equal ends and must stay put. All of them meet their midpoints after half of the
    // default duration.
    tweens.tweenVec2([&] { return a; }, [&](glm::vec2 v) { a = v; }, {10, 0}, def);
    tweens.tweenVec3([&] { return b; }, [&](glm::vec3 v) { b = v; }, {3, 2, 1}, def);
    for (int i = 0; i < 5; ++i)
        tweens.update(0.1f, 0.1f);
    EXPECT_NEAR(a.x, 5, 1e-4f);
    EXPECT_NEAR(a.y, 5, 1e-4f);
    EXPECT_NEAR(b.x, 2, 1e-4f);
    EXPECT_NEAR(b.y, 2, 1e-4f);
    EXPECT_NEAR(b.z, 2, 1e-4f);
}

TEST(TweenInput, NegativeDurationAndDelayAreTakenAsZeroWithAWarning) {
    // Quiet mode and capture belong to the log, not to this test, so both are undone at the end.
    // The checks in between are EXPECT, which don't return early and so can't skip that.
    log::setQuiet(true);
    log::startCapture();
    TweenSystem tweens;
    float value = 0;
    bool completed = false;
    TweenDef def;
    def.duration = -1;
    def.delay = -2;
    def.onComplete = [&] { completed = true; };
    tweens.tweenFloat([] { return 0.0f; }, [&](float v) { value = v; }, 4, def);
    // With both times taken as zero, even the smallest update starts and completes the tween.
    tweens.update(0.01f, 0.01f);
    EXPECT_TRUE(completed);
    EXPECT_FLOAT_EQ(value, 4);
    EXPECT_TRUE(log::capturedContains("negative or invalid duration -1"));
    log::stopCapture();
    log::setQuiet(false);
}

TEST(DelayedCall, FiresOnceAfterItsDelayInItsOwnClock) {
    TweenSystem tweens;
    std::vector<std::string> calls;
    // No clock is named here, and the checks below need the default to be game time.
    tweens.delayedCall(0.3f, [&] { calls.push_back("game"); });
    tweens.delayedCall(
        0.3f, [&] { calls.push_back("real"); }, UpdateMode::RealTime);
    const TweenId cancelled = tweens.delayedCall(0.1f, [&] { calls.push_back("cancelled"); });
    tweens.kill(cancelled);
    // A full second passes in real time and none in game time, so only the real-time call comes
    // due. The killed call stays silent.
    for (int i = 0; i < 10; ++i)
        tweens.update(0, 0.1f);  // time scale 0
    ASSERT_EQ(calls, std::vector<std::string>{"real"});
    // Game time reaches 0.2 s after these two updates, still short of 0.3; the third one below
    // fires the call.
    tweens.update(0.1f, 0.1f);
    tweens.update(0.1f, 0.1f);
    EXPECT_EQ(calls.size(), 1u);
    tweens.update(0.1f, 0.1f);
    EXPECT_EQ(calls, (std::vector<std::string>{"real", "game"}));
    EXPECT_EQ(tweens.activeCount(), 0);
}

TEST(DelayedCall, SkippedWhenItsOwnerIsGone) {
    TweenSystem tweens;
    bool ownerAlive = true;
    bool called = false;
    // The last argument is asked whether the owner still lives. Once it says no, the call is
    // dropped when due and also removed, so nothing lingers in the active count.
    tweens.delayedCall(
        0.1f, [&] { called = true; }, UpdateMode::GameTime, 0, [&] { return ownerAlive; });
    ownerAlive = false;
    tweens.update(1, 1);
    EXPECT_FALSE(called);
    EXPECT_EQ(tweens.activeCount(), 0);
}

}  // namespace
}  // namespace sky::tween

// Stopping tweens by target, killing them, tweens on objects that went away, and callbacks that
// start or stop tweens while the system is updating.
#include <vector>

#include <gtest/gtest.h>

#include "app/tween/tween.h"

namespace sky::tween {
namespace {

// Records what a tween's callbacks did. The callbacks hold it by reference, so it must outlive
// every update that can still run them.
struct Probe {
    float value = 0;
    int writes = 0;
    int starts = 0;
    int completes = 0;
};

// Runs from 0 to 10 in one second with linear easing, so the expected value is ten times the time
// played: 0.3 s gives 3.
TweenId startOn(TweenSystem& tweens, Probe& p, std::uint64_t target, float delay = 0,
                int loops = 1) {
    TweenDef def;
    def.duration = 1;
    def.delay = delay;
    def.loops = loops;
    def.ease = Ease::Linear;
    def.target = target;
    def.onStart = [&p] { ++p.starts; };
    def.onComplete = [&p] { ++p.completes; };
    return tweens.tweenFloat([] { return 0.0f; },
                             [&p](float v) {
                                 p.value = v;
                                 ++p.writes;
                             },
                             10, def);
}

TEST(TweenStop, ByTargetWithoutCompletingLeavesValueAndSkipsCallback) {
    TweenSystem tweens;
    Probe a, b, other;
    startOn(tweens, a, 7);
    startOn(tweens, b, 7);
    startOn(tweens, other, 8);
    for (int i = 0; i < 3; ++i)
        tweens.update(0.1f, 0.1f);
    EXPECT_EQ(tweens.stop(7), 2);
    const int writes = a.writes;
    // Two more seconds are enough for the one-second tween on target 8 to finish, while the
    // stopped pair must not move.
    for (int i = 0; i < 20; ++i)
        tweens.update(0.1f, 0.1f);
    EXPECT_EQ(a.writes, writes);
    EXPECT_NEAR(a.value, 3, 1e-4f);
    EXPECT_EQ(a.completes + b.completes, 0);
    EXPECT_EQ(other.completes, 1);
    EXPECT_EQ(tweens.stop(7), 0);
    EXPECT_EQ(tweens.stop(0), 0);
}

TEST(TweenStop, ByTargetCompletingJumpsToEndEvenDuringDelay) {
    TweenSystem tweens;
    Probe playing, waiting, forever;
    startOn(tweens, playing, 3);
    // With a delay of 5 s this tween is still waiting when the stop comes at 0.5 s.
    startOn(tweens, waiting, 3, 5.0f);
    startOn(tweens, forever, 3, 0, kLoopForever);
    tweens.update(0.5f, 0.5f);
    EXPECT_EQ(tweens.stop(3, true), 3);
    EXPECT_FLOAT_EQ(playing.value, 10);
    EXPECT_EQ(playing.completes, 1);
    // Completing a tween that never began still runs its start callback, so start and completion
    // stay paired.
    EXPECT_EQ(waiting.starts, 1);
    EXPECT_EQ(waiting.completes, 1);
    EXPECT_FLOAT_EQ(waiting.value, 10);
    // An endless tween has no last loop, yet completing it lands on the end value and reports
    // completion once.
    EXPECT_FLOAT_EQ(forever.value, 10);
    EXPECT_EQ(forever.completes, 1);
    EXPECT_EQ(tweens.activeCount(), 0);
}

TEST(TweenKill, StaleIdsNameNothing) {
    TweenSystem tweens;
    Probe a, b;
    const TweenId first = startOn(tweens, a, 0);
    tweens.kill(first);
    EXPECT_FALSE(tweens.isActive(first));
    const TweenId second = startOn(tweens, b, 0);  // likely reuses the slot
    EXPECT_TRUE(tweens.isActive(second));
    tweens.kill(first, true);  // stale: must not touch the new tween
    EXPECT_TRUE(tweens.isActive(second));
    EXPECT_EQ(b.completes, 0);
    // A default-made id names no tween.
    EXPECT_FALSE(tweens.isActive(TweenId{}));
}

TEST(TweenAlive, DestroyedObjectEndsTheTweenSilently) {
    TweenSystem tweens;
    bool alive = true;
    Probe p;
    TweenDef def;
    def.alive = [&] { return alive; };
    def.onComplete = [&] { ++p.completes; };
    const TweenId id = tweens.tweenFloat([] { return 0.0f; },
                                         [&](float v) {
                                             p.value = v;
                                             ++p.writes;
                                         },
                                         1, def);
    tweens.update(0.1f, 0.1f);
    // From here the next update must end the tween before its setter runs, which keeps the write
    // count at 1.
    alive = false;
    tweens.update(0.1f, 0.1f);
    // The tween has already ended, so even a completing kill must not run its callback.
    tweens.kill(id, true);
    EXPECT_EQ(p.writes, 1);
    EXPECT_EQ(p.completes, 0);
    EXPECT_FALSE(tweens.isActive(id));
}

TEST(TweenCallbacks, CompletionMayStopOthersAndStartNewTweens) {
    TweenSystem tweens;
    Probe victim, follower;
    int followerStartUpdate = -1;
    // Doubles as the loop counter below; callbacks capture it by reference and so can record the
    // pass they ran in.
    int update = 0;
    startOn(tweens, victim, 9);
    TweenDef def;
    def.duration = 0.2f;
    def.onComplete = [&] {
        // Runs in the middle of update 2, when 0.2 s have passed, so the victim stays at 2 of 10.
        tweens.stop(9);
        TweenDef next;
        next.duration = 0.1f;
        next.onStart = [&] { followerStartUpdate = update; };
        next.onComplete = [&] { ++follower.completes; };
        tweens.tweenFloat([] { return 0.0f; }, [&](float v) { follower.value = v; }, 1, next);
    };
    tweens.tweenFloat([] { return 0.0f; }, [](float) {}, 1, def);
    for (update = 1; update <= 6; ++update)
        tweens.update(0.1f, 0.1f);
    EXPECT_EQ(victim.completes, 0);
    EXPECT_NEAR(victim.value, 2, 1e-4f);
    EXPECT_EQ(followerStartUpdate, 3);  // created on update 2, first update on the next one
    // The follower lasts 0.1 s, so the single step of update 3 both starts and finishes it.
    EXPECT_EQ(follower.completes, 1);
    EXPECT_EQ(tweens.activeCount(), 0);
}

TEST(TweenCallbacks, ClearFromInsideACallbackEndsEverything) {
    TweenSystem tweens;
    Probe a, b;
    startOn(tweens, a, 0);
    TweenDef def;
    // A zero duration makes this tween complete in the first update, with one neighbour created
    // before it and one after, so the clear happens while the system is updating.
    def.duration = 0;
    def.onComplete = [&] { tweens.clear(); };
    tweens.tweenFloat([] { return 0.0f; }, [](float) {}, 1, def);
    startOn(tweens, b, 0);
    tweens.update(0.1f, 0.1f);
    tweens.update(0.1f, 0.1f);
    EXPECT_EQ(tweens.activeCount(), 0);
    // The test leaves open whether b gets a write in the pass that clears; a second write would
    // mean that it outlived the clear.
    EXPECT_LE(b.writes, 1);
    EXPECT_EQ(a.completes + b.completes, 0);
}

}  // namespace
}  // namespace sky::tween

// Timed sequences and delayed calls: when they resume under each time scale, and when they
// end.
#include <gtest/gtest.h>

#include "app/engine/engine.h"
#include "app/engine/scheduler.h"

namespace sky::test {
namespace {

// A set of coroutines that append to steps when they resume, so a test can read off what ran and
// in which order. They use the component after each wait, so it must outlive them.
class Seq : public Component {
    SKY_COMPONENT(Seq)
public:
    std::vector<std::string> steps;
    Sequence gameWait(double s) {
        steps.push_back("begin");
        co_await waitSeconds(s);
        steps.push_back("game");
    }
    Sequence realWait(double s) {
        co_await waitRealSeconds(s);
        steps.push_back("real");
    }
    Sequence frames() {
        for (int i = 0; i < 3; ++i) {
            co_await nextFrame();
            steps.push_back("f" + std::to_string(i));
        }
    }
    Sequence inner() {
        co_await waitSeconds(0.1);
        steps.push_back("inner");
    }
    Sequence outer() {
        co_await inner();
        steps.push_back("outer");
    }
    // The pointer is read again at each test of the condition, so the flag must live until the
    // wait ends.
    Sequence until(const bool* flag) {
        co_await waitUntil([flag] { return *flag; });
        steps.push_back("until");
    }
    Sequence physics() {
        co_await nextPhysicsStep();
        steps.push_back("step");
    }
    // Has no end of its own, so any drop in the count of active sequences comes from a stop.
    Sequence forever() {
        for (;;) co_await waitSeconds(0.1);
    }
};

struct Fixture {
    World w;
    Seq* seq = &w.createObject("S").addComponent<Seq>();
    // Returns the number of the frame after which the given step is the latest one, counted from
    // 1, or -1 if that does not happen within max frames. A step followed by another in the same
    // frame is missed.
    int framesUntil(const std::string& step, double dt, int max = 2000) {
        for (int i = 1; i <= max; ++i) {
            w.frame(dt);
            if (!seq->steps.empty() && seq->steps.back() == step) return i;
        }
        return -1;
    }
};

TEST(Sequence, RunsAtOnceToItsFirstWait) {
    Fixture f;
    f.seq->startSequence(f.seq->gameWait(1));
    EXPECT_EQ(f.seq->steps, std::vector<std::string>{"begin"});
}

struct ScaleCase {
    double scale;
    int gameFrames;  // frames of 0.02 s until a 1 s game-time wait ends (-1: never in 2000)
    int realFrames;  // same for a 1 s real-time wait
};

TEST(Sequence, GameAndRealWaitsUnderTimeScales) {
    // A 1 s wait takes 1 / 0.02 = 50 frames, and 25 at scale 2, where each frame adds 0.04 s of
    // game time. At 1e-7 even 2000 frames add only 0.000004 s. Real waits take 50 throughout.
    const ScaleCase cases[] = {
        {0, -1, 50}, {1e-7, -1, 50}, {1, 50, 50}, {2, 25, 50},
    };
    for (const auto& c : cases) {
        // Each wait gets its own world, since counting the frames of one would also advance the
        // other.
        Fixture g, r;
        g.w.setTimeScale(c.scale);
        r.w.setTimeScale(c.scale);
        g.seq->startSequence(g.seq->gameWait(1));
        r.seq->startSequence(r.seq->realWait(1));
        EXPECT_EQ(g.framesUntil("game", 0.02), c.gameFrames) << "scale " << c.scale;
        EXPECT_EQ(r.framesUntil("real", 0.02), c.realFrames) << "scale " << c.scale;
    }
}

TEST(Sequence, ZeroWaitAndNextFrameResumeOnTheFollowingFrames) {
    Fixture f;
    f.seq->startSequence(f.seq->gameWait(0));
    // A wait of zero seconds still suspends: it resumes on the next frame, not within
    // startSequence.
    EXPECT_EQ(f.framesUntil("game", 0.02), 1);
    Fixture g;
    g.seq->startSequence(g.seq->frames());
    g.w.frame(0.02);
    g.w.frame(0.02);
    EXPECT_EQ(g.seq->steps, (std::vector<std::string>{"f0", "f1"}));
}

TEST(Sequence, NestedSequenceResumesItsParent) {
    Fixture f;
    f.seq->startSequence(f.seq->outer());
    // The inner wait of 0.1 s takes five frames of 0.02 s, and the outer sequence goes on in that
    // same frame without a further delay.
    EXPECT_EQ(f.framesUntil("outer", 0.02), 5);
    EXPECT_EQ(f.seq->steps, (std::vector<std::string>{"inner", "outer"}));
}

TEST(Sequence, WaitUntilIsTestedEachFrame) {
    Fixture f;
    bool flag = false;
    f.seq->startSequence(f.seq->until(&flag));
    f.w.frame(0.02);
    EXPECT_TRUE(f.seq->steps.empty());
    flag = true;
    f.w.frame(0.02);
    EXPECT_EQ(f.seq->steps.back(), "until");
}

TEST(Sequence, PhysicsStepWaitResumesAfterAStep) {
    Fixture f;
    f.seq->startSequence(f.seq->physics());
    // One frame of 0.01 s is too short for a physics step; the second brings enough time for one.
    f.w.frame(0.01);  // no step yet
    EXPECT_TRUE(f.seq->steps.empty());
    f.w.frame(0.01);
    EXPECT_EQ(f.seq->steps.back(), "step");
}

TEST(Sequence, EndsWhenObjectDeactivatedButNotWhenComponentDisabled) {
    Fixture f;
    f.seq->startSequence(f.seq->forever());
    // Disabling the component leaves its sequence running. Only switching the object off ends it,
    // and that takes effect at once, without a frame.
    f.seq->setEnabled(false);
    EXPECT_EQ(f.w.scheduler().activeSequences(), 1u);
    f.seq->object().setActive(false);
    EXPECT_EQ(f.w.scheduler().activeSequences(), 0u);
}

TEST(Sequence, StopOneOrAll) {
    Fixture f;
    SequenceId a = f.seq->startSequence(f.seq->forever());
    f.seq->startSequence(f.seq->forever());
    f.seq->stopSequence(a);
    EXPECT_EQ(f.w.scheduler().activeSequences(), 1u);
    f.seq->stopAllSequences();
    EXPECT_EQ(f.w.scheduler().activeSequences(), 0u);
}

TEST(Sequence, EndsWhenObjectDestroyed) {
    Fixture f;
    f.seq->startSequence(f.seq->forever());
    // No frame runs before the check: sequences end at the request, although the object itself
    // stays until the end of a frame.
    f.w.destroy(f.seq->object());
    EXPECT_EQ(f.w.scheduler().activeSequences(), 0u);
}

TEST(DelayedCall, GameAndRealTimeAndCancel) {
    World w;
    w.setTimeScale(0);
    auto& c = w.createObject("C").addComponent<Seq>();
    int game = 0, real = 0, cancelled = 0;
    c.invokeAfter(0.1f, [&] { ++game; });
    c.invokeAfterReal(0.1f, [&] { ++real; });
    CallId id = c.invokeAfterReal(0.1f, [&] { ++cancelled; });
    c.cancelInvoke(id);
    // Ten frames are 0.2 s of real time, past the delay of 0.1 s, but at scale 0 game time stands
    // still. The game-time call stays pending and runs once the scale is back at 1.
    for (int i = 0; i < 10; ++i) w.frame(0.02);
    EXPECT_EQ(game, 0);
    EXPECT_EQ(real, 1);
    EXPECT_EQ(cancelled, 0);
    w.setTimeScale(1);
    for (int i = 0; i < 10; ++i) w.frame(0.02);
    EXPECT_EQ(game, 1);
}

TEST(DelayedCall, SkippedWhenOwnerDestroyed) {
    World w;
    auto& c = w.createObject("C").addComponent<Seq>();
    int calls = 0;
    c.invokeAfterReal(0.05f, [&] { ++calls; });
    // The owner goes before the 0.05 s are over, so the call must be dropped and not run late,
    // although the frames below cover 0.2 s.
    w.destroy(c.object());
    for (int i = 0; i < 10; ++i) w.frame(0.02);
    EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace sky::test

// The clumsy player's hands and eyes: a key goes down for at least the shortest tap however
// short the press asked for, a press on a held key keeps it down longer, every press is a key
// event the input module reads as a player's key; the eyes hand on only what is at least a
// reaction time old; numbers are read off the texts the HUD shows.
#include <gtest/gtest.h>

#include "app/input/input.h"
#include "app/runtime/harness.h"
#include "core/key_taps.h"
#include "core/screen_view.h"
#include "tests/e2e/skyport_game.h"

namespace sky::test {
namespace {

struct Hands {
    Harness h{skyportGame()};
    bot::KeyTaps keys;
    World& w() { return h.world(); }
    double now() { return w().time().realTime; }
    bool held(Key k) { return w().service<input::InputState>()->keyHeld(k); }
    // Frames until `seconds` of real time have passed, the hands let go as they run.
    void run(double seconds) {
        const double until = now() + seconds;
        while (now() < until) {
            keys.update(w(), now());
            h.step();
        }
    }
};

TEST(ClumsyHands, AKeyIsDownForAtLeastTheShortestTap) {
    Hands m;
    ASSERT_TRUE(m.h.boot(1));
    m.keys.press(m.w(), Key::L, m.now(), 0.01);
    m.run(0.05);
    EXPECT_TRUE(m.held(Key::L)) << "a press asked for 10 ms let go before the shortest tap";
    EXPECT_TRUE(m.keys.held(Key::L));
    m.run(0.09);
    EXPECT_FALSE(m.held(Key::L)) << "the key stayed down past the shortest tap";

    // Pressed again while down, the key stays down until the later release.
    m.keys.press(m.w(), Key::J, m.now(), 0.15);
    m.run(0.1);
    m.keys.press(m.w(), Key::J, m.now(), 0.2);
    m.run(0.15);
    EXPECT_TRUE(m.held(Key::J));
    m.run(0.1);
    EXPECT_FALSE(m.held(Key::J));

    m.keys.press(m.w(), Key::K, m.now(), 5);
    m.run(0.2);
    m.keys.releaseAll(m.w());
    m.h.step(2);
    EXPECT_FALSE(m.held(Key::K));
}

TEST(ClumsyEyes, TheHandsGetOnlyWhatIsAReactionTimeOld) {
    bot::ReactionDelay<int> eyes(0.25);
    EXPECT_EQ(eyes.recalled(0.0), nullptr);
    for (int i = 0; i <= 8; ++i) eyes.see(i * 0.125, i);  // a look every 125 ms, 0 .. 1 s
    EXPECT_EQ(eyes.recalled(0.125), nullptr) << "nothing was 250 ms old yet";
    ASSERT_NE(eyes.recalled(0.375), nullptr);
    EXPECT_EQ(*eyes.recalled(0.375), 1);
    ASSERT_NE(eyes.recalled(1.0), nullptr);
    EXPECT_EQ(*eyes.recalled(1.0), 6) << "the hands got a newer look than 250 ms";
    EXPECT_EQ(*eyes.recalled(1.0), 6) << "a second look at the same moment changed what is recalled";
}

TEST(ClumsyEyes, NumbersAreReadOffTheShownTexts) {
    struct Case {
        const char* text;
        std::optional<float> number;
    };
    for (const Case& c : {Case{"640 m", 640.f}, Case{"RING 2/5", 2.f}, Case{"-12", -12.f}, Case{"LAND", std::nullopt},
                          Case{"", std::nullopt}, Case{"- 3", 3.f}}) {
        EXPECT_EQ(bot::numberIn(c.text), c.number) << c.text;
    }
}

}  // namespace
}  // namespace sky::test

/*
 * Checks the countdown's text, its red warning and the level failure at zero, by stepping a small
 * world and sampling what the label shows. One scene helper builds the label with its text,
 * animation and timer; the table cases sample it once a second, and separate tests cover
 * completion, pausing, switching off and the time scale. The last tests call the number formatting
 * functions directly, with no world.
 */
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/packages/animator.h"
#include "app/ui/ui.h"
#include "flight/level_countdown.h"
#include "tests/flight/zone_fixture.h"

using sky::test::ZoneWorld;

namespace {

// The timer text with its attention animation (off until the warning), and the timer.
struct TimerScene {
    // The timer's fields are set while the label is detached, so its first frame already sees the
    // test's values.
    TimerScene(float start, bool mmss, bool stop) {
        sky::SceneObject& label = w.world.createDetached("Timer Text");
        text = &label.addComponent<sky::ui::Text>();
        attention = &label.addComponent<sky::Animator>();
        attention->setEnabled(false);
        timer = &label.addComponent<LevelCountdown>();
        timer->timerText = text;
        timer->secondsLeft = start;
        timer->minutesAndSeconds = mmss;
        timer->stopped = stop;
        w.world.attach(label);
        holder = &label;
    }
    // Only pure red counts; a colour merely close to it fails the comparison.
    bool red() const { return text->color.r == 1 && text->color.g == 0 && text->color.b == 0; }

    ZoneWorld w;
    sky::SceneObject* holder = nullptr;
    sky::ui::Text* text = nullptr;
    sky::Animator* attention = nullptr;
    LevelCountdown* timer = nullptr;
};

// What one sample must find: the text, the two signs of the warning and whether the level has
// failed.
struct Shown {
    std::string text;
    bool red, animating, failed;
};

struct CountdownCase {
    float start;
    bool mmss, stop;
    std::vector<Shown> perSecond;  // half a second in, then after each tick
};

// GoogleTest finds this overload through the argument's namespace, so it has to stay beside
// CountdownCase; it names the case in failure messages.
void PrintTo(const CountdownCase& c, std::ostream* os) {
    *os << "start " << c.start << (c.mmss ? " mm:ss" : " plain") << (c.stop ? " stopped" : "");
}

class Countdown : public ::testing::TestWithParam<CountdownCase> {};

TEST_P(Countdown, ShowsWarnsAndFails) {
    const CountdownCase c = GetParam();
    TimerScene s(c.start, c.mmss, c.stop);
    // Half a second of offset puts every sample midway between two ticks, so a frame more or less
    // cannot change the result. A start of 31 is sampled at 0.5, 1.5 and 2.5 s and has 31, 30 and
    // 29 left.
    s.w.seconds(0.5);
    for (std::size_t i = 0; i < c.perSecond.size(); ++i) {
        const Shown& want = c.perSecond[i];
        EXPECT_EQ(s.text->text, want.text) << "second " << i;
        EXPECT_EQ(s.red(), want.red) << "second " << i;
        EXPECT_EQ(s.attention->enabled(), want.animating) << "second " << i;
        EXPECT_EQ(s.w.failed(), want.failed) << "second " << i;
        s.w.seconds(1);
    }
}

// The first sample shows the plain start value even in minutes format, so 76 reads "76" and then
// "01:15". The warning is absent at 30 and present at 29, and it comes with a tick, not at the
// start: a count of 20 is still unmarked in its first sample. A start of 0 likewise fails only at
// the first tick.
INSTANTIATE_TEST_SUITE_P(
    Table, Countdown,
    ::testing::Values(
        CountdownCase{31, true, false,
                      {{"31", false, false, false},
                       {"00:30", false, false, false},
                       {"00:29", true, true, false}}},
        CountdownCase{76, true, false, {{"76", false, false, false}, {"01:15", false, false, false}}},
        CountdownCase{90, false, false, {{"90", false, false, false}, {"89", false, false, false}}},
        // Expiry fails the level at the tick that reaches 0; the text stays there.
        CountdownCase{1, true, false,
                      {{"1", false, false, false},
                       {"00:00", true, true, true},
                       {"00:00", true, true, true}}},
        CountdownCase{1, false, false,
                      {{"1", false, false, false}, {"0", true, true, true}, {"0", true, true, true}}},
        // Stopped in the editor: the text keeps its value, the warning and the fail still come.
        CountdownCase{20, true, true,
                      {{"20", false, false, false},
                       {"20", true, true, false},
                       {"20", true, true, false}}},
        CountdownCase{0, false, true, {{"0", false, false, false}, {"0", true, true, true}}}));

// Completing the level does not halt the count: it still runs from 2 down to 00:00 and stops
// there, but the fail dialog stays hidden.
TEST(LevelCountdown, ExpiryAfterACompletedLevelIsIgnored) {
    TimerScene s(2, true, false);
    s.w.seconds(0.5);
    s.w.level->completeLevel();
    ASSERT_TRUE(s.w.completeDialog->activeSelf());
    s.w.seconds(3);
    EXPECT_TRUE(s.timer->stopped);
    EXPECT_EQ(s.text->text, "00:00");
    EXPECT_FALSE(s.w.failed());
}

// Ticks at 1 and 2 s leave 8. The five inactive seconds take nothing off, and the one tick in the
// 1.5 s after reactivation gives 7.
TEST(LevelCountdown, DeactivatingPausesTheCountAndReactivatingCarriesOn) {
    TimerScene s(10, false, false);
    s.w.seconds(2.5);
    ASSERT_EQ(s.text->text, "8");
    s.holder->setActive(false);
    s.w.seconds(5);
    s.holder->setActive(true);
    s.w.seconds(0.5);
    EXPECT_EQ(s.text->text, "8") << "the first-frame text is not shown again";
    s.w.seconds(1);
    EXPECT_EQ(s.text->text, "7");
    EXPECT_FLOAT_EQ(s.timer->secondsLeft, 7.f);
}

// If switching on started a second count beside the first, three seconds would take off six and
// leave 4 instead of 7.
TEST(LevelCountdown, SwitchingTheComponentOffAndOnKeepsOneCountdown) {
    TimerScene s(10, false, false);
    s.w.seconds(0.5);
    s.timer->setEnabled(false);
    s.timer->setEnabled(true);
    s.w.seconds(3);
    EXPECT_FLOAT_EQ(s.timer->secondsLeft, 7.f);
}

TEST(LevelCountdown, FollowsTheTimeScale) {
    TimerScene s(10, false, false);
    s.w.seconds(0.5);
    s.w.world.setTimeScale(2);
    s.w.seconds(1.5);  // 3 game seconds
    EXPECT_FLOAT_EQ(s.timer->secondsLeft, 7.f);
    // The half second at normal speed and 1.5 s at double speed make 3.5 game seconds, hence three
    // ticks. At this scale two more seconds add only 0.0000002, far short of a fourth.
    s.w.world.setTimeScale(1e-7);
    s.w.seconds(2);
    EXPECT_FLOAT_EQ(s.timer->secondsLeft, 7.f) << "paused";
}

struct FormatCase {
    float minutes, seconds;
    std::string text;
};

class MinutesSeconds : public ::testing::TestWithParam<FormatCase> {};

TEST_P(MinutesSeconds, TwoDigitsEach) {
    const FormatCase c = GetParam();
    EXPECT_EQ(LevelCountdown::minutesSeconds(c.minutes, c.seconds), c.text);
}

// Two digits is a minimum width: 100 minutes keep all three, and a minus sign goes in front of the
// padded digits, so -1 gives "-01".
INSTANTIATE_TEST_SUITE_P(Table, MinutesSeconds,
                         ::testing::Values(FormatCase{1, 15, "01:15"}, FormatCase{0, 0, "00:00"},
                                           FormatCase{100, 5, "100:05"},
                                           FormatCase{-1, -1, "-01:-01"}));

TEST(LevelCountdown, PlainNumbersAsTheDefaultFormattingWritesThem) {
    EXPECT_EQ(LevelCountdown::plainNumber(90), "90");
    EXPECT_EQ(LevelCountdown::plainNumber(7.5f), "7.5");
    // Negative zero must lose its sign; printf-style formatting would write "-0".
    EXPECT_EQ(LevelCountdown::plainNumber(-0.f), "0");
}

}  // namespace

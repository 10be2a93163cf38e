// The daily bonus against an injected local clock, and the countdown text.
#include "app/packages/animator.h"
#include "menu_fixture.h"
#include "app/packages/analytics/local_notifications.h"
#include "menus/daily_bonus_panel.h"
#include "menus/daily_notification.h"
#include "menus/local_clock.h"

using sky::LocalDateTime;

TEST(claimBonus, FormattedTime) {
    struct Case {
        int seconds;
        const char* text;
    };
    const Case cases[] = {
        {86400, "24 H "},
        {3600, "60 M "},
        {60, "60 Sec."},
        {3661, "1 H 1 M 1 Sec."},
        {59, "59 Sec."},
        {86400 + 3600 + 60 + 1, "1 DAYS 2 H "},
        {86399, "23 H 59 M 59 Sec."},
        {2 * 86400 + 1, "2 DAYS "},
        {1, "1 Sec."},
        {0, ""},
        {-5, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DailyBonusPanel::formatRemaining(c.seconds), c.text) << c.seconds;
    }
}

TEST(claimBonus, MomentsCountSecondsFromYearOne) {
    EXPECT_EQ(sky::toMoment({1, 1, 1, 0, 0, 0}), 0);
    EXPECT_EQ(sky::toMoment({1, 1, 2, 0, 0, 1}), 86401);
    // 2025-03-01 00:00:00 is 739310 days after 0001-01-01: 638763840000000000 ticks of 100 ns.
    EXPECT_EQ(sky::toMoment({2025, 3, 1, 0, 0, 0}), 63876384000);
    LocalDateTime t{2024, 2, 29, 23, 59, 59};
    EXPECT_EQ(sky::fromMoment(sky::toMoment(t)), t);
    EXPECT_FALSE((LocalDateTime{2025, 2, 29, 0, 0, 0}.valid()));
    EXPECT_FALSE((LocalDateTime{0, 0, 0, 0, 0, 0}.valid()));
}

namespace {

struct BonusScene : MenuScene {
    sky::ManualClock clock{{2025, 3, 1, 0, 0, 0}};
    DailyBonusPanel* bonus = nullptr;
    sky::Animator* buttonAnimator = nullptr;

    BonusScene() { world.provide<sky::LocalClock>(&clock); }
    void build() {
        addWallet();
        addMenu();
        auto& holder = obj("DailyBonus");
        auto& button = obj("BonusButton", &holder);
        buttonAnimator = &button.addComponent<sky::Animator>();
        holder.setActive(false);  // fields first, then its creation
        bonus = &holder.addComponent<DailyBonusPanel>();
        bonus->bonusCoins = 250;
        bonus->countdownText = text("Countdown", &holder);
        bonus->buttonAnimation = &button;
        bonus->bonusAnimation = &obj("Reward", &holder);
        holder.setActive(true);
        start();
    }
    /// Moves the clock and the game on by one second.
    void tick() {
        clock.advance(1);
        frames(61);
    }
    int coins() const { return store->getInt("totalCoins_Earned"); }
};

}  // namespace

TEST(claimBonus, FirstStartSeedsTheLastClaimAndPaysAtOnce) {
    BonusScene s;
    s.build();
    EXPECT_EQ(s.store->getInt("IsDefaultDateTimeSet"), 1);
    EXPECT_EQ(s.store->getInt("LastOpened_Year"), 2025);
    EXPECT_EQ(s.store->getInt("LastOpened_Month"), 2);
    EXPECT_EQ(s.store->getInt("LastOpened_Day"), 27);
    EXPECT_EQ(s.store->getInt("LastOpened_Hours"), 22);
    EXPECT_EQ(s.store->getInt("LastOpened_Minutes"), 58);
    EXPECT_EQ(s.store->getInt("LastOpened_Seconds"), 59);
    EXPECT_EQ(s.store->getString("FirstTimeReward"), "Yes");
    s.tick();
    EXPECT_TRUE(s.buttonAnimator->enabled());  // due, so it animates
    EXPECT_EQ(s.bonus->countdownText->text, "");

    s.bonus->claimBonus();
    EXPECT_EQ(s.coins(), 500 + 250);
    EXPECT_EQ(s.store->getInt("ShowRemainingTime"), 1);
    EXPECT_EQ(s.store->getString("LastTime"), std::to_string(sky::toMoment({2025, 3, 1, 0, 0, 1})));
    EXPECT_EQ(s.menu->coinBalanceText->text, "750");
    EXPECT_TRUE(s.menu->dailyBonusAnimation->activeSelf());
    EXPECT_FALSE(s.bonus->bonusAnimation->activeSelf());
    s.tick();
    // A day after the claim (at 00:00:01), one second on.
    EXPECT_EQ(s.bonus->countdownText->text, "23 H 59 M 59 Sec.");
    EXPECT_FALSE(s.buttonAnimator->enabled());
}

TEST(claimBonus, APressPaysOnlyOnceAFullDayHasPassed) {
    BonusScene s;
    s.build();
    s.bonus->claimBonus();
    ASSERT_EQ(s.coins(), 750);
    s.clock.advance(23 * 3600 + 59 * 60);
    s.bonus->claimBonus();
    EXPECT_EQ(s.coins(), 750);
    s.clock.advance(60);
    s.bonus->claimBonus();
    EXPECT_EQ(s.coins(), 1000);
    s.bonus->claimBonus();  // and not twice
    EXPECT_EQ(s.coins(), 1000);
}

// Moving the clock to and fro must not farm the bonus: a clock set back before the last
// claim pays nothing, the countdown shows the whole wait, and it pays once the clock is a
// day past the last claim again. A jump forward pays one bonus.
TEST(claimBonus, AClockMovedBackPaysNothingUntilADayPastTheLastClaim) {
    BonusScene s;
    s.build();
    s.bonus->claimBonus();
    ASSERT_EQ(s.coins(), 750);
    s.clock.advance(-2 * 86400);
    s.bonus->claimBonus();
    EXPECT_EQ(s.coins(), 750);
    EXPECT_EQ(s.store->getInt("LastOpened_Day"), 1);  // the claim of 1 March stands
    s.store->setInt("ShowRemainingTime", 1);
    s.tick();
    // Two days back plus the day to wait, less the second ticked: just under three days,
    // which the countdown's format rounds up in hours.
    EXPECT_EQ(s.bonus->countdownText->text, "2 DAYS 24 H ");
    EXPECT_FALSE(s.buttonAnimator->enabled());
    s.clock.advance(2 * 86400);  // back to the right time: still less than a day after
    s.bonus->claimBonus();
    EXPECT_EQ(s.coins(), 750);
    s.clock.advance(86400);
    s.bonus->claimBonus();
    EXPECT_EQ(s.coins(), 1000);
    s.clock.advance(5 * 86400);  // forward five days: one bonus, not five
    s.bonus->claimBonus();
    s.bonus->claimBonus();
    EXPECT_EQ(s.coins(), 1250);
}

TEST(claimBonus, ALaterVisitCountsDownToADayAfterTheStoredClaim) {
    BonusScene s;
    s.store->setInt("IsDefaultDateTimeSet", 1);
    s.store->setInt("ShowRemainingTime", 1);
    s.store->setString("LastTime", std::to_string(sky::toMoment({2025, 2, 28, 12, 0, 0})));
    s.build();
    s.tick();
    EXPECT_EQ(s.bonus->countdownText->text, "11 H 59 M 59 Sec.");
    EXPECT_FALSE(s.buttonAnimator->enabled());
}

// A claim on a later visit (the stored claim two days old) counts down to the next claim at
// once, and the button stops bouncing, without reloading the menu.
TEST(claimBonus, AClaimOnALaterVisitShowsTheNextClaimsCountdown) {
    BonusScene s;
    s.store->setInt("IsDefaultDateTimeSet", 1);
    s.store->setInt("ShowRemainingTime", 1);
    const LocalDateTime before{2025, 2, 27, 9, 30, 0};
    s.store->setString("LastTime", std::to_string(sky::toMoment(before)));
    s.store->setInt("LastOpened_Year", before.year);
    s.store->setInt("LastOpened_Month", before.month);
    s.store->setInt("LastOpened_Day", before.day);
    s.store->setInt("LastOpened_Hours", before.hour);
    s.store->setInt("LastOpened_Minutes", before.minute);
    s.store->setInt("LastOpened_Seconds", before.second);
    s.build();
    s.tick();
    EXPECT_TRUE(s.buttonAnimator->enabled()) << "due";
    EXPECT_EQ(s.bonus->countdownText->text, "");
    const int coins = s.coins();
    s.bonus->claimBonus();
    EXPECT_EQ(s.coins(), coins + 250);
    s.tick();
    EXPECT_EQ(s.bonus->countdownText->text, "23 H 59 M 59 Sec.");
    EXPECT_FALSE(s.buttonAnimator->enabled());
    for (int i = 0; i < 3; ++i) s.tick();
    EXPECT_EQ(s.bonus->countdownText->text, "23 H 59 M 56 Sec.");
}

TEST(claimBonus, AStoredLastTimeThatDoesNotParseCountsAsAbsent) {
    for (const char* bad : {"yesterday", "12x", "99999999999999999999999", " 5"}) {
        BonusScene s;
        s.store->setInt("IsDefaultDateTimeSet", 1);
        s.store->setInt("ShowRemainingTime", 1);
        s.store->setString("LastTime", bad);
        sky::log::startCapture();
        s.build();
        EXPECT_TRUE(sky::log::capturedContains("is not a decimal 64-bit number")) << bad;
        sky::log::stopCapture();
        EXPECT_EQ(s.bonus->lastClaim, sky::toMoment({2025, 3, 2, 0, 0, 0})) << bad;
        EXPECT_EQ(s.store->getString("LastTime"), bad);  // kept as it was until the next claim
    }
}

TEST(claimBonus, ADamagedLastClaimCountsAsDue) {
    BonusScene s;
    s.store->setInt("IsDefaultDateTimeSet", 1);
    s.store->setInt("LastOpened_Month", 13);
    s.build();
    sky::log::startCapture();
    s.bonus->claimBonus();
    EXPECT_TRUE(sky::log::capturedContains("is not a valid date; the bonus counts as due"));
    sky::log::stopCapture();
    EXPECT_EQ(s.coins(), 750);
    EXPECT_EQ(s.store->getInt("LastOpened_Month"), 3);
}

TEST(DailyNotification, ReplacesThePendingReminderAndSurvivesAFailingService) {
    BonusScene s;
    sky::notify::LocalNotifications service;
    s.world.provide(&service);
    auto make = [&] {
        auto& o = s.obj("Reminder");
        o.setActive(false);
        auto& n = o.addComponent<DailyNotification>();
        n.delayHours = 20;
        n.message = "Your bonus is ready";
        o.setActive(true);
        s.frames(1);
    };
    make();
    make();
    ASSERT_EQ(service.pending().size(), 1u);
    auto n = service.pending()[0];
    EXPECT_EQ(n.id, 1234);
    EXPECT_EQ(n.title, "Skyport");
    EXPECT_EQ(n.text, "Your bonus is ready");
    EXPECT_DOUBLE_EQ(n.delaySeconds, 72000);
    EXPECT_EQ(n.largeIcon, "app_icon");
    EXPECT_EQ(n.intentData, "notification created at 2025-03-01 00:00:00");

    service.injectFailures(true);
    sky::log::startCapture();
    make();
    EXPECT_TRUE(sky::log::capturedContains("DailyNotification: scheduling failed"));
    sky::log::stopCapture();
    EXPECT_TRUE(service.pending().empty());  // the old one was cancelled first
}

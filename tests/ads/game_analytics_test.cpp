/*
 * Checks how GameAnalytics turns calls into named events and log lines, and how app launches
 * depend on consent. Its functions are static and use the event sink and settings store last
 * passed to connect, so a test either connects in-memory ones through Connected or passes null.
 * Events are also written to the log, which lets the last test check a call that has no sink.
 */
#include "ads/game_analytics.h"

#include <gtest/gtest.h>

#include <functional>

#include "app/engine/log.h"
#include "app/packages/analytics/analytics.h"
#include "app/store/store.h"

namespace {

// The destructor must disconnect because connect is given raw pointers. Its body runs before the
// two members are freed, so GameAnalytics is not left pointing at dead objects. last() needs at
// least one recorded event, since back() on an empty list is undefined.
struct Connected {
    std::unique_ptr<sky::analytics::Analytics> events = sky::analytics::Analytics::inMemory();
    std::unique_ptr<sky::SettingsStore> store = sky::SettingsStore::openInMemory();
    Connected() {
        sky::log::setQuiet(true);
        GameAnalytics::connect(events.get(), store.get());
    }
    ~Connected() { GameAnalytics::connect(nullptr, nullptr); }
    std::string last() const { return events->events().back().name; }
};

}  // namespace

TEST(GameAnalytics, EventNamesOfLevelFive) {
    Connected c;
    struct Case {
        std::function<void()> send;
        const char* name;
    };
    // A level event's name is a prefix, the label and the level joined by underscores, with each
    // space turned into one underscore: "level Started" and "5" give
    // level_started_level_Started_5. Double spaces therefore give two underscores, colons are
    // kept, and the leading "world" of the longer overloads does not reach the name.
    const Case cases[] = {
        {[] { GameAnalytics::logLevelStarted("level Started", "5"); }, "level_started_level_Started_5"},
        {[] { GameAnalytics::logLevelCompleted("Level Completed", "5"); }, "level_completed_Level_Completed_5"},
        {[] { GameAnalytics::logLevelFailed("levelFailed", "5"); }, "level_failed_levelFailed_5"},
        {[] { GameAnalytics::logDesignEvent("Game Paused:Level5"); }, "Game_Paused:Level5"},
        {[] { GameAnalytics::logDesignEvent("User Rated from Gameplay"); }, "User_Rated_from_Gameplay"},
        {[] { GameAnalytics::logDesignEvent("play button clicked"); }, "play_button_clicked"},
        {[] { GameAnalytics::logDesignEvent("User Rated from Main Menu Button"); }, "User_Rated_from_Main_Menu_Button"},
        {[] { GameAnalytics::logDesignEvent("User Unlocked Level No: 6 from Rewarded Ad"); }, "User_Unlocked_Level_No:_6_from_Rewarded_Ad"},
        {[] { GameAnalytics::logDesignEvent("two  spaces"); }, "two__spaces"},
        {[] { GameAnalytics::logLevelStarted("world", "level Started", "5"); }, "level_started_level_Started_5"},
        {[] { GameAnalytics::logLevelFailed("world", "level failed", "12"); }, "level_failed_level_failed_12"},
    };
    for (const auto& k : cases) {
        // Checking the count first proves that the call added exactly one event, so last() cannot
        // match one left by the previous row.
        std::size_t before = c.events->events().size();
        k.send();
        ASSERT_EQ(c.events->events().size(), before + 1) << k.name;
        EXPECT_EQ(c.last(), k.name);
    }
}

TEST(GameAnalytics, DiagnosticLines) {
    Connected c;
    sky::log::startCapture();
    GameAnalytics::logLevelStarted("level Started", "5");
    GameAnalytics::logLevelFailed("w", "levelFailed", "3");
    EXPECT_TRUE(sky::log::capturedContains("Analytics: level_started_level_Started_5"));
    EXPECT_TRUE(sky::log::capturedContains("Analytics: logLevelStarted:level Started:5"));
    // This line keeps the first argument, w, which the event name checked next leaves out.
    EXPECT_TRUE(sky::log::capturedContains("Analytics: logLevelFailed:w:levelFailed:3"));
    EXPECT_TRUE(sky::log::capturedContains("Analytics: level_failed_levelFailed_3"));
    sky::log::stopCapture();
}

TEST(GameAnalytics, AppLaunchNeedsConsentLevelTwo) {
    Connected c;
    sky::log::startCapture();
    // Nothing is stored yet, and a missing ConsentValue reads as 0, short of the 2 that appLaunch
    // needs.
    EXPECT_EQ(GameAnalytics::readConsentLevel(), 0);
    GameAnalytics::appLaunch("launch", "10:00");
    EXPECT_TRUE(c.events->events().empty());
    EXPECT_TRUE(sky::log::capturedContains("Analytics: Cant LogEvent: Consent is Not Given..."));
    sky::log::stopCapture();

    c.store->setInt("ConsentValue", 2);
    GameAnalytics::appLaunch("launch", "10:00");
    ASSERT_EQ(c.events->events().size(), 1u);
    auto e = c.events->events()[0];
    EXPECT_EQ(e.name, "AppLaunchTime");
    EXPECT_EQ(e.parameter->name, "launch");
    EXPECT_EQ(std::get<std::string>(e.parameter->value), "10:00");
    // Level 2, once read, stays for the run.
    c.store->setInt("ConsentValue", 0);
    EXPECT_EQ(GameAnalytics::readConsentLevel(), 2);
}

TEST(GameAnalytics, CurrencyAndItemEvents) {
    Connected c;
    GameAnalytics::spentVirtualCurrency("coins", 300);
    GameAnalytics::earnedVirtualCurrency("coins", 200);
    GameAnalytics::upgradeItem("plane", "level 2");
    auto events = c.events->events();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].name, "spend_virtual_currency");
    // std::get throws if the value is held as another type, so this also fixes amounts as 64-bit
    // integers.
    EXPECT_EQ(std::get<std::int64_t>(events[0].parameter->value), 300);
    EXPECT_EQ(events[1].name, "earn_virtual_currency");
    EXPECT_EQ(events[2].name, "item_updrade");
    EXPECT_EQ(events[2].parameter->name, "plane");
}

TEST(GameAnalytics, UnconnectedEventsOnlyReachTheLog) {
    GameAnalytics::connect(nullptr, nullptr);
    sky::log::setQuiet(true);
    sky::log::startCapture();
    GameAnalytics::logDesignEvent("play button clicked");
    EXPECT_TRUE(sky::log::capturedContains("Analytics: play_button_clicked"));
    // Without a store the level is 0. When the level 2 test has run earlier in the same process,
    // this also needs connect to drop the remembered level.
    EXPECT_EQ(GameAnalytics::readConsentLevel(), 0);
    sky::log::stopCapture();
}

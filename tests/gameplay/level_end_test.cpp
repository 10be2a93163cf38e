// Level endings: unlocking, paying the level's coins once, the first ending winning, the
// rate prompt, the coin count-up, the end-of-level advert, and where Next, Restart and Home go.
#include "core/developer_mode.h"
#include <climits>

#include <gtest/gtest.h>

#include "app/audio/components.h"
#include "tests/gameplay/gameplay_fixture.h"

namespace {

int balance() {
    return CoinWallet::instance->storedBalance();
}

struct UnlockCase {
    int level;
    int unlockBefore;  // -1: absent
    int unlockAfter;
};

class UnlockTable : public GameplayFixture, public ::testing::WithParamInterface<UnlockCase> {};

// Completing a level raises the stored unlock only when that level is the highest one open: {4, 4,
// 5} moves from 4 to 5, while {2, 5, 5} replays an old level and stays at 5.
TEST_P(UnlockTable, CompletionRaisesUnlockOnlyFromTheHighestLevel) {
    const UnlockCase& c = GetParam();
    if (c.unlockBefore != -1)
        store->setInt("unlockLevel", c.unlockBefore);
    store->setInt("totalCoins_Earned", 1000);
    startLevel(c.level);
    gsh().completeLevel();
    EXPECT_EQ(storedInt("unlockLevel"), c.unlockAfter);
    // The controller's own field rises with the store when the highest level was completed;
    // otherwise it keeps the earlier value, with 1 as the lowest.
    EXPECT_EQ(gsh().unlockedLevel,
              c.unlockBefore == c.level ? c.unlockAfter : std::max(c.unlockBefore, 1));
    // Rewards are indexed from 0, so level 4 pays entry 3: 1000 + 200 = 1200.
    EXPECT_EQ(balance(), 1000 + rewards[static_cast<std::size_t>(c.level - 1)]);
    EXPECT_EQ(gsh().coinsEarned, rewards[static_cast<std::size_t>(c.level - 1)]);
}

INSTANTIATE_TEST_SUITE_P(Levels, UnlockTable,
                         ::testing::Values(UnlockCase{4, 4, 5}, UnlockCase{2, 5, 5},
                                           UnlockCase{12, 12, 13}, UnlockCase{5, 7, 7},
                                           UnlockCase{7, 7, 8}));

// A missing unlock key counts as 1, so finishing level 1 stores 2, and a missing coin key counts
// as 0, leaving a balance of 100.
TEST_F(GameplayFixture, EmptyStoreTreatsLevelOneAsHighestUnlocked) {
    startLevel(1);
    gsh().completeLevel();
    EXPECT_EQ(storedInt("unlockLevel"), 2);
    EXPECT_EQ(balance(), rewards[0]);
}

TEST_F(GameplayFixture, CompletionPaysOnceWhateverEndsTheLevelAfterwards) {
    store->setInt("totalCoins_Earned", 40);
    store->setInt("unlockLevel", 6);
    startLevel(6);
    sky::DeveloperMode developer{true};  // the test switches are developer tools
    world.provide(&developer);
    gsh().debugCompleteLevel = true;
    gsh().debugFailLevel = true;  // both switches in one frame: the first ending wins
    frames(1);
    // The level has already ended, so both calls must change nothing: the balance stays at 40 +
    // 300 = 340, the unlock at 7 and the event count at 1.
    gsh().completeLevel();
    gsh().failLevel();
    EXPECT_EQ(balance(), 40 + rewards[5]);
    EXPECT_EQ(storedInt("unlockLevel"), 7);
    EXPECT_TRUE(active("/LevelComplete"));
    EXPECT_FALSE(active("/LevelFail"));
    EXPECT_EQ(count("Level Completed:6"), 1);
    EXPECT_EQ(count("levelFailed:6"), 0);
    EXPECT_FALSE(active("/Levels/Level6"));
    for (int i = 1; i <= 11; ++i) {
        EXPECT_TRUE(sky::log::capturedContains("called" + std::to_string(i))) << i;
    }
}

// Level 3 is the one with the rate prompt, so a late completion that took effect would show up as
// a prompt or a raised flag as well as coins. The failure also has to bring double speed back to
// 1.
TEST_F(GameplayFixture, FailThenCompleteStaysFailedWithoutCoins) {
    store->setInt("totalCoins_Earned", 300);
    store->setInt("unlockLevel", 3);
    startLevel(3);
    world.setTimeScale(2);
    gsh().failLevel();
    EXPECT_DOUBLE_EQ(world.timeScale(), 1);
    gsh().completeLevel();
    EXPECT_EQ(balance(), 300);
    EXPECT_EQ(storedInt("unlockLevel"), 3);
    EXPECT_EQ(storedInt("rateDialoug_show", 0), 0);
    EXPECT_TRUE(active("/LevelFail"));
    EXPECT_FALSE(active("/LevelComplete"));
    EXPECT_FALSE(active("/Rate"));
    EXPECT_FALSE(active("/Levels/Level3"));
    EXPECT_EQ(count("levelFailed:3"), 1);
}

// The stored rateDialoug_show flag decides whether this is the first completion, not the unlock,
// which is already 9. The prompt holds back the completion dialog until it is dismissed; rating
// alone leaves it open.
TEST_F(GameplayFixture, RatePromptOnlyOnTheFirstCompletionOfLevelThree) {
    store->setInt("unlockLevel", 9);
    startLevel(3);
    gsh().completeLevel();
    EXPECT_TRUE(active("/Rate"));
    EXPECT_FALSE(active("/LevelComplete"));
    EXPECT_EQ(storedInt("rateDialoug_show"), 1);
    gsh().rateGame();
    EXPECT_TRUE(active("/Rate"));
    EXPECT_EQ(designEvents.back(), "User Rated from Gameplay");
    gsh().dismissRatePrompt();
    EXPECT_FALSE(active("/Rate"));
    EXPECT_TRUE(active("/LevelComplete"));

    startLevel(3);
    gsh().completeLevel();
    EXPECT_FALSE(active("/Rate"));
    EXPECT_TRUE(active("/LevelComplete"));
}

struct CountCase {
    int reward;
    std::vector<std::string> shown;
};

class CoinCountUp : public GameplayFixture, public ::testing::WithParamInterface<CountCase> {};

// The count-up runs in fifties and ends on the exact reward, which is what the wallet was paid.
TEST_P(CoinCountUp, CountsInFiftiesAndEndsOnTheRewardPaid) {
    rewards[0] = GetParam().reward;
    // SetUp filled the wallet earlier, so the changed list has to be handed over again before the
    // level starts.
    CoinWallet::instance->levelRewards = rewards;
    startLevel(1);
    const int before = balance();
    gsh().completeLevel();
    std::vector<std::string> seen;
    // The text is sampled before each frame and kept only when it changes, so a reward of 125
    // yields 0, 50, 100, 125. The initial 0 must be visible as soon as completeLevel returns.
    for (int i = 0; i < 20; ++i) {
        std::string now = text("/LevelComplete/Coins");
        if (seen.empty() || seen.back() != now)
            seen.push_back(now);
        frames(1);
    }
    EXPECT_EQ(seen, GetParam().shown);
    EXPECT_EQ(seen.back(), std::to_string(balance() - before)) << "shown == paid";
}

INSTANTIATE_TEST_SUITE_P(Rewards, CoinCountUp,
                         ::testing::Values(CountCase{125, {"0", "50", "100", "125"}}, CountCase{0, {"0"}},
                                           CountCase{150, {"0", "50", "100", "150"}},
                                           CountCase{140, {"0", "50", "100", "140"}},
                                           CountCase{49, {"0", "49"}}));

// Level 2 pays 125, more than the 10 coins left below the limit, so plain addition would overflow.
TEST_F(GameplayFixture, CoinBalanceSaturatesInsteadOfWrapping) {
    store->setInt("totalCoins_Earned", INT_MAX - 10);
    startLevel(2);
    gsh().completeLevel();
    EXPECT_EQ(balance(), INT_MAX);
}

// Two entries cover levels 1 and 2. Level 5 looks up index 4, finds none, and must leave the 70
// coins as they were.
TEST_F(GameplayFixture, MissingRewardEntryPaysNothingAndSaysSo) {
    CoinWallet::instance->levelRewards = {100, 100};
    store->setInt("totalCoins_Earned", 70);
    startLevel(5);
    gsh().completeLevel();
    EXPECT_EQ(balance(), 70);
    EXPECT_TRUE(sky::log::capturedContains("totalRewardsPerLevel has no entry 4"));
}

TEST_F(GameplayFixture, EndOfLevelAdvertHalfASecondLaterAndOnlyOnce) {
    startLevel(2);
    gsh().completeLevel();
    // Counted after completion, so adverts requested earlier do not matter. The first run stops at
    // 0.45 s, before the half second is up, and the second reaches 0.55 s.
    int before = count("ShowInterstitialAd");
    run(0.45);
    EXPECT_EQ(count("ShowInterstitialAd"), before);
    run(0.1);
    EXPECT_EQ(count("ShowInterstitialAd"), before + 1);
    EXPECT_TRUE(sky::log::capturedContains(
        "Interstitial Call Sent Now Show Ad = Gameplay(Fail/Complete) Interstitial"));
    gsh().showResultAdvert();
    EXPECT_EQ(count("ShowInterstitialAd"), before + 1);
}

// The advert waits on scaled time. Of its 0.5 s, 0.4 s pass before the near-pause begins; then the
// clock almost stops, and the rest of the three real seconds adds next to nothing. After resuming,
// the remaining 0.1 s fits within the 0.2 s run.
TEST_F(GameplayFixture, AdvertStepStallsOnceTheNearPauseSetsIn) {
    startLevel(2);
    gsh().pauseGame();  // near-pause due 0.5 s from now
    run(0.1);
    gsh().completeLevel();  // its advert step is due 0.6 s after the pause
    int before = count("ShowInterstitialAd");
    run(3);
    EXPECT_DOUBLE_EQ(world.timeScale(), GameplayController::kNearPauseTimeScale);
    EXPECT_EQ(count("ShowInterstitialAd"), before);
    gsh().resumeGame();
    run(0.2);
    EXPECT_EQ(count("ShowInterstitialAd"), before + 1);
}

// The listener pointer is held across four scene loads, which works because SetUp creates the
// sound manager once and it outlives them. Next after level 11 leads to level 12 and stays silent;
// Next after level 12 reaches the menu, where the sound returns.
TEST_F(GameplayFixture, LevelEndSilencesTheListenerUntilNextLeadsToTheMenu) {
    auto* listener = world.findByPath("/SoundManager")->component<sky::AudioListener>();
    store->setInt("unlockLevel", 12);
    startLevel(11);
    gsh().completeLevel();
    EXPECT_FALSE(listener->enabled());
    gsh().nextLevel();
    frames(1);
    EXPECT_FALSE(listener->enabled());
    gsh().completeLevel();
    gsh().restartLevel();
    frames(1);
    EXPECT_FALSE(listener->enabled());
    gsh().completeLevel();
    gsh().nextLevel();
    frames(1);
    EXPECT_TRUE(listener->enabled());
}

struct ExitCase {
    const char* name;
    int level;
    enum Button { Next, Restart, Home } button;
    int scene;
    int selectedAfter;
    const char* comingFromGp;
    int chartBoast;
};

class ExitTable : public GameplayFixture, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(ExitTable, ButtonsLoadTheRightSceneAndWriteTheRightKeys) {
    const ExitCase& c = GetParam();
    startLevel(c.level);
    gsh().completeLevel();
    run(0.6);  // the advert step writes ChartBoastPart = 1
    int loads = world.sceneLoads();
    switch (c.button) {
        case ExitCase::Next:
            gsh().nextLevel();
            break;
        case ExitCase::Restart:
            gsh().restartLevel();
            break;
        case ExitCase::Home:
            gsh().returnToMenu();
            break;
    }
    // No frame runs between the button and these checks, so the load has to finish inside the
    // call.
    EXPECT_EQ(world.sceneLoads(), loads + 1);
    EXPECT_EQ(world.sceneIndex(), c.scene);
    EXPECT_DOUBLE_EQ(world.timeScale(), 1);
    EXPECT_EQ(storedInt("Selected_level"), c.selectedAfter);
    EXPECT_EQ(store->getString("Coming_From_GP"), c.comingFromGp);
    EXPECT_EQ(storedInt("ChartBoastPart"), c.chartBoast);
    EXPECT_EQ(world.findByPath("/MenuRoot") != nullptr, c.scene == 1);
    if (c.scene == 2) {
        frames(1);
        EXPECT_EQ(gsh().selectedLevel, c.selectedAfter);
        EXPECT_FALSE(gsh().levelEnded);
    }
    if (c.button != ExitCase::Next) {
        EXPECT_FALSE(input->axisRegistered("Vertical"));
        EXPECT_FALSE(input->axisRegistered("Mouse X"));
    }
}

// Next after level 12 is the row that differs: it goes to the menu, keeps the selection at 12,
// stores "Yes" and resets ChartBoastPart to 0. Home also reaches scene 1 but changes neither key.
INSTANTIATE_TEST_SUITE_P(
    Buttons, ExitTable,
    ::testing::Values(ExitCase{"NextAfterEleven", 11, ExitCase::Next, 2, 12, "", 1},
                      ExitCase{"NextAfterTwelve", 12, ExitCase::Next, 1, 12, "Yes", 0},
                      ExitCase{"NextAfterOne", 1, ExitCase::Next, 2, 2, "", 1},
                      ExitCase{"Restart", 5, ExitCase::Restart, 2, 5, "", 1},
                      ExitCase{"Home", 5, ExitCase::Home, 1, 5, "", 1}),
    [](const auto& info) { return std::string(info.param.name); });

// Unlike the table's row for level 12, the store begins with an unlock of 12, so completion raises
// it to 13, a number with no level object behind it. Next must still go to the menu.
TEST_F(GameplayFixture, NextAfterTheLastLevelGoesToTheMenuEvenWhenUnlockIsThirteen) {
    store->setInt("unlockLevel", 12);
    startLevel(12);
    gsh().completeLevel();
    EXPECT_EQ(storedInt("unlockLevel"), 13);
    gsh().nextLevel();
    EXPECT_EQ(world.sceneIndex(), 1);
    EXPECT_EQ(store->getString("Coming_From_GP"), "Yes");
}

}  // namespace

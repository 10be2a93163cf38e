// Choosing levels and aeroplanes, and the rewarded video that unlocks the next level.
#include "app/packages/analytics/analytics.h"
#include "ads/game_analytics.h"
#include "menu_fixture.h"

// Drives the menu controller through the calls its buttons make and reads the outcome from the
// settings store, the screens' active flags and the scene index. Stored values are written before
// start, which reads them in the first frame; a later change needs a call that reads the store
// again, such as levelCheck. The rewarded-video test also needs the ads controller and moves the
// advert clock by hand with settle, while the last test calls the reward handler directly.
TEST(LevelSelection, DirectStartLevelsLoadTheGameplaySceneOthersOpenTheAeroplaneSelection) {
    struct Case {
        int levelNumber;
        bool direct;
    };
    // Only 4, 7, 11 and 12 of the twelve levels go through the aeroplane selection. Level 0 has no
    // button and takes that path too.
    const Case cases[] = {{1, true}, {2, true}, {3, true}, {4, false}, {5, true}, {6, true},
                          {7, false}, {8, true}, {9, true}, {10, true}, {11, false},
                          {12, false}, {0, false}};
    for (const auto& c : cases) {
        MenuScene s;
        // A stored choice other than 0 makes it visible if playLevel were to reset it.
        s.store->setInt("Selected_plane", 2);
        s.start();
        s.menu->play();
        s.menu->playLevel(c.levelNumber);
        EXPECT_EQ(s.store->getInt("Selected_level"), c.levelNumber);
        EXPECT_EQ(s.store->getInt("Selected_plane"), 2);  // never changed by choosing a level
        if (c.direct) {
            EXPECT_EQ(s.world.sceneIndex(), 2) << c.levelNumber;
        } else {
            EXPECT_NE(s.world.sceneIndex(), 2) << c.levelNumber;
            EXPECT_TRUE(s.menu->inPlaneSelection) << c.levelNumber;
            EXPECT_FALSE(s.menu->inLevelSelection);
            EXPECT_TRUE(s.menu->planeSelectionScreen->activeSelf());
            EXPECT_FALSE(s.menu->levelSelectionScreen->activeSelf());
            EXPECT_TRUE(s.menu->hangar2->activeSelf());
            // The first-run flag is not set here, so the balance is the 500 coins a new player
            // starts with.
            EXPECT_EQ(s.menu->planeSelectionCoinsText->text, "500");
        }
    }
}

TEST(LevelSelection, LevelButtonsFollowTheUnlockedLevel) {
    MenuScene s;
    // Without this flag, start would treat the player as new and set unlockLevel to 1, losing the
    // 3 below.
    s.store->setInt("userCame_FirstTime", 1);
    s.store->setInt("unlockLevel", 3);
    s.start();
    s.menu->play();
    for (int k = 1; k <= 12; ++k) EXPECT_EQ(s.interactable(k), k <= 3) << k;
    EXPECT_EQ(s.menu->unlockedLevel, 3);
    s.store->setInt("unlockLevel", 40);  // more than there are buttons: all of them, no more
    s.menu->levelCheck();
    for (int k = 1; k <= 12; ++k) EXPECT_TRUE(s.interactable(k));
}

TEST(LevelSelection, AeroplanesShowTheirLockPriceAndStartButton) {
    MenuScene s;
    // Only aeroplane 2 is owned, so its overlay must be hidden while those of 1 and 3 show.
    s.store->setString("unlockedPlane_2", "yes");
    s.start();
    s.menu->playLevel(4);
    EXPECT_TRUE(s.overlayShown(1));
    EXPECT_FALSE(s.overlayShown(2));
    EXPECT_TRUE(s.overlayShown(3));

    s.menu->selectPlane(2);
    EXPECT_EQ(s.store->getInt("Selected_plane"), 2);
    EXPECT_TRUE(s.menu->hangarPlanes[2]->activeSelf());
    EXPECT_FALSE(s.menu->hangarPlanes[0]->activeSelf());
    EXPECT_TRUE(s.menu->startPlayingButton->activeSelf());
    EXPECT_FALSE(s.pricePanel()->activeSelf());
    EXPECT_FALSE(s.unlockInteractable());

    s.menu->selectPlane(3);
    EXPECT_FALSE(s.menu->startPlayingButton->activeSelf());
    EXPECT_TRUE(s.pricePanel()->activeSelf());
    EXPECT_TRUE(s.unlockInteractable());
    // Prices are listed from aeroplane 1, so aeroplane 3 shows the third one, 300.
    EXPECT_EQ(s.menu->planePriceText->text, "300");

    s.menu->selectPlane(4);  // above 3: always locked
    EXPECT_FALSE(s.menu->startPlayingButton->activeSelf());
    EXPECT_EQ(s.menu->planePriceText->text, "400");

    // Aeroplane 0 can be started although the store holds no purchase for it.
    s.menu->selectPlane(0);
    EXPECT_TRUE(s.menu->startPlayingButton->activeSelf());
    EXPECT_FALSE(s.unlockInteractable());

    s.menu->startGame();
    EXPECT_EQ(s.world.sceneIndex(), 2);
}

namespace {

// Watches a rewarded video for the menu's unlock button to the end.
void watchUnlockVideo(MenuScene& s) {
    // Five seconds is ample for the fixture's half-second load. The close call names no advert, so
    // no other one may be on screen. The settle of zero runs a frame without moving the advert
    // clock; the last one gives a further second, enough for another load.
    s.menu->showRewardedAd();
    s.settle(5);
    s.network.closeFullScreen();
    s.settle(0);
    s.settle(1);
}

}  // namespace

TEST(LevelSelection, ARewardedVideoUnlocksTheNextLevel) {
    auto events = sky::analytics::Analytics::inMemory();
    MenuScene s;
    GameAnalytics::connect(events.get(), s.store.get());
    s.addAds();
    s.store->setInt("userCame_FirstTime", 1);
    s.store->setInt("unlockLevel", 4);
    s.start();
    s.menu->play();  // its interstitial is not ready before the network is
    s.ads->initialize(true);
    // Each settle moves the advert clock and then runs one frame. Whatever that frame requests can
    // load only when the clock moves again, hence the second call.
    s.settle();
    s.settle();
    s.network.closeFullScreen();  // the app-open advert
    s.settle(0);
    ASSERT_FALSE(s.interactable(5));

    watchUnlockVideo(s);
    EXPECT_EQ(s.store->getInt("unlockLevel"), 5);
    EXPECT_TRUE(s.interactable(5));
    EXPECT_FALSE(s.interactable(6));
    EXPECT_EQ(events->eventNames().back(), "User_Unlocked_Level_No:_5_from_Rewarded_Ad");
    EXPECT_TRUE(s.menu->rewardedVideoButton->activeSelf());

    // Level 12 has the last button, so going from 11 to 12 must also hide the video button.
    s.store->setInt("unlockLevel", 11);
    watchUnlockVideo(s);
    EXPECT_EQ(s.store->getInt("unlockLevel"), 12);
    EXPECT_FALSE(s.menu->rewardedVideoButton->activeSelf());
    // The events and the store were handed over as plain pointers, so they are disconnected before
    // both are destroyed at the end of the test.
    GameAnalytics::connect(nullptr, nullptr);
}

TEST(LevelSelection, ARewardedUnlockWithoutAStoredLevelWritesOne) {
    MenuScene s;
    s.start();
    // Start has just written level 1, so the key can only be removed afterwards. The reward then
    // gives 1, as if counting from 0, and not 2.
    s.store->deleteKey("unlockLevel");
    s.menu->rewardedVideoComplete();
    EXPECT_EQ(s.store->getInt("unlockLevel"), 1);
    EXPECT_TRUE(s.interactable(1));
    EXPECT_FALSE(s.interactable(2));
}

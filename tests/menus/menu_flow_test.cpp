// The main menu's own flow: first-run set-up, screens and back navigation, quality presets.
#include "app/input/input.h"
#include "menu_fixture.h"
#include "menus/graphics_quality.h"

using sky::log::capturedContains;

// Two scenes are compared. The first has an empty store and must get level 1, 500 coins and the
// first-time flag; the second already has the flag, so its level 6 and 42 coins must stay as
// stored.
TEST(MenuFlow, FirstStartSetsUpProgressOnceAndShowsTheBalance) {
    MenuScene s;
    s.start();
    EXPECT_EQ(s.store->getInt("unlockLevel"), 1);
    EXPECT_EQ(s.store->getInt("userCame_FirstTime"), 1);
    EXPECT_EQ(s.store->getInt("totalCoins_Earned"), 500);
    EXPECT_EQ(s.menu->coinBalanceText->text, "500");
    // This is checked before the second scene starts a menu of its own.
    EXPECT_EQ(MenuController::instance.get(), s.menu);

    MenuScene later;
    later.store->setInt("userCame_FirstTime", 1);
    later.store->setInt("unlockLevel", 6);
    later.store->setInt("totalCoins_Earned", 42);
    later.start();
    EXPECT_EQ(later.store->getInt("unlockLevel"), 6);
    EXPECT_EQ(later.menu->coinBalanceText->text, "42");
}

TEST(MenuFlow, StartsWithoutASoundManagerAndHidesTheLoadingScreenAfterFourSeconds) {
    MenuScene s;
    // The capture has to begin before start, because both messages are logged during the first
    // frame.
    sky::log::startCapture();
    s.start();
    EXPECT_TRUE(capturedContains("no sound manager; menu music and volumes skipped"));
    EXPECT_TRUE(capturedContains("Banner Call Sent Now Show Ad = Banner"));
    sky::log::stopCapture();
    EXPECT_TRUE(s.menu->loadingScreenObject->activeSelf());
    s.menu->play();  // whatever the player does meanwhile
    // Start ran one frame and these are 238 more: 239 frames, or 3.98 s, just short of the four
    // seconds. The three frames below bring it to 242, or 4.03 s.
    s.frames(60 * 4 - 2);
    EXPECT_TRUE(s.menu->loadingScreenObject->activeSelf());
    s.frames(3);
    EXPECT_FALSE(s.menu->loadingScreenObject->activeSelf());
}

TEST(MenuFlow, ComingBackAfterTheLastLevelOpensTheLevelSelection) {
    MenuScene s;
    // The ads controller must exist before start, as the interstitial is requested in the first
    // frame.
    s.addAds();
    s.store->setString("Coming_From_GP", "Yes");
    s.store->setInt("userCame_FirstTime", 1);
    // The fixture has twelve level buttons, so 13 means that all levels are unlocked.
    s.store->setInt("unlockLevel", 13);
    sky::log::startCapture();
    s.start();
    EXPECT_TRUE(s.menu->inLevelSelection);
    EXPECT_TRUE(s.menu->levelSelectionScreen->activeSelf());
    EXPECT_FALSE(s.menu->mainMenuScreen->activeSelf());
    // The marker is used up when it is read, so the next start would show the main menu again.
    EXPECT_FALSE(s.store->hasKey("Coming_From_GP"));
    EXPECT_EQ(s.store->getInt("ChartBoastPart"), 1);
    EXPECT_TRUE(capturedContains("Analytics: play_button_clicked"));
    EXPECT_TRUE(capturedContains("Interstitial ad is not ready yet"));  // it was requested
    sky::log::stopCapture();
    EXPECT_FALSE(s.menu->rewardedVideoButton->activeSelf());  // nothing left to unlock
    // With the first frame this makes 41 frames, or 0.68 s, safely past the half second.
    s.frames(40);  // the advert hook clears the flag half a second after the start
    EXPECT_EQ(s.store->getInt("ChartBoastPart"), 0);
}

TEST(MenuFlow, BackNavigation) {
    MenuScene s;
    s.start();
    s.menu->play();
    EXPECT_FALSE(s.menu->hangar1->activeSelf());
    s.menu->playLevel(4);  // opens the aeroplane selection
    ASSERT_TRUE(s.menu->inPlaneSelection);
    ASSERT_TRUE(s.menu->hangar2->activeSelf());

    sky::log::startCapture();
    // No input state has been given to the world yet, so this call also covers a menu without one.
    s.menu->onUpdate();  // no back key this frame: nothing
    sky::input::InputState input;
    s.world.provide(&input);
    sky::InputEvent esc;
    esc.type = sky::InputEvent::Type::KeyDown;
    esc.key = sky::Key::Escape;
    // One update with a single key-down event makes Escape pressed for this frame. The input is
    // not updated again, so the onUpdate call on the level selection further down still sees the
    // same press.
    input.update(std::span(&esc, 1), 1.0f / 60);
    s.menu->onUpdate();  // the back key on the aeroplane selection only clicks
    EXPECT_TRUE(capturedContains("Interstitial Call Sent Now Show Ad = AppExit Interstitial"));
    EXPECT_TRUE(s.menu->inPlaneSelection);
    sky::log::stopCapture();

    s.menu->back();  // aeroplane selection → level selection, hangar 2 left on
    EXPECT_TRUE(s.menu->inLevelSelection);
    EXPECT_FALSE(s.menu->inPlaneSelection);
    EXPECT_TRUE(s.menu->levelSelectionScreen->activeSelf());
    EXPECT_FALSE(s.menu->planeSelectionScreen->activeSelf());
    EXPECT_TRUE(s.menu->hangar2->activeSelf());

    s.menu->onUpdate();  // the back key on the level selection goes back to the main menu
    EXPECT_FALSE(s.menu->inLevelSelection);
    EXPECT_TRUE(s.menu->mainMenuScreen->activeSelf());
    EXPECT_TRUE(s.menu->hangar1->activeSelf());
    EXPECT_FALSE(s.menu->hangar2->activeSelf());
    // The input state was declared after the scene and is destroyed before it, so the world must
    // let go of the pointer first.
    s.world.provide<sky::input::InputState>(nullptr);

    s.menu->loadStore = true;  // on the main menu, back only clears a failed purchase
    s.menu->back();
    EXPECT_FALSE(s.menu->loadStore);
    EXPECT_TRUE(s.menu->mainMenuScreen->activeSelf());
}

TEST(MenuFlow, QualityPresets) {
    struct Case {
        int choice;
        int level, antiAliasing;
        bool low, medium, high;
    };
    // Choice 3, for example, must turn the starting quality of 7 and 4 into level 5 and
    // anti-aliasing 1, and move the check mark from low to high.
    const Case cases[] = {
        {1, 1, 0, true, false, false},
        {2, 3, 0, false, true, false},
        {3, 5, 1, false, false, true},
        {0, 7, 4, true, false, false},  // other choices change nothing
        {4, 7, 4, true, false, false},
    };
    for (const auto& c : cases) {
        MenuScene s;
        // No preset uses these values, so a level of 7 after the call means that nothing was
        // written.
        sky::GraphicsQuality quality{7, 2, 4, true};
        s.world.provide(&quality);
        s.start();
        s.menu->setQuality(c.choice);
        EXPECT_EQ(quality.qualityLevel, c.level) << c.choice;
        EXPECT_EQ(quality.antiAliasing, c.antiAliasing) << c.choice;
        // The vertical sync count stays at its starting 2 when the choice is ignored, and becomes
        // 0 with each preset.
        EXPECT_EQ(quality.vSyncCount, c.level == 7 ? 2 : 0) << c.choice;
        if (c.level != 7) {
            EXPECT_FALSE(quality.expensiveChangesApplied) << c.choice;
        }
        // The fixture starts with the low mark on, which is why the ignored choices 0 and 4 still
        // expect it.
        EXPECT_EQ(s.menu->lowCheck->activeSelf(), c.low) << c.choice;
        EXPECT_EQ(s.menu->mediumCheck->activeSelf(), c.medium) << c.choice;
        EXPECT_EQ(s.menu->highCheck->activeSelf(), c.high) << c.choice;
    }
}

TEST(MenuFlow, SettingsDialogAndBonusCoins) {
    MenuScene s;
    s.start();
    s.menu->showSettings(true);
    EXPECT_TRUE(s.menu->settingsDialog->activeSelf());
    s.menu->showSettings(false);
    EXPECT_FALSE(s.menu->settingsDialog->activeSelf());
    // The balance is changed in the store behind the menu's back, so the label can show 650 only
    // if updateCoins reads it again. Its argument decides whether the bonus animation is switched
    // on.
    s.store->setInt("totalCoins_Earned", 650);
    s.menu->updateCoins(false);
    EXPECT_FALSE(s.menu->dailyBonusAnimation->activeSelf());
    s.menu->updateCoins(true);
    EXPECT_TRUE(s.menu->dailyBonusAnimation->activeSelf());
    EXPECT_EQ(s.menu->coinBalanceText->text, "650");
}

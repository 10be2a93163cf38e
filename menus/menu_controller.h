// The main menu's controller: its screens (main menu, level selection, aeroplane selection,
// settings, loading, unlock dialog), the first-run set-up of saved progress, the saved
// volumes, the back button and back key, the quality presets, links, advert hooks and coin
// display; and the choice of level and aeroplane that hands over to the gameplay scene.
#pragma once

#include <string>
#include <vector>

#include "core/rewarded_video_listener.h"
#include "app/engine/engine.h"
#include "app/ui/ui.h"

class MenuController : public sky::Component, public RewardedVideoListener {
    SKY_COMPONENT(MenuController)
public:
    static inline sky::Ref<MenuController> instance;

    sky::Ref<sky::SceneObject> mainMenuScreen;
    sky::Ref<sky::SceneObject> levelSelectionScreen;
    sky::Ref<sky::SceneObject> planeSelectionScreen;
    sky::Ref<sky::SceneObject> settingsDialog;
    sky::Ref<sky::SceneObject> loadingScreenObject;
    sky::Ref<sky::SceneObject> notEnoughCoins;
    /// The coin store: the wallet's rewarded video (200 coins) and a close button.
    sky::Ref<sky::SceneObject> coinStore;
    sky::Ref<sky::SceneObject> lowCheck, mediumCheck, highCheck;
    sky::Ref<sky::SceneObject> hangar1;
    sky::Ref<sky::SceneObject> hangar2;
    std::vector<sky::Ref<sky::SceneObject>> levelButtons;
    sky::Ref<sky::SceneObject> rewardedVideoButton;
    std::vector<sky::Ref<sky::SceneObject>> hangarPlanes;
    std::vector<sky::Ref<sky::SceneObject>> planeLocks;
    sky::Ref<sky::SceneObject> unlockPlaneButton;
    sky::Ref<sky::SceneObject> startPlayingButton;
    sky::Ref<sky::ui::Text> planePriceText;
    sky::Ref<sky::ui::Text> coinBalanceText;
    sky::Ref<sky::ui::Text> planeSelectionCoinsText;
    sky::Ref<sky::SceneObject> dailyBonusAnimation;
    sky::Ref<sky::ui::Slider> volumeSlider, musicSlider;
    bool inLevelSelection = false;
    bool inPlaneSelection = false;
    bool loadStore = false;
    int unlockedLevel = 0;

    // Rate, more games and privacy open the links of core/links.h.

    // --- main menu flow ------------------------------------------------------------------------
    void play();
    void back();
    void showSettings(bool temp);
    /// Opens (true) or closes the coin store.
    void coinStoreDialog(bool open);
    void setQuality(int temp);
    void rateGame();
    void openMoreApps();
    void openPrivacyPolicy(std::string temp);
    void updateCoins(bool isbonus);

    // --- level and aeroplane selection ---------------------------------------------------------
    void initLevelSelection();
    void levelCheck();
    void showRewardedAd();
    void rewardedVideoComplete() override;
    void playLevel(int levelNumber);
    void selectPlane(int planeNumber);
    void showSelectedPlane(int temp);
    void unlockPlane();
    void confirmPlaneUnlock();
    void cancelPlaneUnlock();
    void startGame();

    /// True for the levels that start without choosing an aeroplane.
    static bool isDirectStartLevel(int levelNumber);
    /// Brings the aeroplane selection up to date with the stored purchases and balance: lock
    /// overlays, coin text, and the start / price / unlock state of the shown aeroplane.
    void refreshPlaneSelection();

    void onCreated() override;
    void onStart() override;
    void onUpdate() override;

private:
    void clickSound() const;
    sky::Sequence loadingScreen();
    sky::Sequence menuAdvertHook();
    bool planeLockedNow(int planeNumber) const;
    void showPlaneState(int planeNumber);
    void writeCoins(const sky::Ref<sky::ui::Text>& text) const;
};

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

class Menus_Script_Handler : public sky::Component, public RewardedVideoListenrer {
    SKY_COMPONENT(Menus_Script_Handler)
public:
    static inline sky::Ref<Menus_Script_Handler> msh;

    sky::Ref<sky::SceneObject> main_menu_screen;
    sky::Ref<sky::SceneObject> level_selection;
    sky::Ref<sky::SceneObject> planeSelection;
    sky::Ref<sky::SceneObject> settings_Dialoug;
    sky::Ref<sky::SceneObject> loadingScreenObject;
    sky::Ref<sky::SceneObject> notEnoughCoins;
    sky::Ref<sky::SceneObject> lowCheck, mediumCheck, highCheck;
    sky::Ref<sky::SceneObject> hanger1;
    sky::Ref<sky::SceneObject> hanger2;
    std::vector<sky::Ref<sky::SceneObject>> level;
    sky::Ref<sky::SceneObject> rewardedAdsButton;
    std::vector<sky::Ref<sky::SceneObject>> allPlanes;
    std::vector<sky::Ref<sky::SceneObject>> planeLocked;
    sky::Ref<sky::SceneObject> unlockPlaneButton;
    sky::Ref<sky::SceneObject> startPlaying_Level;
    sky::Ref<sky::ui::Text> planeLockedToBeUnlocked;
    sky::Ref<sky::ui::Text> totalCoinsEarned_text;
    sky::Ref<sky::ui::Text> planeSelection_Coins;
    sky::Ref<sky::SceneObject> dailyBonusAnimation;
    sky::Ref<sky::ui::Slider> volumeSilder_ref, musicSilder_ref;
    bool inLevelSelection = false;
    bool inPlaneSelection = false;
    bool loadStore = false;
    int playerPrefUnlockValue = 0;

    static constexpr const char* kRateLink = "market://details?id=com.skyport.game";
    static constexpr const char* kMoreAppsLink = "market://search?q=pub:Skyport";
    static constexpr const char* kPrivacyLink = "https://skyport.example/privacy";

    // --- main menu flow ------------------------------------------------------------------------
    void playButton();
    void backButton();
    void settingsDialoug(bool temp);
    void changeQuality_Settings(int temp);
    void rateUSButton();
    void moreAppsButton();
    void privacyPolicy(std::string temp);
    void Update_coins(bool isbonus);

    // --- level and aeroplane selection ---------------------------------------------------------
    void level_selection_initaliztion();
    void levelCheck();
    void ShowRewardedAd();
    void RewardedVideoComplete() override;
    void PlayLevel(int levelNumber);
    void planeSelectedStartPlaying(int planeNumber);
    void turnOnSelectedPlane(int temp);
    void unlockPlane();
    void yesPlaneConfirmation();
    void noPlaneConfirmation();
    void startPlayingGame();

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

// The main menu's own flow: start-up, screens, back navigation, settings and links.
#include "menus/menus_script_handler.h"

#include "ads/ads_controller.h"
#include "ads/custom_analytics.h"
#include "ads/links.h"
#include "app/input/input.h"
#include "app/scenedata/registry.h"
#include "app/store/store.h"
#include "core/stored_keys.h"
#include "menus/graphics_quality.h"
#include "core/my_store_handler.h"
#include "core/sound_manager_script.h"

namespace keys = sky::keys;

// Does nothing when there is no sound manager, so the button handlers call it first without a
// check of their own.
void Menus_Script_Handler::clickSound() const {
    if (auto* sound = SoundManager_Script::_instance.get()) sound->buttonClickSound();
}

// A missing label is skipped. A missing wallet is written as 0, so the label does not keep an old
// balance.
void Menus_Script_Handler::writeCoins(const sky::Ref<sky::ui::Text>& text) const {
    if (!text) return;
    auto* wallet = MyStoreHandler::myStoreInstance.get();
    text->setText(std::to_string(wallet ? wallet->getTotalCoins() : 0));
}

// Publishes this menu through msh and sets the time scale back to 1. The sequences started in
// onStart wait with waitSeconds, so a time scale left at 0 by an earlier scene would hold them up.
void Menus_Script_Handler::onCreated() {
    if (auto* ads = AdsController::AdUtility.get()) ads->showBannerad();
    msh = this;
    world().setTimeScale(1);
}

void Menus_Script_Handler::onStart() {
    auto* store = world().service<sky::SettingsStore>();
    if (hanger1) hanger1->setActive(true);
    // The menu is meant to start with a sound manager; without one it runs silent.
    if (auto* sound = SoundManager_Script::_instance.get()) {
        // The sound manager gets this scene's sliders before the saved volumes are set. Without a
        // settings store both volumes fall back to 1.
        sound->volumeSilder = volumeSilder_ref;
        sound->musicSilder = musicSilder_ref;
        sound->playMusic_Sound(sound->mmSound);
        sound->set_AudioListinerVolume(store ? keys::readVolume(*store, keys::kSavedVolume) : 1.f);
        sound->set_AudioListinerMusic(store ? keys::readVolume(*store, keys::kSavedMusicVolume) : 1.f);
    } else {
        sky::log::warn("Menus_Script_Handler: no sound manager; menu music and volumes skipped");
    }
    // onStart does not wait for this sequence; the set-up below goes on while the loading screen
    // is up.
    startSequence(loadingScreen());
    auto* wallet = MyStoreHandler::myStoreInstance.get();
    // First run only: the stored flag reads 0, so level 1 is unlocked and the wallet starts with
    // 500 coins. Writing the flag as 1 keeps later starts from resetting that progress. This block
    // must stay above writeCoins, or the label would show the balance from before the 500 coins.
    if (store && keys::read(*store, keys::kUserCameFirstTime) == 0) {
        keys::write(*store, keys::kUnlockLevel, 1);
        keys::write(*store, keys::kUserCameFirstTime, 1);
        if (wallet) {
            wallet->setTotalCoins(500);
        } else {
            sky::log::error("Menus_Script_Handler: no coin wallet for the first-run coins");
        }
    }
    writeCoins(totalCoinsEarned_text);
    startSequence(menuAdvertHook());
    // A one-time marker: when it is set, the menu goes straight to level selection through
    // playButton, and deleting the key lets the next start stay on the main menu. The 1 written
    // last is picked up by the menuAdvertHook started above, which reads it only after its half
    // second.
    if (store && keys::read(*store, keys::kComingFromGp) == keys::kComingFromGpYes) {
        playButton();
        store->deleteKey(keys::kComingFromGp.name);
        keys::write(*store, keys::kChartBoastPart, 1);
    }
}

sky::Sequence Menus_Script_Handler::loadingScreen() {
    sky::log::info("Banner Call Sent Now Show Ad = Banner");
    if (auto* ads = AdsController::AdUtility.get()) ads->showBannerad();
    if (loadingScreenObject) loadingScreenObject->setActive(true);
    co_await sky::waitSeconds(4);
    // The reference is tested again because the object may have gone during the four seconds.
    if (loadingScreenObject) loadingScreenObject->setActive(false);
}

// Turns a stored 1 back into 0. The wait comes before the read, so a value written later in the
// same onStart is still seen.
sky::Sequence Menus_Script_Handler::menuAdvertHook() {
    co_await sky::waitSeconds(0.5);
    auto* store = world().service<sky::SettingsStore>();
    if (store && keys::read(*store, keys::kChartBoastPart) == 1) {
        keys::write(*store, keys::kChartBoastPart, 0);
    }
}

// The back key leaves only the level selection. In every other state it clicks and writes a log
// line, and the screens stay as they are. backButton plays its own click, so the sound is called
// here only in the other branch.
void Menus_Script_Handler::onUpdate() {
    auto* input = world().service<sky::input::InputState>();
    if (!input || !input->keyDown(sky::Key::Escape)) return;
    if (inLevelSelection && !inPlaneSelection) {
        backButton();
    } else {
        clickSound();
        sky::log::info("Interstitial Call Sent Now Show Ad = AppExit Interstitial");
    }
}

// Reached from the button and also from onStart, when the stored marker asks for it. The level
// selection is made active and flagged before its initialisation runs, and the interstitial is
// requested last, once the screens have changed.
void Menus_Script_Handler::playButton() {
    if (hanger1) hanger1->setActive(false);
    clickSound();
    if (main_menu_screen) main_menu_screen->setActive(false);
    if (level_selection) level_selection->setActive(true);
    inLevelSelection = true;
    level_selection_initaliztion();
    if (auto* ads = AdsController::AdUtility.get()) ads->ShowInterstitialAd();
    CustomAnalytics::logDesignEvent("play button clicked");
}

// The two selection flags tell which screen is up, and one press goes back one step. From
// aeroplane selection the first press leaves only inLevelSelection set, and the second clears both
// and shows the main menu. A further press with loadStore false only clicks.
void Menus_Script_Handler::backButton() {
    clickSound();
    auto show = [](const sky::Ref<sky::SceneObject>& o, bool on) {
        if (o) o->setActive(on);
    };
    // These cases must stay one else-if chain: this branch sets the very flags the next one tests,
    // so separate ifs would go back two screens in one press.
    if (inPlaneSelection && !inLevelSelection) {
        show(main_menu_screen, false);
        show(level_selection, true);
        show(planeSelection, false);
        inPlaneSelection = false;
        inLevelSelection = true;
    } else if (inLevelSelection && !inPlaneSelection) {
        show(hanger1, true);
        show(hanger2, false);
        show(main_menu_screen, true);
        show(level_selection, false);
        show(planeSelection, false);
        inLevelSelection = inPlaneSelection = false;
        startSequence(menuAdvertHook());
    } else if (loadStore) {
        loadStore = false;
        show(main_menu_screen, true);
        show(level_selection, false);
        show(planeSelection, false);
        inLevelSelection = inPlaneSelection = false;
    }
}

void Menus_Script_Handler::settingsDialoug(bool temp) {
    clickSound();
    if (settings_Dialoug) settings_Dialoug->setActive(temp);
}

// Takes 1, 2 or 3 for low, medium or high. For example, 3 picks presets[2]: level 5, anti-aliasing
// 1, and the tick on highCheck with the other two off.
void Menus_Script_Handler::changeQuality_Settings(int temp) {
    clickSound();
    struct Preset {
        int level, antiAliasing;
        const sky::Ref<sky::SceneObject>* tick;
    };
    const Preset presets[] = {{1, 0, &lowCheck}, {3, 0, &mediumCheck}, {5, 1, &highCheck}};
    // Keeps temp - 1 inside the table; another value has clicked by now but changes nothing.
    if (temp < 1 || temp > 3) return;
    const Preset& p = presets[temp - 1];
    // Only the wanted values are stored here. The system in runtime_quality.cpp compares them with
    // the applied ones at the start of a frame and passes any change to the renderer and window.
    if (auto* quality = world().service<sky::GraphicsQuality>()) {
        quality->setQualityLevel(p.level, false);
        quality->vSyncCount = 0;
        quality->antiAliasing = p.antiAliasing;
    } else {
        sky::log::info("Menus_Script_Handler: no graphics quality service; preset " +
                       std::to_string(temp) + " not applied");
    }
    for (const auto& other : presets) {
        // Compares addresses, which works because p is a reference into presets. Were p a copy, no
        // entry would match and all the ticks would go out.
        if (*other.tick) (*other.tick)->setActive(&other == &p);
    }
}

void Menus_Script_Handler::rateUSButton() {
    clickSound();
    CustomAnalytics::logDesignEvent("User Rated from Main Menu Button");
    sky::openLink(world(), kRateLink);
}

void Menus_Script_Handler::moreAppsButton() {
    clickSound();
    sky::openLink(world(), kMoreAppsLink);
}

void Menus_Script_Handler::privacyPolicy(std::string) {
    clickSound();
    sky::openLink(world(), kPrivacyLink);
}

// The balance is read from the wallet at this moment, so change the wallet first and call this
// afterwards. The flag decides only whether the bonus animation is switched on; the label is
// rewritten either way.
void Menus_Script_Handler::Update_coins(bool isbonus) {
    if (isbonus && dailyBonusAnimation) dailyBonusAnimation->setActive(true);
    writeCoins(totalCoinsEarned_text);
}

// The strings are the names scene data uses for these fields and button operations. If a member is
// renamed, keep its string or change the scene data with it.
SKY_REGISTER_COMPONENT(Menus_Script_Handler, [](sky::data::TypeBuilder<Menus_Script_Handler>& t) {
    using M = Menus_Script_Handler;
    t.field("main_menu_screen", &M::main_menu_screen);
    t.field("level_selection", &M::level_selection);
    t.field("planeSelection", &M::planeSelection);
    t.field("settings_Dialoug", &M::settings_Dialoug);
    t.field("loadingScreenObject", &M::loadingScreenObject);
    t.field("notEnoughCoins", &M::notEnoughCoins);
    t.field("lowCheck", &M::lowCheck);
    t.field("mediumCheck", &M::mediumCheck);
    t.field("highCheck", &M::highCheck);
    t.field("hanger1", &M::hanger1);
    t.field("hanger2", &M::hanger2);
    t.field("level", &M::level);
    t.field("rewardedAdsButton", &M::rewardedAdsButton);
    t.field("allPlanes", &M::allPlanes);
    t.field("planeLocked", &M::planeLocked);
    t.field("unlockPlaneButton", &M::unlockPlaneButton);
    t.field("startPlaying_Level", &M::startPlaying_Level);
    t.field("planeLockedToBeUnlocked", &M::planeLockedToBeUnlocked);
    t.field("totalCoinsEarned_text", &M::totalCoinsEarned_text);
    t.field("planeSelection_Coins", &M::planeSelection_Coins);
    t.field("dailyBonusAnimation", &M::dailyBonusAnimation);
    t.field("volumeSilder_ref", &M::volumeSilder_ref);
    t.field("musicSilder_ref", &M::musicSilder_ref);
    t.op("playButton", &M::playButton);
    t.op("backButton", &M::backButton);
    t.op("settingsDialoug", &M::settingsDialoug);
    t.op("changeQuality_Settings", &M::changeQuality_Settings);
    t.op("rateUSButton", &M::rateUSButton);
    t.op("moreAppsButton", &M::moreAppsButton);
    t.op("privacyPolicy", &M::privacyPolicy);
    t.op("Update_coins", &M::Update_coins);
    t.op("PlayLevel", &M::PlayLevel);
    t.op("ShowRewardedAd", &M::ShowRewardedAd);
    t.op("planeSelectedStartPlaying", &M::planeSelectedStartPlaying);
    t.op("unlockPlane", &M::unlockPlane);
    t.op("startPlayingGame", &M::startPlayingGame);
    t.op("yesPlaneConfirmation", &M::yesPlaneConfirmation);
    t.op("noPlaneConfirmation", &M::noPlaneConfirmation);
});

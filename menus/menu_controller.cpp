// The main menu's own flow: start-up, screens, back navigation, settings and links.
#include "menus/menu_controller.h"

#include "ads/ads_controller.h"
#include "ads/game_analytics.h"
#include "core/links.h"
#include "app/input/input.h"
#include "app/scenedata/registry.h"
#include "app/store/store.h"
#include "core/stored_keys.h"
#include "menus/graphics_quality.h"
#include "core/coin_wallet.h"
#include "core/sound_manager.h"

namespace keys = sky::keys;

void MenuController::clickSound() const {
    if (auto* sound = SoundManager::instance.get()) sound->playClick();
}

// Shows 0 when there is no wallet, so the text is never left with an old amount.
void MenuController::writeCoins(const sky::Ref<sky::ui::Text>& text) const {
    if (!text) return;
    auto* wallet = CoinWallet::instance.get();
    text->setText(std::to_string(wallet ? wallet->storedBalance() : 0));
}

void MenuController::onCreated() {
    if (auto* ads = AdsController::instance.get()) ads->showBanner();
    instance = this;
    // The time scale is set here as well as in initLevelSelection(), because the waits of the
    // menu's sequences should not inherit a slowed or stopped scale.
    world().setTimeScale(1);
}

void MenuController::onStart() {
    auto* store = world().service<sky::SettingsStore>();
    if (hangar1) hangar1->setActive(true);
    // The menu is meant to start with a sound manager; without one it runs silent.
    if (auto* sound = SoundManager::instance.get()) {
        sound->volumeSlider = volumeSlider;
        sound->musicSlider = musicSlider;
        sound->playMusic(sound->menuMusic);
        // Without a store both volumes start at full, 1.
        sound->setMasterVolume(store ? keys::readVolume(*store, keys::kSavedVolume) : 1.f);
        sound->setMusicVolume(store ? keys::readVolume(*store, keys::kSavedMusicVolume) : 1.f);
    } else {
        sky::log::warn("Menus_Script_Handler: no sound manager; menu music and volumes skipped");
    }
    // Runs alongside: onStart() carries on at once while the sequence waits its four seconds.
    startSequence(loadingScreen());
    auto* wallet = CoinWallet::instance.get();
    // The first-run gifts, level 1 and 500 coins, are tied to this flag. It is set whether or not
    // a wallet exists, so the block runs once for a given store.
    if (store && keys::read(*store, keys::kUserCameFirstTime) == 0) {
        keys::write(*store, keys::kUnlockLevel, 1);
        keys::write(*store, keys::kUserCameFirstTime, 1);
        if (wallet) {
            wallet->setBalance(500);
        } else {
            sky::log::error("Menus_Script_Handler: no coin wallet for the first-run coins");
        }
    }
    // Comes after the first-run block so that a new player sees the 500 coins straight away.
    writeCoins(coinBalanceText);
    // This sequence waits half a second before it reads kChartBoastPart. When the player returns
    // from gameplay, it therefore finds the 1 written at the end of this method and sets it back
    // to 0.
    startSequence(menuAdvertHook());
    if (store && keys::read(*store, keys::kComingFromGp) == keys::kComingFromGpYes) {
        play();
        // The mark is deleted once used; left in place, it would send every later start of the
        // menu straight to level selection.
        store->deleteKey(keys::kComingFromGp.name);
        keys::write(*store, keys::kChartBoastPart, 1);
    }
}

sky::Sequence MenuController::loadingScreen() {
    sky::log::info("Banner Call Sent Now Show Ad = Banner");
    if (auto* ads = AdsController::instance.get()) ads->showBanner();
    if (loadingScreenObject) loadingScreenObject->setActive(true);
    co_await sky::waitSeconds(4);
    // The reference is tested again after the wait, as the object may have gone in those four
    // seconds.
    if (loadingScreenObject) loadingScreenObject->setActive(false);
}

sky::Sequence MenuController::menuAdvertHook() {
    co_await sky::waitSeconds(0.5);
    auto* store = world().service<sky::SettingsStore>();
    if (store && keys::read(*store, keys::kChartBoastPart) == 1) {
        keys::write(*store, keys::kChartBoastPart, 0);
    }
}

void MenuController::onUpdate() {
    auto* input = world().service<sky::input::InputState>();
    if (!input || !input->backPressed()) return;  // Escape, gamepad B or Back
    // Only level selection reacts to the back key by changing screens. On the main menu and during
    // the aeroplane choice the press makes the click sound and a log line, and the screens stay as
    // they are.
    if (inLevelSelection && !inPlaneSelection) {
        back();
    } else {
        clickSound();
        sky::log::info("Interstitial Call Sent Now Show Ad = AppExit Interstitial");
    }
}

void MenuController::play() {
    if (hangar1) hangar1->setActive(false);
    clickSound();
    if (mainMenuScreen) mainMenuScreen->setActive(false);
    if (levelSelectionScreen) levelSelectionScreen->setActive(true);
    // Tells back() and onUpdate() that level selection is open; without it the back key would not
    // leave that screen.
    inLevelSelection = true;
    initLevelSelection();
    if (auto* ads = AdsController::instance.get()) ads->showInterstitial();
    GameAnalytics::logDesignEvent("play button clicked");
}

void MenuController::back() {
    clickSound();
    auto show = [](const sky::Ref<sky::SceneObject>& o, bool on) {
        if (o) o->setActive(on);
    };
    // One step back at a time: from aeroplane choice to level selection, from there to the main
    // menu. hangar2 stays on after the first step and is switched off only by the second, which
    // also brings hangar1 back.
    if (inPlaneSelection && !inLevelSelection) {
        show(mainMenuScreen, false);
        show(levelSelectionScreen, true);
        show(planeSelectionScreen, false);
        inPlaneSelection = false;
        inLevelSelection = true;
    } else if (inLevelSelection && !inPlaneSelection) {
        show(hangar1, true);
        show(hangar2, false);
        show(mainMenuScreen, true);
        show(levelSelectionScreen, false);
        show(planeSelectionScreen, false);
        inLevelSelection = inPlaneSelection = false;
        startSequence(menuAdvertHook());
    } else if (loadStore) {
        // Reached only when the flags match neither screen above. Clearing loadStore makes this a
        // single step, and the next confirmPlaneUnlock() will replay the level instead of opening
        // the coin store.
        loadStore = false;
        show(mainMenuScreen, true);
        show(levelSelectionScreen, false);
        show(planeSelectionScreen, false);
        inLevelSelection = inPlaneSelection = false;
    }
}

void MenuController::showSettings(bool temp) {
    clickSound();
    if (settingsDialog) settingsDialog->setActive(temp);
}

void MenuController::coinStoreDialog(bool open) {
    clickSound();
    if (coinStore) coinStore->setActive(open);
}

void MenuController::setQuality(int temp) {
    clickSound();
    struct Preset {
        int level, antiAliasing;
        const sky::Ref<sky::SceneObject>* tick;
    };
    // Ordered by button number: 1 is low, 2 medium, 3 high. Button 2 thus asks for quality level 3
    // without anti-aliasing. The ticks are pointers to this menu's own references, so the table is
    // only valid within the call.
    const Preset presets[] = {{1, 0, &lowCheck}, {3, 0, &mediumCheck}, {5, 1, &highCheck}};
    // Must stay ahead of the lookup below, where temp - 1 indexes the table; any other number
    // changes neither quality nor ticks.
    if (temp < 1 || temp > 3) return;
    const Preset& p = presets[temp - 1];
    if (auto* quality = world().service<sky::GraphicsQuality>()) {
        quality->setQualityLevel(p.level, false);
        quality->vSyncCount = 0;
        quality->antiAliasing = p.antiAliasing;
    } else {
        sky::log::info("Menus_Script_Handler: no graphics quality service; preset " +
                       std::to_string(temp) + " not applied");
    }
    for (const auto& other : presets) {
        // Compares addresses, not values, so exactly one entry matches. The ticks move even when
        // no quality service took the preset.
        if (*other.tick) (*other.tick)->setActive(&other == &p);
    }
}

void MenuController::rateGame() {
    clickSound();
    GameAnalytics::logDesignEvent("User Rated from Main Menu Button");
    sky::links::open(world(), sky::links::kStorePage, "the game's store page");
}

void MenuController::openMoreApps() {
    clickSound();
    sky::links::open(world(), sky::links::kDeveloperPage, "the maker's other games");
}

// The text passed in is ignored; the page opened is always the one from the links.
void MenuController::openPrivacyPolicy(std::string) {
    clickSound();
    sky::links::open(world(), sky::links::kPrivacyPolicy, "the privacy policy");
}

void MenuController::updateCoins(bool isbonus) {
    // Only switches the animation on. With isbonus false the call just rewrites the balance.
    if (isbonus && dailyBonusAnimation) dailyBonusAnimation->setActive(true);
    writeCoins(coinBalanceText);
}

// Covers the whole class, including the methods defined with the level and aeroplane choice. The
// strings are independent of the C++ names: a member can be renamed freely, but a changed string
// is a new name to whatever looks it up.
SKY_REGISTER_COMPONENT(MenuController, [](sky::data::TypeBuilder<MenuController>& t) {
    using M = MenuController;
    t.field("mainMenuScreen", &M::mainMenuScreen);
    t.field("levelSelectionScreen", &M::levelSelectionScreen);
    t.field("planeSelectionScreen", &M::planeSelectionScreen);
    t.field("settingsDialog", &M::settingsDialog);
    t.field("loadingScreenObject", &M::loadingScreenObject);
    t.field("notEnoughCoins", &M::notEnoughCoins);
    t.field("coinStore", &M::coinStore);
    t.field("lowCheck", &M::lowCheck);
    t.field("mediumCheck", &M::mediumCheck);
    t.field("highCheck", &M::highCheck);
    t.field("hangar1", &M::hangar1);
    t.field("hangar2", &M::hangar2);
    t.field("levelButtons", &M::levelButtons);
    t.field("rewardedVideoButton", &M::rewardedVideoButton);
    t.field("hangarPlanes", &M::hangarPlanes);
    t.field("planeLocks", &M::planeLocks);
    t.field("unlockPlaneButton", &M::unlockPlaneButton);
    t.field("startPlayingButton", &M::startPlayingButton);
    t.field("planePriceText", &M::planePriceText);
    t.field("coinBalanceText", &M::coinBalanceText);
    t.field("planeSelectionCoinsText", &M::planeSelectionCoinsText);
    t.field("dailyBonusAnimation", &M::dailyBonusAnimation);
    t.field("volumeSlider", &M::volumeSlider);
    t.field("musicSlider", &M::musicSlider);
    t.op("play", &M::play);
    t.op("back", &M::back);
    t.op("showSettings", &M::showSettings);
    t.op("coinStoreDialog", &M::coinStoreDialog);
    t.op("setQuality", &M::setQuality);
    t.op("rateGame", &M::rateGame);
    t.op("openMoreApps", &M::openMoreApps);
    t.op("openPrivacyPolicy", &M::openPrivacyPolicy);
    t.op("updateCoins", &M::updateCoins);
    t.op("playLevel", &M::playLevel);
    t.op("showRewardedAd", &M::showRewardedAd);
    t.op("selectPlane", &M::selectPlane);
    t.op("unlockPlane", &M::unlockPlane);
    t.op("startGame", &M::startGame);
    t.op("confirmPlaneUnlock", &M::confirmPlaneUnlock);
    t.op("cancelPlaneUnlock", &M::cancelPlaneUnlock);
});

// The level and aeroplane choice of the main menu, handed to the gameplay scene through the
// settings store ("Selected_level", "Selected_plane").
#include <array>

#include "ads/ads_controller.h"
#include "ads/game_analytics.h"
#include "app/store/store.h"
#include "core/stored_keys.h"
#include "menus/aeroplane_store.h"
#include "menus/menu_controller.h"
#include "core/coin_wallet.h"

namespace keys = sky::keys;

namespace {

// Entry i belongs to aeroplane i + 1 and to planeLocks[i]. Aeroplane 0 has no entry because
// planeLockedNow() treats it as open from the start.
constexpr std::array<keys::TextKey, 3> kPlaneKeys{keys::kUnlockedPlane1, keys::kUnlockedPlane2,
                                                  keys::kUnlockedPlane3};
constexpr int kGameplayScene = 2;

void setActive(const sky::Ref<sky::SceneObject>& o, bool on) {
    if (o) o->setActive(on);
}

// Does nothing for an unset reference or an object without a Button, so callers need no checks of
// their own.
void setInteractable(const sky::Ref<sky::SceneObject>& o, bool on) {
    if (!o) return;
    if (auto* button = o->component<sky::ui::Button>()) button->setInteractable(on);
}

}  // namespace

// Decides whether playLevel() skips the aeroplane choice. Levels 4 and 7, and any number outside 1
// to 10, go through the choice screen.
bool MenuController::isDirectStartLevel(int levelNumber) {
    switch (levelNumber) {
        case 1: case 2: case 3: case 5: case 6: case 8: case 9: case 10: return true;
        default: return false;
    }
}

void MenuController::initLevelSelection() {
    world().setTimeScale(1);
    auto* store = world().service<sky::SettingsStore>();
    // Once the stored number reaches the count of level buttons there is nothing left to unlock,
    // so the offer goes away: with 10 buttons, a stored 10 hides it and a 9 keeps it.
    if (store && store->getInt(keys::kUnlockLevel.name, 0) >= static_cast<int>(levelButtons.size())) {
        setActive(rewardedVideoButton, false);
    }
    levelCheck();
}

void MenuController::levelCheck() {
    auto* store = world().service<sky::SettingsStore>();
    unlockedLevel = store ? keys::read(*store, keys::kUnlockLevel) : 1;
    // Only switches buttons on; the ones past the unlocked level keep the state they had. The
    // second bound matters when the stored number exceeds the buttons: 12 with 10 buttons enables
    // 10.
    for (int k = 0; k < unlockedLevel && k < static_cast<int>(levelButtons.size()); ++k) {
        setInteractable(levelButtons[static_cast<std::size_t>(k)], true);
    }
}

void MenuController::showRewardedAd() {
    clickSound();
    // Hands this menu to the ads controller. Nothing is unlocked here; the reward is granted in
    // rewardedVideoComplete().
    if (auto* ads = AdsController::instance.get()) ads->showRewardedAd(this);
}

void MenuController::rewardedVideoComplete() {
    auto* store = world().service<sky::SettingsStore>();
    if (!store) return;
    // Raises the stored number by one, counting from 0 when none is stored. The new value has to
    // be written before the offer test and levelCheck() below, as both read it back from the
    // store.
    store->setInt(keys::kUnlockLevel.name, store->getInt(keys::kUnlockLevel.name, 0) + 1);
    GameAnalytics::logDesignEvent("User Unlocked Level No: " +
                                    std::to_string(keys::read(*store, keys::kUnlockLevel)) +
                                    " from Rewarded Ad");
    if (store->getInt(keys::kUnlockLevel.name, 0) >= static_cast<int>(levelButtons.size())) {
        setActive(rewardedVideoButton, false);
    }
    levelCheck();
}

void MenuController::playLevel(int levelNumber) {
    clickSound();
    auto* store = world().service<sky::SettingsStore>();
    auto* ads = AdsController::instance.get();
    if (isDirectStartLevel(levelNumber)) {
        // The level goes into the store before startGame() asks for the gameplay scene, since the
        // store is how the choice reaches that scene.
        if (store) keys::write(*store, keys::kSelectedLevel, levelNumber);
        startGame();
        if (ads) ads->showInterstitial();
        return;
    }
    setActive(hangar2, true);
    setActive(planeSelectionScreen, true);
    setActive(levelSelectionScreen, false);
    // The two flags tell back() and onUpdate() which screen is open; they are switched together so
    // that only one is set.
    inPlaneSelection = true;
    inLevelSelection = false;
    writeCoins(planeSelectionCoinsText);
    if (store) keys::write(*store, keys::kSelectedLevel, levelNumber);
    if (ads) ads->showInterstitial();
    // Hides the lock picture (child 0) of each aeroplane the store marks as unlocked. This must
    // come before showPlaneState() below, which judges a lock by whether that child is active.
    for (std::size_t i = 0; i < kPlaneKeys.size() && i < planeLocks.size(); ++i) {
        if (store && keys::read(*store, kPlaneKeys[i]) == keys::kUnlockedValue && planeLocks[i] &&
            planeLocks[i]->childCount() > 0) {
            planeLocks[i]->child(0).setActive(false);
        }
    }
    // The screen opens on the stored aeroplane with its own panel (price and unlock when it
    // is locked), so START can never launch an aeroplane that was looked at but not bought.
    if (store) {
        int plane = keys::read(*store, keys::kSelectedPlane);
        // A stored number that fits no model falls back to aeroplane 0, for example 7 when the
        // hangar holds four.
        if (plane < 0 || static_cast<std::size_t>(plane) >= hangarPlanes.size()) plane = 0;
        showSelectedPlane(plane);
        showPlaneState(plane);
    }
}

// Reads the lock from the scene, not from the store: aeroplane 2 is locked while child 0 of
// planeLocks[1] is active. Whoever changes an unlock flag in the store must therefore update the
// lock objects before asking. A missing lock object, or one without children, counts as locked, so
// a gap in the scene data does not give an aeroplane away.
bool MenuController::planeLockedNow(int planeNumber) const {
    if (planeNumber == 0) return false;
    if (planeNumber < 0 || planeNumber > 3) return true;
    auto i = static_cast<std::size_t>(planeNumber - 1);
    if (i >= planeLocks.size() || !planeLocks[i] || planeLocks[i]->childCount() == 0) {
        return true;
    }
    return planeLocks[i]->child(0).activeSelf();
}

// Keeps START and the unlock button opposed: an open aeroplane can be started but not bought, a
// locked one bought but not started. The price panel is found as the parent of the price text, so
// moving that text in the scene changes what is hidden.
void MenuController::showPlaneState(int planeNumber) {
    sky::SceneObject* pricePanel =
        planePriceText ? planePriceText->object().parent() : nullptr;
    if (!planeLockedNow(planeNumber)) {
        setActive(startPlayingButton, true);
        if (pricePanel) pricePanel->setActive(false);
        setInteractable(unlockPlaneButton, false);
        return;
    }
    setInteractable(unlockPlaneButton, true);
    setActive(startPlayingButton, false);
    if (pricePanel) pricePanel->setActive(true);
    auto* wallet = CoinWallet::instance.get();
    if (planePriceText && wallet) {
        // Prices count from the first aeroplane that is for sale, so aeroplane 1 asks for price 0.
        planePriceText->setText(std::to_string(wallet->planePrice(planeNumber - 1)));
    }
}

void MenuController::selectPlane(int planeNumber) {
    if (auto* ads = AdsController::instance.get()) ads->destroyBanner();
    clickSound();
    if (auto* store = world().service<sky::SettingsStore>()) {
        // The number is stored even when the aeroplane is locked, because unlockPlane() learns
        // from the store which one to buy. showPlaneState() below hides START in that case.
        keys::write(*store, keys::kSelectedPlane, planeNumber);
    }
    showSelectedPlane(planeNumber);
    showPlaneState(planeNumber);
}

// Brings the screen in line with the store after unlocks or coins have changed. Locks are updated
// first, since showPlaneState() at the end reads them. Without a store nothing is touched.
void MenuController::refreshPlaneSelection() {
    auto* store = world().service<sky::SettingsStore>();
    if (!store) return;
    for (std::size_t i = 0; i < kPlaneKeys.size() && i < planeLocks.size(); ++i) {
        if (keys::read(*store, kPlaneKeys[i]) == keys::kUnlockedValue && planeLocks[i] &&
            planeLocks[i]->childCount() > 0) {
            planeLocks[i]->child(0).setActive(false);
        }
    }
    writeCoins(planeSelectionCoinsText);
    writeCoins(coinBalanceText);
    showPlaneState(keys::read(*store, keys::kSelectedPlane));
}

void MenuController::showSelectedPlane(int temp) {
    // All models go off before one goes on, so at most one is visible; a number outside the list
    // leaves the hangar empty and is logged.
    for (auto& plane : hangarPlanes) setActive(plane, false);
    if (temp >= 0 && static_cast<std::size_t>(temp) < hangarPlanes.size()) {
        setActive(hangarPlanes[static_cast<std::size_t>(temp)], true);
    } else {
        sky::log::error("Menus_Script_Handler: no aeroplane model " + std::to_string(temp) +
                        " (allPlanes holds " + std::to_string(hangarPlanes.size()) + ")");
    }
}

void MenuController::unlockPlane() {
    clickSound();
    auto* store = world().service<sky::SettingsStore>();
    int plane = store ? keys::read(*store, keys::kSelectedPlane) : 0;
    if (auto* wallet = CoinWallet::instance.get()) {
        // The shop counts from aeroplane 1, hence the minus one. For aeroplane 0 showPlaneState()
        // keeps the unlock button disabled.
        sky::menus::buyPlane(*wallet, plane - 1);
    } else {
        sky::log::error("Menus_Script_Handler: no coin wallet; nothing can be bought");
    }
}

void MenuController::confirmPlaneUnlock() {
    clickSound();
    setActive(notEnoughCoins, false);
    if (loadStore) {
        // Replays the screen's appearance animations; the screen stays open, and the coin
        // store the player said yes to opens over it.
        setActive(planeSelectionScreen, false);
        setActive(planeSelectionScreen, true);
        setActive(coinStore, true);
        return;
    }
    auto* store = world().service<sky::SettingsStore>();
    // Goes through playLevel() again with the stored level, which for level 4 reopens the
    // aeroplane choice with locks and coins read afresh. With nothing stored the level is 0, which
    // is no direct start and opens the same screen.
    playLevel(store ? store->getInt(keys::kSelectedLevel.name, 0) : 0);
}

void MenuController::cancelPlaneUnlock() {
    clickSound();
    setActive(notEnoughCoins, false);
}

void MenuController::startGame() {
    clickSound();
    // The loading screen is switched on before the scene change is requested, so it is already
    // active when loading begins.
    setActive(loadingScreenObject, true);
    world().loadScene(kGameplayScene);
}

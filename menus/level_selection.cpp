// The level and aeroplane choice of the main menu, handed to the gameplay scene through the
// settings store ("Selected_level", "Selected_plane").
#include <array>

#include "ads/ads_controller.h"
#include "ads/custom_analytics.h"
#include "app/store/store.h"
#include "core/stored_keys.h"
#include "menus/aeroplane_store.h"
#include "menus/menus_script_handler.h"
#include "core/my_store_handler.h"

namespace keys = sky::keys;

namespace {

constexpr std::array<keys::TextKey, 3> kPlaneKeys{keys::kUnlockedPlane1, keys::kUnlockedPlane2,
                                                  keys::kUnlockedPlane3};
constexpr int kGameplayScene = 2;

void setActive(const sky::Ref<sky::SceneObject>& o, bool on) {
    if (o) o->setActive(on);
}

void setInteractable(const sky::Ref<sky::SceneObject>& o, bool on) {
    if (!o) return;
    if (auto* button = o->component<sky::ui::Button>()) button->setInteractable(on);
}

}  // namespace

bool Menus_Script_Handler::isDirectStartLevel(int levelNumber) {
    switch (levelNumber) {
        case 1: case 2: case 3: case 5: case 6: case 8: case 9: case 10: return true;
        default: return false;
    }
}

void Menus_Script_Handler::level_selection_initaliztion() {
    world().setTimeScale(1);
    auto* store = world().service<sky::SettingsStore>();
    if (store && store->getInt(keys::kUnlockLevel.name, 0) >= static_cast<int>(level.size())) {
        setActive(rewardedAdsButton, false);
    }
    levelCheck();
}

void Menus_Script_Handler::levelCheck() {
    auto* store = world().service<sky::SettingsStore>();
    playerPrefUnlockValue = store ? keys::read(*store, keys::kUnlockLevel) : 1;
    for (int k = 0; k < playerPrefUnlockValue && k < static_cast<int>(level.size()); ++k) {
        setInteractable(level[static_cast<std::size_t>(k)], true);
    }
}

void Menus_Script_Handler::ShowRewardedAd() {
    clickSound();
    if (auto* ads = AdsController::AdUtility.get()) ads->ShowRewardedAd(this);
}

void Menus_Script_Handler::RewardedVideoComplete() {
    auto* store = world().service<sky::SettingsStore>();
    if (!store) return;
    store->setInt(keys::kUnlockLevel.name, store->getInt(keys::kUnlockLevel.name, 0) + 1);
    CustomAnalytics::logDesignEvent("User Unlocked Level No: " +
                                    std::to_string(keys::read(*store, keys::kUnlockLevel)) +
                                    " from Rewarded Ad");
    if (store->getInt(keys::kUnlockLevel.name, 0) >= static_cast<int>(level.size())) {
        setActive(rewardedAdsButton, false);
    }
    levelCheck();
}

void Menus_Script_Handler::PlayLevel(int levelNumber) {
    clickSound();
    auto* store = world().service<sky::SettingsStore>();
    auto* ads = AdsController::AdUtility.get();
    if (isDirectStartLevel(levelNumber)) {
        if (store) keys::write(*store, keys::kSelectedLevel, levelNumber);
        startPlayingGame();
        if (ads) ads->ShowInterstitialAd();
        return;
    }
    setActive(hanger2, true);
    setActive(planeSelection, true);
    setActive(level_selection, false);
    inPlaneSelection = true;
    inLevelSelection = false;
    writeCoins(planeSelection_Coins);
    if (store) keys::write(*store, keys::kSelectedLevel, levelNumber);
    if (ads) ads->ShowInterstitialAd();
    for (std::size_t i = 0; i < kPlaneKeys.size() && i < planeLocked.size(); ++i) {
        if (store && keys::read(*store, kPlaneKeys[i]) == keys::kUnlockedValue && planeLocked[i] &&
            planeLocked[i]->childCount() > 0) {
            planeLocked[i]->child(0).setActive(false);
        }
    }
    // The screen opens on the stored aeroplane with its own panel (price and unlock when it
    // is locked), so START can never launch an aeroplane that was looked at but not bought.
    if (store) {
        int plane = keys::read(*store, keys::kSelectedPlane);
        if (plane < 0 || static_cast<std::size_t>(plane) >= allPlanes.size()) plane = 0;
        turnOnSelectedPlane(plane);
        showPlaneState(plane);
    }
}

bool Menus_Script_Handler::planeLockedNow(int planeNumber) const {
    if (planeNumber == 0) return false;
    if (planeNumber < 0 || planeNumber > 3) return true;
    auto i = static_cast<std::size_t>(planeNumber - 1);
    if (i >= planeLocked.size() || !planeLocked[i] || planeLocked[i]->childCount() == 0) {
        return true;
    }
    return planeLocked[i]->child(0).activeSelf();
}

void Menus_Script_Handler::showPlaneState(int planeNumber) {
    sky::SceneObject* pricePanel =
        planeLockedToBeUnlocked ? planeLockedToBeUnlocked->object().parent() : nullptr;
    if (!planeLockedNow(planeNumber)) {
        setActive(startPlaying_Level, true);
        if (pricePanel) pricePanel->setActive(false);
        setInteractable(unlockPlaneButton, false);
        return;
    }
    setInteractable(unlockPlaneButton, true);
    setActive(startPlaying_Level, false);
    if (pricePanel) pricePanel->setActive(true);
    auto* wallet = MyStoreHandler::myStoreInstance.get();
    if (planeLockedToBeUnlocked && wallet) {
        planeLockedToBeUnlocked->setText(std::to_string(wallet->returnCostOfProduct(planeNumber - 1)));
    }
}

void Menus_Script_Handler::planeSelectedStartPlaying(int planeNumber) {
    if (auto* ads = AdsController::AdUtility.get()) ads->DestroyBannerAd();
    clickSound();
    if (auto* store = world().service<sky::SettingsStore>()) {
        keys::write(*store, keys::kSelectedPlane, planeNumber);
    }
    turnOnSelectedPlane(planeNumber);
    showPlaneState(planeNumber);
}

void Menus_Script_Handler::refreshPlaneSelection() {
    auto* store = world().service<sky::SettingsStore>();
    if (!store) return;
    for (std::size_t i = 0; i < kPlaneKeys.size() && i < planeLocked.size(); ++i) {
        if (keys::read(*store, kPlaneKeys[i]) == keys::kUnlockedValue && planeLocked[i] &&
            planeLocked[i]->childCount() > 0) {
            planeLocked[i]->child(0).setActive(false);
        }
    }
    writeCoins(planeSelection_Coins);
    writeCoins(totalCoinsEarned_text);
    showPlaneState(keys::read(*store, keys::kSelectedPlane));
}

void Menus_Script_Handler::turnOnSelectedPlane(int temp) {
    for (auto& plane : allPlanes) setActive(plane, false);
    if (temp >= 0 && static_cast<std::size_t>(temp) < allPlanes.size()) {
        setActive(allPlanes[static_cast<std::size_t>(temp)], true);
    } else {
        sky::log::error("Menus_Script_Handler: no aeroplane model " + std::to_string(temp) +
                        " (allPlanes holds " + std::to_string(allPlanes.size()) + ")");
    }
}

void Menus_Script_Handler::unlockPlane() {
    clickSound();
    auto* store = world().service<sky::SettingsStore>();
    int plane = store ? keys::read(*store, keys::kSelectedPlane) : 0;
    if (auto* wallet = MyStoreHandler::myStoreInstance.get()) {
        sky::menus::buyProduct(*wallet, plane - 1);
    } else {
        sky::log::error("Menus_Script_Handler: no coin wallet; nothing can be bought");
    }
}

void Menus_Script_Handler::yesPlaneConfirmation() {
    clickSound();
    setActive(notEnoughCoins, false);
    if (loadStore) {
        // Replays the screen's appearance animations; the screen stays open.
        setActive(planeSelection, false);
        setActive(planeSelection, true);
        return;
    }
    auto* store = world().service<sky::SettingsStore>();
    PlayLevel(store ? store->getInt(keys::kSelectedLevel.name, 0) : 0);
}

void Menus_Script_Handler::noPlaneConfirmation() {
    clickSound();
    setActive(notEnoughCoins, false);
}

void Menus_Script_Handler::startPlayingGame() {
    clickSound();
    setActive(loadingScreenObject, true);
    world().loadScene(kGameplayScene);
}

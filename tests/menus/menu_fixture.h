// A main-menu scene built in C++: the menu controller with its screens, level buttons,
// aeroplane models and lock markers, the unlock dialog and coin texts, the coin wallet, and
// (on request) the ads controller on the advertising stand-in in test mode.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ads/ads_controller.h"
#include "app/engine/engine.h"
#include "app/packages/ads/ads.h"
#include "app/store/store.h"
#include "app/ui/ui.h"
#include "menus/menus_script_handler.h"
#include "core/my_store_handler.h"

struct MenuScene {
    std::unique_ptr<sky::SettingsStore> store = sky::SettingsStore::openInMemory();
    sky::ads::AdNetwork network{[] {
        sky::ads::NetworkConfig c;
        c.testMode = true;
        c.loadDelaySeconds = 0.5;
        c.initDelaySeconds = 0.2;
        return c;
    }()};
    sky::ads::MainThreadPump pump{network};
    sky::World world;
    MyStoreHandler* wallet = nullptr;
    Menus_Script_Handler* menu = nullptr;
    AdsController* ads = nullptr;
    sky::ui::Text* dialogText = nullptr;

    MenuScene() {
        sky::log::setQuiet(true);
        world.provide(store.get());
        world.provide(&network);
        world.addSystem(&pump);
        world.setSceneLoader([](sky::World&, int) { return true; });
        AdsController::isInitialized = false;
        AdsController::AdUtility.reset();
        MyStoreHandler::myStoreInstance.reset();
    }
    ~MenuScene() { world.removeSystem(&pump); }

    sky::SceneObject& obj(const std::string& name, sky::SceneObject* parent = nullptr,
                          bool active = true) {
        auto& o = world.createObject(name, parent);
        o.setActive(active);
        return o;
    }
    sky::ui::Text* text(const std::string& name, sky::SceneObject* parent = nullptr) {
        return &obj(name, parent).addComponent<sky::ui::Text>();
    }

    /// The wallet with prices 100, 200, 300, 400 for aeroplanes 1 to 4.
    void addWallet() {
        wallet = &obj("Wallet").addComponent<MyStoreHandler>();
        wallet->costOfProduct = {100, 200, 300, 400};
        wallet->totalRewardsPerLevel = std::vector<int>(12, 100);
    }
    void addAds() {
        ads = &obj("Ads").addComponent<AdsController>();
        ads->RewardedID = "rewarded";
        ads->InterstitialID = "inter";
        ads->BannerID = "banner";
    }
    /// The menu controller with every reference it uses; `levels` level buttons (locked).
    void addMenu(int levels = 12) {
        auto& root = obj("Menu");
        menu = &root.addComponent<Menus_Script_Handler>();
        menu->main_menu_screen = &obj("MainMenuScreen", &root);
        menu->level_selection = &obj("LevelSelection", &root, false);
        menu->planeSelection = &obj("PlaneSelection", &root, false);
        menu->settings_Dialoug = &obj("Settings", &root, false);
        menu->loadingScreenObject = &obj("Loading", &root, false);
        auto& dialog = obj("UnlockDialog", &root, false);
        obj("Frame", &dialog);
        dialogText = text("Message", &obj("MessageHolder", &dialog));
        menu->notEnoughCoins = &dialog;
        menu->lowCheck = &obj("Low", menu->settings_Dialoug.get());
        menu->mediumCheck = &obj("Medium", menu->settings_Dialoug.get(), false);
        menu->highCheck = &obj("High", menu->settings_Dialoug.get(), false);
        menu->hanger1 = &obj("Hanger1", &root);
        menu->hanger2 = &obj("Hanger2", &root, false);
        for (int k = 1; k <= levels; ++k) {
            auto& b = obj("Level" + std::to_string(k), menu->level_selection.get());
            b.addComponent<sky::ui::Button>().setInteractable(false);
            menu->level.push_back(&b);
        }
        menu->rewardedAdsButton = &obj("RewardedUnlock", menu->level_selection.get());
        for (int n = 0; n <= 4; ++n) {
            menu->allPlanes.push_back(&obj("Plane" + std::to_string(n), menu->planeSelection.get(), n == 0));
        }
        for (int n = 1; n <= 3; ++n) {
            auto& marker = obj("Lock" + std::to_string(n), menu->planeSelection.get());
            obj("Overlay", &marker);
            menu->planeLocked.push_back(&marker);
        }
        auto& unlock = obj("UnlockButton", menu->planeSelection.get());
        unlock.addComponent<sky::ui::Button>();
        menu->unlockPlaneButton = &unlock;
        menu->startPlaying_Level = &obj("Start", menu->planeSelection.get());
        menu->planeLockedToBeUnlocked = text("Price", &obj("PricePanel", menu->planeSelection.get()));
        menu->totalCoinsEarned_text = text("Coins", menu->main_menu_screen.get());
        menu->planeSelection_Coins = text("PlaneCoins", menu->planeSelection.get());
        menu->dailyBonusAnimation = &obj("BonusAnimation", &root, false);
    }
    /// Everything, then the first frame (the menu's start).
    void start() {
        if (!wallet) addWallet();
        if (!menu) addMenu();
        world.frame(1.0 / 60);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.frame(1.0 / 60);
    }
    void settle(double seconds = 1.0) {
        network.advance(seconds);
        world.frame(1.0 / 60);
    }

    bool interactable(int levelNumber) const {
        return menu->level[static_cast<std::size_t>(levelNumber - 1)]->component<sky::ui::Button>()->interactable;
    }
    bool overlayShown(int plane) const {
        return menu->planeLocked[static_cast<std::size_t>(plane - 1)]->child(0).activeSelf();
    }
    sky::SceneObject* pricePanel() const { return menu->planeLockedToBeUnlocked->object().parent(); }
    bool unlockInteractable() const {
        return menu->unlockPlaneButton->component<sky::ui::Button>()->interactable;
    }
};

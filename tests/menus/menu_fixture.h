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
#include "menus/menu_controller.h"
#include "core/coin_wallet.h"

// Keeps one menu world in memory, with its settings store, an advert network and the pump that
// ties the network to the world's frames. The constructor clears static state left by an earlier
// scene; a test then writes stored values, calls addAds if it needs adverts, and calls start,
// which adds a missing wallet and menu and runs the first frame. Later, frames moves the game's
// time, while settle moves the advert clock and runs a single frame. The small queries read the
// objects built by addMenu, so they need it or start to have run.
struct MenuScene {
    std::unique_ptr<sky::SettingsStore> store = sky::SettingsStore::openInMemory();
    // The lambda is called on the spot because the network takes its settings at construction.
    // With 0.2 s to initialise and 0.5 s to load, the default settle of one second covers either
    // wait. The network stands before the pump, which is built from it.
    sky::ads::AdNetwork network{[] {
        sky::ads::NetworkConfig c;
        c.testMode = true;
        c.loadDelaySeconds = 0.5;
        c.initDelaySeconds = 0.2;
        return c;
    }()};
    sky::ads::MainThreadPump pump{network};
    sky::World world;
    // These stay null until the matching add function has run; the world's objects own what they
    // point to.
    CoinWallet* wallet = nullptr;
    MenuController* menu = nullptr;
    AdsController* ads = nullptr;
    sky::ui::Text* dialogText = nullptr;

    MenuScene() {
        sky::log::setQuiet(true);
        world.provide(store.get());
        world.provide(&network);
        world.addSystem(&pump);
        // Every scene index is accepted and nothing is built, so a test learns of a scene change
        // from sceneIndex alone.
        world.setSceneLoader([](sky::World&, int) { return true; });
        // These are static and outlast a scene; without the reset, a test could meet the
        // controllers of the one before it.
        AdsController::isInitialized = false;
        AdsController::instance.reset();
        CoinWallet::instance.reset();
    }
    // The destructor's body runs before the members are destroyed, so pump and world both still
    // exist here.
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
        wallet = &obj("Wallet").addComponent<CoinWallet>();
        wallet->planePrices = {100, 200, 300, 400};
        wallet->levelRewards = std::vector<int>(12, 100);
    }
    // Start does not call this, so a test that wants adverts at the menu's first frame must call
    // it beforehand.
    void addAds() {
        ads = &obj("Ads").addComponent<AdsController>();
        ads->rewardedUnitId = "rewarded";
        ads->interstitialUnitId = "inter";
        ads->bannerUnitId = "banner";
    }
    /// The menu controller with every reference it uses; `levels` level buttons (locked).
    void addMenu(int levels = 12) {
        auto& root = obj("Menu");
        menu = &root.addComponent<MenuController>();
        // Only the main menu screen and its hangar start active, so a screen that a test finds
        // open was opened by the menu.
        menu->mainMenuScreen = &obj("MainMenuScreen", &root);
        menu->levelSelectionScreen = &obj("LevelSelection", &root, false);
        menu->planeSelectionScreen = &obj("PlaneSelection", &root, false);
        menu->settingsDialog = &obj("Settings", &root, false);
        menu->loadingScreenObject = &obj("Loading", &root, false);
        auto& dialog = obj("UnlockDialog", &root, false);
        obj("Frame", &dialog);
        dialogText = text("Message", &obj("MessageHolder", &dialog));
        menu->notEnoughCoins = &dialog;
        menu->lowCheck = &obj("Low", menu->settingsDialog.get());
        menu->mediumCheck = &obj("Medium", menu->settingsDialog.get(), false);
        menu->highCheck = &obj("High", menu->settingsDialog.get(), false);
        menu->hangar1 = &obj("Hanger1", &root);
        menu->hangar2 = &obj("Hanger2", &root, false);
        for (int k = 1; k <= levels; ++k) {
            auto& b = obj("Level" + std::to_string(k), menu->levelSelectionScreen.get());
            b.addComponent<sky::ui::Button>().setInteractable(false);
            // Buttons are added in level order, so level k sits at index k - 1, which interactable
            // relies on.
            menu->levelButtons.push_back(&b);
        }
        menu->rewardedVideoButton = &obj("RewardedUnlock", menu->levelSelectionScreen.get());
        for (int n = 0; n <= 4; ++n) {
            menu->hangarPlanes.push_back(&obj("Plane" + std::to_string(n), menu->planeSelectionScreen.get(), n == 0));
        }
        // There are five models but markers only for aeroplanes 1 to 3, so overlayShown must not
        // be asked about 0 or 4.
        for (int n = 1; n <= 3; ++n) {
            auto& marker = obj("Lock" + std::to_string(n), menu->planeSelectionScreen.get());
            // The overlay has to be the marker's first child, because overlayShown reads child 0.
            obj("Overlay", &marker);
            menu->planeLocks.push_back(&marker);
        }
        auto& unlock = obj("UnlockButton", menu->planeSelectionScreen.get());
        unlock.addComponent<sky::ui::Button>();
        menu->unlockPlaneButton = &unlock;
        menu->startPlayingButton = &obj("Start", menu->planeSelectionScreen.get());
        // The text sits directly under its panel, as pricePanel finds the panel through the text's
        // parent.
        menu->planePriceText = text("Price", &obj("PricePanel", menu->planeSelectionScreen.get()));
        menu->coinBalanceText = text("Coins", menu->mainMenuScreen.get());
        menu->planeSelectionCoinsText = text("PlaneCoins", menu->planeSelectionScreen.get());
        menu->dailyBonusAnimation = &obj("BonusAnimation", &root, false);
    }
    /// Everything, then the first frame (the menu's start).
    void start() {
        // A wallet or menu that the test has already added and adjusted is kept.
        if (!wallet) addWallet();
        if (!menu) addMenu();
        world.frame(1.0 / 60);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.frame(1.0 / 60);
    }
    void settle(double seconds = 1.0) {
        // The clock moves first, so the frame sees what has fallen due. The game's own time
        // advances by 1/60 s whatever is passed, so game timers need frames instead.
        network.advance(seconds);
        world.frame(1.0 / 60);
    }

    bool interactable(int levelNumber) const {
        // Level numbers count from 1; a 0 would become -1 and turn into a huge index in the cast.
        return menu->levelButtons[static_cast<std::size_t>(levelNumber - 1)]->component<sky::ui::Button>()->interactable;
    }
    bool overlayShown(int plane) const {
        return menu->planeLocks[static_cast<std::size_t>(plane - 1)]->child(0).activeSelf();
    }
    sky::SceneObject* pricePanel() const { return menu->planePriceText->object().parent(); }
    bool unlockInteractable() const {
        return menu->unlockPlaneButton->component<sky::ui::Button>()->interactable;
    }
};

// A world with a settings store in memory, the advertising stand-in in test mode (its
// main-thread queue drained every frame) and one ads controller.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <thread>

#include "ads/ads_controller.h"
#include "core/rewarded_video_listener.h"
#include "app/engine/engine.h"
#include "app/packages/ads/ads.h"
#include "app/store/store.h"

/// A component that counts the rewards it receives and the thread they arrive on.
class CountingListener : public sky::Component, public RewardedVideoListener {
    SKY_COMPONENT(CountingListener)
public:
    int rewards = 0;
    std::thread::id thread;
    void rewardedVideoComplete() override {
        ++rewards;
        thread = std::this_thread::get_id();
    }
    bool wantsUpdate() const override { return false; }
};

/// A component that asks for videos without being a listener.
class NotAListener : public sky::Component {
    SKY_COMPONENT(NotAListener)
public:
    bool wantsUpdate() const override { return false; }
};

/// Runs a step once, from inside a frame (as scene loads and spawns happen in the game).
class DuringFrame : public sky::Component {
    SKY_COMPONENT(DuringFrame)
public:
    std::function<void()> step;
    void onUpdate() override {
        if (auto s = std::exchange(step, nullptr)) s();
    }
};

struct AdsWorld {
    static sky::ads::NetworkConfig config() {
        sky::ads::NetworkConfig c;
        c.testMode = true;
        c.loadDelaySeconds = 0.5;
        c.initDelaySeconds = 0.2;
        return c;
    }

    std::unique_ptr<sky::SettingsStore> store = sky::SettingsStore::openInMemory();
    sky::ads::AdNetwork network{config()};
    sky::ads::MainThreadPump pump{network};
    sky::World world;
    AdsController* ads = nullptr;
    sky::SceneObject* loading = nullptr;

    explicit AdsWorld(bool withController = true) {
        sky::log::setQuiet(true);
        AdsController::isInitialized = false;
        world.provide(store.get());
        world.provide(&network);
        world.addSystem(&pump);
        if (!withController) return;
        auto& obj = world.createObject("Ads");
        ads = &obj.addComponent<AdsController>();
        loading = &world.createObject("Loading");
        loading->setActive(false);
        ads->loadingScreen = loading;
        ads->bannerUnitId = "banner";
        ads->interstitialUnitId = "inter";
        ads->rewardedUnitId = "rewarded";
        ads->appOpenUnitId = "open";
    }
    ~AdsWorld() { world.removeSystem(&pump); }

    /// Creates an object with component T during the next frame; returns the object's name.
    template <class T>
    void addDuringFrame(const std::string& name) {
        auto& runner = world.createObject("Runner").addComponent<DuringFrame>();
        runner.step = [this, name] { world.createObject(name).addComponent<T>(); };
        world.frame(1.0 / 60);
    }

    /// Lets the network's worker run for `seconds`, then runs one frame so the main thread
    /// takes over what it reported.
    void settle(double seconds = 1.0) {
        network.advance(seconds);
        world.frame(1.0 / 60);
    }
    /// Closes the full-screen advert and lets the next one load.
    void closeAndReload() {
        network.closeFullScreen();
        settle(0);
        settle(1);
    }
    bool interstitialReady() const { return ads->interstitialAd && ads->interstitialAd->isLoaded(); }
    /// Initialises the controller and lets start-up finish (the app-open advert closed).
    void initialise() {
        ads->initialize(true);
        settle();
        settle();
        network.closeFullScreen();
        settle();
    }
};

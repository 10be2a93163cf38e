// Services the gameplay controller only notifies: the ads controller and big banner, the
// analytics wrapper, and the follow cameras and minimap of the platform packages. Their owners
// live in modules that depend on gameplay/ (or are not linked into every program), so each
// call goes through a slot here. The owner fills the slots once at start-up; an empty slot
// is a no-op that writes a debug line. The game uses no result of any of them.
//
//   sky::GameServices::showBannerad = [] { if (auto* ads = AdUtility) ads->showBannerad(); };
//
// All slots are called on the main thread.
#pragma once

#include <functional>
#include <string>

#include "app/engine/engine.h"

namespace sky {

struct GameServices {
    // --- ads controller (`AdUtility`) -----------------------------------------------------------
    /// Request and show the banner (`showBannerad()`).
    static inline std::function<void()> showBannerad;
    /// `DestroyBannerAd()`.
    static inline std::function<void()> DestroyBannerAd;
    /// `ShowInterstitialAd()`.
    static inline std::function<void()> ShowInterstitialAd;

    // --- big banner (`BigBannerAd.Instance`) --------------------------------------------------
    /// `showBigBanner` at its left position.
    static inline std::function<void()> showBigBannerLeft;
    /// `hideBigBanner()`.
    static inline std::function<void()> hideBigBanner;

    // --- analytics (`CustomAnalytics` static operations)
    // ------------------------------------------
    /// `logLevelStarted(eventName, level)`.
    static inline std::function<void(const std::string&, const std::string&)> logLevelStarted;
    /// `logLevelCompleted(eventName, level)`.
    static inline std::function<void(const std::string&, const std::string&)> logLevelCompleted;
    /// `logLevelFailed(eventName, level)`.
    static inline std::function<void(const std::string&, const std::string&)> logLevelFailed;
    /// `logDesignEvent(text)`.
    static inline std::function<void(const std::string&)> logDesignEvent;

    // --- platform packages ---------------------------------------------------------------------
    /// The aeroplane follow camera on `camera` follows `target`.
    static inline std::function<void(SceneObject& camera, SceneObject& target)>
        setPlaneCameraTarget;
    /// The ground-vehicle follow camera on `camera` follows `vehicle`.
    static inline std::function<void(SceneObject& camera, SceneObject& vehicle)>
        setVehicleCameraTarget;
    /// Switches the ground-vehicle follow camera's usable flag.
    static inline std::function<void(SceneObject& camera, bool usable)> setVehicleCameraUsable;
    /// The minimap on `minimap` tracks `target`.
    static inline std::function<void(SceneObject& minimap, SceneObject& target)> setMinimapTarget;

    /// Calls a slot, or logs that nobody filled it.
    template <class Fn, class... Args>
    static void call(const Fn& slot, const char* name, Args&&... args) {
        if (slot) {
            slot(std::forward<Args>(args)...);
        } else {
            log::debug(std::string("service not connected: ") + name);
        }
    }

    /// Empties every slot (tests, and a program shutting its services down).
    static void reset() {
        showBannerad = {};
        DestroyBannerAd = {};
        ShowInterstitialAd = {};
        showBigBannerLeft = {};
        hideBigBanner = {};
        logLevelStarted = {};
        logLevelCompleted = {};
        logLevelFailed = {};
        logDesignEvent = {};
        setPlaneCameraTarget = {};
        setVehicleCameraTarget = {};
        setVehicleCameraUsable = {};
        setMinimapTarget = {};
    }
};

}  // namespace sky

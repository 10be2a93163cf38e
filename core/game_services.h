// Services the game's components call but do not own: the ads controller and big banner, the
// analytics wrapper, the follow cameras and minimap of the platform packages, and the coin
// wallet's purchase and rewarded-video actions of the menus. Their owners live in libraries
// above or beside the caller's, so each call goes through one slot of this context object.
//
// The game module fills one GameServices at start-up and provides it as a world service; a
// component reaches it with GameServices::of(world()). An empty slot (or no context at all,
// as in a test that connects nothing) is a no-op that writes a debug line. The callers use no
// result of any of them. Every slot is called on the main thread.
#pragma once

#include <functional>
#include <string>

#include "app/engine/engine.h"

class CoinWallet;

namespace sky {

struct GameServices {
    // --- ads controller ------------------------------------------------------------------------
    /// Request and show the banner.
    std::function<void()> showBanner;
    std::function<void()> destroyBanner;
    std::function<void()> showInterstitial;
    /// A rewarded video whose completion is reported to `listener` (a RewardedVideoListener).
    std::function<void(Component& listener)> showRewardedAd;

    // --- big banner -----------------------------------------------------------------------------
    /// The medium rectangle at its left position.
    std::function<void()> showBigBannerLeft;
    std::function<void()> hideBigBanner;

    // --- analytics ------------------------------------------------------------------------------
    std::function<void(const std::string& eventName, const std::string& level)> logLevelStarted;
    std::function<void(const std::string& eventName, const std::string& level)> logLevelCompleted;
    std::function<void(const std::string& eventName, const std::string& level)> logLevelFailed;
    std::function<void(const std::string& text)> logDesignEvent;

    // --- platform packages ----------------------------------------------------------------------
    /// The aeroplane follow camera on `camera` follows `target`.
    std::function<void(SceneObject& camera, SceneObject& target)> setPlaneCameraTarget;
    /// The ground-vehicle follow camera on `camera` follows `vehicle`.
    std::function<void(SceneObject& camera, SceneObject& vehicle)> setVehicleCameraTarget;
    /// Switches the ground-vehicle follow camera's usable flag.
    std::function<void(SceneObject& camera, bool usable)> setVehicleCameraUsable;
    /// The minimap on `minimap` tracks `target`.
    std::function<void(SceneObject& minimap, SceneObject& target)> setMinimapTarget;

    // --- menus ----------------------------------------------------------------------------------
    /// Buys aeroplane productNumber + 1 with the wallet's coins (the unlock dialog's feedback).
    std::function<void(CoinWallet& wallet, int productNumber)> buyPlane;
    /// Pays the rewarded-video coins into the wallet and shows the new balance.
    std::function<void()> payRewardedVideo;

    /// The context provided to `world`, or nullptr.
    static GameServices* of(World& world) { return world.service<GameServices>(); }

    /// Calls slot `member` of the world's context, or logs that nobody filled it.
    template <class Slot, class... Args>
    static void call(World& world, Slot GameServices::*member, const char* name, Args&&... args) {
        GameServices* services = of(world);
        if (services && services->*member) {
            (services->*member)(std::forward<Args>(args)...);
        } else {
            log::debug(std::string("service not connected: ") + name);
        }
    }
};

}  // namespace sky

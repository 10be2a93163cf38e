// Play stands still while the player cannot see it. While a dialog that stops play (the
// objective, pause, fare, result and rate dialogs) or a full-screen advert is on screen, the
// driving and flying actions are suspended, so no key, stick or on-screen control moves the
// vehicle, and level timers (which ask `holding()`) do not count. Under a full-screen advert
// over a running level the whole game stands still, as behind the pause dialog, and goes on at
// the speed it had when the advert closes.
#pragma once

#include <string>
#include <vector>

#include "app/engine/engine.h"

class PlayHold : public sky::Component {
    SKY_COMPONENT(PlayHold)
public:
    std::vector<sky::Ref<sky::SceneObject>> dialogs;  ///< each stops play while it is shown
    std::vector<std::string> actions;                 ///< the input actions held at rest

    /// The game's time scale under a full-screen advert: the pause dialog's near-stop.
    static constexpr double kAdvertTimeScale = 1e-7;

    void onStart() override;
    // After the frame's dialogs and adverts have changed, so the next physics steps see it.
    void onLateUpdate() override;
    void onDisabled() override;

    /// Play is held now (a dialog that stops play or a full-screen advert is on screen).
    bool holding() const { return holding_; }
    /// Whether the scene's hold holds play; false in a scene without one.
    static bool holding(const sky::World& world);

    bool dialogShown() const;
    bool advertShown() const;

private:
    void suspendActions(bool on);
    void holdTime(bool on);
    bool holding_ = false;
    bool suspended_ = false;
    bool timeHeld_ = false;
    double timeScaleBefore_ = 1;
};

// The sensitivity slider of the settings dialog: how far a full key, stick or tilt deflection
// moves the controls. Stored, and handed to the input service at start and on every change.
#pragma once

#include "app/engine/engine.h"
#include "app/ui/ui.h"

namespace sky {
class SettingsStore;
}

class ControlSensitivity : public sky::Component {
    SKY_COMPONENT(ControlSensitivity)
public:
    sky::Ref<sky::ui::Slider> slider;  ///< its range is the sensitivity range

    void onEnabled() override;
    /// Bound to the slider's value change: applies and stores the slider's value.
    void changeSensitivity();
    bool wantsUpdate() const override { return false; }

    /// The stored value in range; an out-of-range or damaged one is logged and replaced.
    static float stored(const sky::SettingsStore& store);
    /// Hands the stored value to the input service before the first scene, so it holds in a
    /// level started straight from the command line as well as after the menu.
    static void applyStored(sky::World& world);
};

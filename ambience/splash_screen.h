// The splash scene's one behaviour: hand over to the main menu.
#pragma once

#include "app/engine/engine.h"

namespace sky {

class SplashScreen : public Component {
    SKY_COMPONENT(SplashScreen)
public:
    /// Real seconds the splash stays up. Loading the menu at once left the splash unseen (a
    /// black first frame, then the menu), so the first thing a player saw was the consent dialog.
    float showSeconds = 1.5f;
    void onStart() override;
    bool wantsUpdate() const override { return false; }
};

}  // namespace sky

// The splash scene's one behaviour: hand over to the main menu.
#pragma once

#include "app/engine/engine.h"

namespace sky {

class SplashScreen : public Component {
    SKY_COMPONENT(SplashScreen)
public:
    void onStart() override;
    bool wantsUpdate() const override { return false; }
};

}  // namespace sky

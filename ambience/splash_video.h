// The splash scene's one behaviour: hand over to the main menu.
#pragma once

#include "app/engine/engine.h"

namespace sky {

class SplashVideo : public Component {
    SKY_COMPONENT(SplashVideo)
public:
    void onStart() override;
    bool wantsUpdate() const override { return false; }
};

}  // namespace sky

// Stops drawing its object while no camera sees it and draws it again once one does.
#pragma once

#include "app/engine/engine.h"

class OffscreenHider : public sky::Component {
    SKY_COMPONENT(OffscreenHider)
public:
    void onBecameInvisible() override;
    void onBecameVisible() override;
    bool wantsUpdate() const override { return false; }

private:
    void setDrawn(bool drawn);
};

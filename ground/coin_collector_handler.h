// Switches the fare dialog (the first child of its object) on and off; bound by the scene to
// whatever opens and closes the dialog.
#pragma once

#include "app/engine/engine.h"

class CoinCollectorHandler : public sky::Component {
    SKY_COMPONENT(CoinCollectorHandler)
public:
    void TurnCoinCollector(bool check);
    bool wantsUpdate() const override { return false; }
};

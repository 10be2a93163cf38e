// The price on a locked aeroplane's card: filled from the wallet's price table whenever the
// card is shown, so the card and the unlock panel always agree on what the aeroplane costs.
#pragma once

#include "app/engine/engine.h"

class PlanePriceLabel : public sky::Component {
    SKY_COMPONENT(PlanePriceLabel)
public:
    int productNumber = 0;  ///< the wallet's product (aeroplane productNumber + 1)

    void onEnabled() override;
    bool wantsUpdate() const override { return false; }
};

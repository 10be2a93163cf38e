// A passenger vanishes a moment after reaching the vehicle's entry point.
#pragma once

#include "app/engine/engine.h"

class BoardingPoint : public sky::Component {
    SKY_COMPONENT(BoardingPoint)
public:
    static constexpr double kVanishDelay = 1.1;  ///< game seconds

    void onTriggerEnter(sky::Collider& other) override;
    bool wantsUpdate() const override { return false; }
};

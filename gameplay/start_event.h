// Calls a list of operations once, before the first frame after its object goes live: how
// scene data starts something when a level opens (an intro sequence, say) without code of
// its own.
#pragma once

#include "app/engine/engine.h"
#include "app/scenedata/registry.h"

class StartEvent : public sky::Component {
    SKY_COMPONENT(StartEvent)
public:
    sky::data::Event onStarted;

    void onStart() override { onStarted.invoke(); }
    bool wantsUpdate() const override { return false; }
};

// The developer tools switch: on only with the program's --developer option. Shipping paths
// (the player's settings dialog, the gameplay controller's update) leave their test switches
// alone unless it is on. The game module provides it as a world service.
#pragma once

#include "app/engine/engine.h"
#include "app/scenedata/registry.h"

namespace sky {

struct DeveloperMode {
    bool enabled = false;

    /// True when the world's program runs with the developer tools.
    static bool on(World& world) {
        auto* mode = world.service<DeveloperMode>();
        return mode && mode->enabled;
    }
};

}  // namespace sky

/// Put on a developer-only control (the advert test screen's button): its object is switched
/// off as it is created unless the developer tools are on.
class DeveloperOnly : public sky::Component {
    SKY_COMPONENT(DeveloperOnly)
public:
    void onCreated() override;
    bool wantsUpdate() const override { return false; }
};

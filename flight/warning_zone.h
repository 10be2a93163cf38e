// A warning zone: when the player flies in, a banner flashes a message for 3 s and, if the
// zone says so, an alternative ring opens once the banner is gone.
#pragma once

#include <string>

#include "app/engine/engine.h"
#include "app/physics/components.h"

class WarningZone : public sky::Component {
    SKY_COMPONENT(WarningZone)
public:
    sky::Ref<sky::SceneObject> banner;  ///< the banner; its child 0 holds the text widget
    std::string message;
    bool opensAlternativeRing = false;
    sky::Ref<sky::SceneObject> alternativeRing;  ///< may be empty

    /// Game seconds the banner stays up after an entry.
    static constexpr double kShowSeconds = 3;

    void onTriggerEnter(sky::Collider& other) override;
    bool wantsUpdate() const override { return false; }

private:
    sky::Sequence hideWarning();
};

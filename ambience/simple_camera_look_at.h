// Keeps its object (usually a camera) turned towards a target, world up staying up.
#pragma once

#include "app/engine/engine.h"

class SimpleCameraLookAt : public sky::Component {
    SKY_COMPONENT(SimpleCameraLookAt)
public:
    sky::Ref<sky::SceneObject> target;  ///< nothing happens while empty

    void onUpdate() override;
};

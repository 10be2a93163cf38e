// The obstacles of a level stand as roots of the gameplay scene (their root is tagged
// "Environment", the tag the crash detector tests), while the level object holds the start
// point, rings and zones. This component on the level object switches its place on and off
// with it.
#pragma once

#include <vector>

#include "app/engine/engine.h"

class LevelEnvironment : public sky::Component {
    SKY_COMPONENT(LevelEnvironment)
public:
    std::vector<sky::Ref<sky::SceneObject>> roots;  ///< scene roots shown with this level

    void onEnabled() override;
    void onDisabled() override;
    bool wantsUpdate() const override { return false; }
};

// The shipped scenes loaded as --check-data loads them: each in its own world with physics and
// the asset library as services.
#pragma once

#include <memory>
#include <string>

#include "app/physics/physics_system.h"
#include "app/scenedata/scenedata.h"

namespace sky::checks::testing {

struct LoadedScene {
    data::AssetLibrary assets{SKY_TEST_ASSETS};
    World world;
    std::unique_ptr<PhysicsSystem> physics;
    std::string file;
    /// Loads build index `index` of the real assets; false when it cannot.
    bool load(int index);
    ~LoadedScene();
};

}  // namespace sky::checks::testing

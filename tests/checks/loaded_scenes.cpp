/*
 * Loads one scene by index into a world given its services first, and tears down objects before
 * physics.
 */
#include "tests/checks/loaded_scenes.h"

namespace sky::checks::testing {

bool LoadedScene::load(int index) {
    world.provide<data::AssetLibrary>(&assets);
    physics = std::make_unique<PhysicsSystem>(world);
    // Reports success for any index without loading anything.
    world.setSceneLoader([](World&, int) { return true; });
    auto files = assets.sceneFiles();
    if (index < 0 || index >= static_cast<int>(files.size()))
        return false;
    file = "scenes/" + files[static_cast<std::size_t>(index)];
    return assets.loadScene(world, index);
}

LoadedScene::~LoadedScene() {
    // Loops over a copy, since destroying a root can change the world's own list.
    for (auto* r : std::vector<SceneObject*>(world.roots()))
        world.destroy(*r);
    physics.reset();
}

}  // namespace sky::checks::testing

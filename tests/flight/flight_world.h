// A small headless world for the flight tests: physics, input, an in-memory store, the asset
// folder, and a gameplay controller whose result dialogs show how the level ended.
#pragma once

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "app/engine/engine.h"
#include "app/input/input.h"
#include "app/physics/components.h"
#include "app/physics/physics_system.h"
#include "app/scenedata/scenedata.h"
#include "app/store/store.h"
#include "flight/ring.h"
#include "gameplay/gameplay_controller.h"

namespace sky::test {

class FlightWorld {
public:
    /// A world playing `levelButtons`, with the controller started.
    explicit FlightWorld(int level);
    ~FlightWorld();

    std::unique_ptr<SettingsStore> store;
    input::InputState input;
    data::AssetLibrary assets;
    World world;
    PhysicsSystem physics{world};
    GameplayController* level = nullptr;
    SceneObject* completeDialog = nullptr;
    SceneObject* failDialog = nullptr;

    void steps(int n);
    void seconds(double s);
    bool completed() const { return completeDialog->activeSelf(); }
    bool failed() const { return failDialog->activeSelf(); }

    SceneObject& object(const std::string& name, glm::vec3 pos, SceneObject* parent = nullptr);
    Collider& box(SceneObject& o, glm::vec3 size, bool trigger = false);
    /// Flat solid ground whose top is at y = 0, tagged as asked.
    SceneObject& ground(glm::vec2 size, const std::string& tag = "");
    /// A ring with a trigger box `size` across, facing +z.
    SceneObject& ring(const std::string& name, glm::vec3 pos, bool active, float size = 40);
    /// A target zone tagged "LevelComplete_Call" with its camera (child 0) and marker (child 1).
    SceneObject& zone(const std::string& name, glm::vec3 pos, glm::vec3 size, bool active = true);
    /// A bare aeroplane: root tagged "Player" with a body (no gravity unless asked) and a
    /// "Body"-tagged hull collider on a child; registered as the controller's player.
    SceneObject& bareAeroplane(glm::vec3 pos, bool gravity = false, bool kinematic = false);
    /// An aeroplane template from the asset folder, registered as the controller's player.
    SceneObject& templateAeroplane(const std::string& name, glm::vec3 pos, glm::quat rot = {1, 0, 0, 0});
};

}  // namespace sky::test

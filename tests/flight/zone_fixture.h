// A small headless world for the zone, timer and tutorial tests: physics (so trigger volumes
// report for real), an in-memory store and a started gameplay controller whose result
// dialogs show how the level ended. One frame is one physics step.
#pragma once

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "app/engine/engine.h"
#include "app/physics/components.h"
#include "app/physics/physics_system.h"
#include "app/store/store.h"
#include "gameplay/gameplay_controller.h"

namespace sky::test {

struct ZoneLevel {
    int number = 1;
    bool airplane = true;  ///< false: a ground-vehicle level
    int tutorialState = 0;
};

class ZoneWorld {
public:
    explicit ZoneWorld(ZoneLevel level = {});
    ~ZoneWorld();

    std::unique_ptr<SettingsStore> store;
    World world;
    PhysicsSystem physics{world};
    GameplayController* level = nullptr;
    SceneObject* failDialog = nullptr;
    SceneObject* completeDialog = nullptr;

    void steps(int n);
    /// Runs whole physics steps for `s` game seconds at time scale 1.
    void seconds(double s);
    bool failed() const { return failDialog->activeSelf(); }

    SceneObject& object(const std::string& name, glm::vec3 pos = {0, 0, 0},
                        const std::string& tag = "", SceneObject* parent = nullptr);
    /// A box trigger volume `size` across on `o`.
    Collider& trigger(SceneObject& o, glm::vec3 size = {10, 10, 10});
    /// Something that can fly into volumes: a kinematic body with a 2 m box, moved by hand.
    SceneObject& mover(const std::string& name, glm::vec3 pos, const std::string& tag = "");
    /// Moves a mover and runs one step, so the volumes see the new position.
    void moveTo(SceneObject& o, glm::vec3 pos);
};

}  // namespace sky::test

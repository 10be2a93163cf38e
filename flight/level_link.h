// What the flight components ask of the running level: the gameplay controller (`instance`), the
// sound manager's ding and the input package's virtual axes. Every call is a no-op when the
// thing it needs is missing, so a flight component also works in a bare test world.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "app/engine/engine.h"
#include "app/scenedata/registry.h"

class GameplayController;

namespace sky::flight {

/// The live gameplay controller, or nullptr.
GameplayController* level();
/// The level number being played (`selectedLevel`); 0 without a controller.
int levelNumber();
/// The player aeroplane (`player`), or nullptr.
SceneObject* player();
void requestLevelComplete();
void requestLevelFail();
void hideGameplayButtons();
/// Points the direction check at a checkpoint (`nextCheckpoint`).
void setNextCheckpoint(SceneObject* checkpoint);
/// Sets the value of the scroll bar on the controller's `throttleBar`.
void setThrottleBar(float value);
/// The sound manager's ring ding, when a sound manager exists.
void playDing();
/// Withdraws "Vertical", "Horizontal", "Mouse Y" and "Mouse X", in this order.
void withdrawFlightAxes(World& world);
/// Spawns a template; nullptr (logged by the loader) when it is empty or missing.
SceneObject* spawn(World& world, const data::TemplateRef& ref, const glm::vec3& pos,
                   const glm::quat& rot, SceneObject* parent = nullptr);
/// Sets the `target` of a look-at component on `camera` (the scene's SimpleCameraLookAt).
void setLookAtTarget(SceneObject& camera, SceneObject* target);

}  // namespace sky::flight

/*
 * Gives the flight components one narrow route to the gameplay controller, the sound manager and
 * the input service. Calls look their target up afresh and keep no pointer to it, so a controller
 * may come or go between calls, and a missing one turns the request into nothing.
 */
#include "flight/level_link.h"

#include "ambience/simple_camera_look_at.h"
#include "app/input/input.h"
#include "app/scenedata/scenedata.h"
#include "app/ui/ui.h"
#include "gameplay/gameplay_controller.h"
#include "core/sound_manager.h"

namespace sky::flight {

GameplayController* level() { return GameplayController::instance.get(); }

int levelNumber() {
    auto* g = level();
    // Level 0 falls in the range up to level 5, so LandingRule uses the squared limit of 100 when
    // there is no controller.
    return g ? g->selectedLevel : 0;
}

SceneObject* player() {
    auto* g = level();
    return g ? g->player.get() : nullptr;
}

void requestLevelComplete() {
    if (auto* g = level()) g->completeLevel();
}

void requestLevelFail() {
    if (auto* g = level()) g->failLevel();
}

void hideGameplayButtons() {
    if (auto* g = level()) g->hideGameplayButtons();
}

void setNextCheckpoint(SceneObject* checkpoint) {
    if (auto* g = level()) g->nextCheckpoint = checkpoint;
}

void setThrottleBar(float value) {
    auto* g = level();
    // throttleBar refers to an object, not to the widget, so the reference and its Scrollbar are
    // checked separately.
    if (!g || !g->throttleBar) return;
    if (auto* bar = g->throttleBar->component<ui::Scrollbar>()) bar->setValue(value);
}

void playDing() {
    if (auto* s = SoundManager::instance.get()) s->playRingChime();
}

void withdrawFlightAxes(World& world) {
    auto* in = world.service<input::InputState>();
    if (!in) return;
    for (const char* axis : {"Vertical", "Horizontal", "Mouse Y", "Mouse X"}) in->withdrawAxis(axis);
}

SceneObject* spawn(World& world, const data::TemplateRef& ref, const glm::vec3& pos,
                   const glm::quat& rot, SceneObject* parent) {
    // An empty reference counts as nothing to spawn and is not passed to instantiate.
    if (ref.empty()) return nullptr;
    return sky::instantiate(world, ref, pos, rot, parent);
}

void setLookAtTarget(SceneObject& camera, SceneObject* target) {
    if (auto* look = camera.component<SimpleCameraLookAt>()) look->target = target;
}

}  // namespace sky::flight

/*
 * Turns a hit by a vehicle's front or back trigger into a death animation and, after a delay, a
 * failed level.
 */
#include "flight/roadside_character.h"

#include "app/packages/animator.h"
#include "app/physics/components.h"
#include "app/scenedata/registry.h"
#include "gameplay/gameplay_controller.h"

void RoadsideCharacter::onTriggerEnter(sky::Collider& other) {
    const sky::SceneObject& hit = other.object();
    // The tag is read on the collider's own object, not its root, so the vehicle's other parts do
    // not count as a hit.
    if (!hit.compareTag("FrontTrigger") && !hit.compareTag("BackTrigger")) return;
    if (auto* anim = object().component<sky::Animator>()) anim->setBool("isDeath", true);
    startSequence(failAfterHit());
}

sky::Sequence RoadsideCharacter::failAfterHit() {
    co_await sky::waitSeconds(kFailDelay);
    // The controller is looked up after the wait, so one that has gone by then is simply skipped.
    if (auto* g = GameplayController::instance.get()) g->failLevel();
}

SKY_REGISTER_COMPONENT(RoadsideCharacter, [](sky::data::TypeBuilder<RoadsideCharacter>&) {});

#include "flight/roadside_character.h"

#include "app/packages/animator.h"
#include "app/physics/components.h"
#include "app/scenedata/registry.h"
#include "gameplay/gameplay_script_handler.h"

void CharacterAnimScript::onTriggerEnter(sky::Collider& other) {
    const sky::SceneObject& hit = other.object();
    if (!hit.compareTag("FrontTrigger") && !hit.compareTag("BackTrigger")) return;
    if (auto* anim = object().component<sky::Animator>()) anim->setBool("isDeath", true);
    startSequence(DestroyChar());
}

sky::Sequence CharacterAnimScript::DestroyChar() {
    co_await sky::waitSeconds(kFailDelay);
    if (auto* g = Gameplay_Script_Handler::gsh.get()) g->level_fail_dailoug();
}

SKY_REGISTER_COMPONENT(CharacterAnimScript, [](sky::data::TypeBuilder<CharacterAnimScript>&) {});

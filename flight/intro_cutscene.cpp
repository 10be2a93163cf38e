/*
 * Switches the first stage object on, swaps it for the second and then asks the gameplay
 * controller to show the objective, after about 4.71 s of waiting in all.
 */
#include "flight/intro_cutscene.h"

#include "app/scenedata/registry.h"
#include "gameplay/gameplay_controller.h"
#include "core/hierarchy.h"

void IntroCutscene::startCutscene() { startSequence(cutscene()); }

sky::Sequence IntroCutscene::cutscene() {
    co_await sky::waitSeconds(kStartDelay);
    sky::SceneObject* first = sky::childPath(&object(), {0, 0});
    sky::setActive(first, true);
    co_await sky::waitSeconds(kFirstStageSeconds);
    sky::setActive(first, false);
    sky::setActive(sky::childPath(&object(), {1}), true);
    co_await sky::waitSeconds(kSecondStageLead);
    // Looked up only after the waits; without a controller the stages still play and no dialog
    // opens.
    if (auto* g = GameplayController::instance.get()) g->showObjective();
}

SKY_REGISTER_COMPONENT(IntroCutscene, [](sky::data::TypeBuilder<IntroCutscene>& t) {
    t.op("startCutscene", &IntroCutscene::startCutscene);
});

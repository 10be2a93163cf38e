/*
 * Plays a timed sequence that shows one child object, swaps it for another and finally has the
 * gameplay script handler set up the objective text.
 */
#include "flight/cutscene_handler.h"

#include "app/scenedata/registry.h"
#include "gameplay/gameplay_script_handler.h"
#include "core/hierarchy.h"

void CutSceneHandler::StartCutscene() { startSequence(cutscene()); }

sky::Sequence CutSceneHandler::cutscene() {
    co_await sky::waitSeconds(kStartDelay);
    sky::SceneObject* first = sky::childPath(&object(), {0, 0});
    sky::setActive(first, true);
    co_await sky::waitSeconds(kFirstStageSeconds);
    // Both switches happen without a wait between them, and the second stage is left showing when
    // the sequence ends.
    sky::setActive(first, false);
    sky::setActive(sky::childPath(&object(), {1}), true);
    co_await sky::waitSeconds(kSecondStageLead);
    if (auto* g = Gameplay_Script_Handler::gsh.get()) g->initializeObjective_Text();
}

SKY_REGISTER_COMPONENT(CutSceneHandler, [](sky::data::TypeBuilder<CutSceneHandler>& t) {
    t.op("StartCutscene", &CutSceneHandler::StartCutscene);
});

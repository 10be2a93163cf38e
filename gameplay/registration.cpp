#include "gameplay/registration.h"

#include "gameplay/gameplay_script_handler.h"
#include "gameplay/level_environment.h"
#include "gameplay/voice_over_handler.h"

void registerGameplayComponents(sky::data::Registry& registry) {
    registry.add<Gameplay_Script_Handler>();
    registry.add<LevelEnvironment>();
    registry.add<VoiceOverHandler>();
}

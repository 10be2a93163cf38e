#include "core/registration.h"

#include "core/my_store_handler.h"
#include "core/sound_manager_script.h"

void registerCoreComponents(sky::data::Registry& registry) {
    registry.add<MyStoreHandler>();
    registry.add<SoundManager_Script>();
}

#include "core/registration.h"

#include "core/developer_mode.h"
#include "core/my_store_handler.h"
#include "core/sound_manager_script.h"

void registerCoreComponents(sky::data::Registry& registry) {
    registry.add<DeveloperOnly>();
    registry.add<MyStoreHandler>();
    registry.add<SoundManager_Script>();
}

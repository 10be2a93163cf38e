/*
 * Switches an object off at creation unless DeveloperMode is provided and enabled.
 */
#include "core/developer_mode.h"

void DeveloperOnly::onCreated() {
    if (!sky::DeveloperMode::on(world())) object().setActive(false);
}

SKY_REGISTER_COMPONENT(DeveloperOnly, [](sky::data::TypeBuilder<DeveloperOnly>&) {});

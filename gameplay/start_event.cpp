/*
 * Exposes the operation list to scene data as "onStarted".
 */
#include "gameplay/start_event.h"

SKY_REGISTER_COMPONENT(StartEvent, [](sky::data::TypeBuilder<StartEvent>& t) {
    t.field("onStarted", &StartEvent::onStarted);
});

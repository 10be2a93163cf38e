/*
 * Switches the child and not its own object, which therefore stays as it was and can reopen the
 * dialog.
 */
#include "ground/coin_collector_handler.h"

#include "app/scenedata/registry.h"
#include "core/hierarchy.h"

void CoinCollectorHandler::TurnCoinCollector(bool check) {
    sky::setActive(sky::childPath(&object(), {0}), check);
}

SKY_REGISTER_COMPONENT(CoinCollectorHandler, [](sky::data::TypeBuilder<CoinCollectorHandler>& t) {
    t.op("TurnCoinCollector", &CoinCollectorHandler::TurnCoinCollector);
});

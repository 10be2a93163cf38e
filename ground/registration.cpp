#include "ground/registration.h"

#include "ground/checking_trigger.h"
#include "ground/coin_collector_handler.h"
#include "ground/collect_fair_handler.h"
#include "ground/driving_bot.h"
#include "ground/enter_in_bus.h"
#include "ground/parking_handler.h"
#include "ground/parking_trigger.h"
#include "ground/parking_ui_handler.h"
#include "ground/passengerhandler.h"
#include "ground/respawantriggerdetect.h"

void registerGroundComponents(sky::data::Registry& registry) {
    registry.add<CheckingTrigger>();
    registry.add<CoinCollectorHandler>();
    registry.add<collectFairHandler>();
    registry.add<DrivingBot>();
    registry.add<EnterInBus>();
    registry.add<ParkingHandler>();
    registry.add<ParkingTrigger>();
    registry.add<ParkingUIHandler>();
    registry.add<Passengerhandler>();
    registry.add<respawantriggerdetect>();
}

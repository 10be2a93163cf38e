/*
 * Binds each field of the level record to the key under which scene data supplies it. The string
 * has to match the key in the data, and the member pointer decides which field, and so which type,
 * receives the value. A field without a line here keeps the default set in its declaration.
 */
#include "gameplay/level_config.h"

void LevelConfig::describe(sky::data::RecordBuilder<LevelConfig>& b) {
    b.field("usesCar", &LevelConfig::usesCar);
    b.field("usesTrailer", &LevelConfig::usesTrailer);
    b.field("usesBus", &LevelConfig::usesBus);
    b.field("spotMarker1", &LevelConfig::spotMarker1);
    b.field("spotMarker2", &LevelConfig::spotMarker2);
    b.field("cutsceneSeconds", &LevelConfig::cutsceneSeconds);
    b.field("hasCutscene", &LevelConfig::hasCutscene);
    b.field("pickUp", &LevelConfig::pickUp);
    b.field("dropOff", &LevelConfig::dropOff);
    b.field("pickUpAndDropOff", &LevelConfig::pickUpAndDropOff);
    b.field("groundVehicleLevel", &LevelConfig::groundVehicleLevel);
    b.field("flightLevel", &LevelConfig::flightLevel);
    b.field("spotPosition1", &LevelConfig::spotPosition1);
    b.field("spotPosition2", &LevelConfig::spotPosition2);
    b.field("cutscene", &LevelConfig::cutscene);
    b.field("hasPassengers", &LevelConfig::hasPassengers);
}

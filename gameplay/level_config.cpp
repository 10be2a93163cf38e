#include "gameplay/level_config.h"

void LevelbasedConfig::describe(sky::data::RecordBuilder<LevelbasedConfig>& b) {
    b.field("IsCar", &LevelbasedConfig::IsCar);
    b.field("Istrailer", &LevelbasedConfig::Istrailer);
    b.field("IsBus", &LevelbasedConfig::IsBus);
    b.field("points1", &LevelbasedConfig::points1);
    b.field("points2", &LevelbasedConfig::points2);
    b.field("cuttime", &LevelbasedConfig::cuttime);
    b.field("IsCutSeen", &LevelbasedConfig::IsCutSeen);
    b.field("pick", &LevelbasedConfig::pick);
    b.field("drop", &LevelbasedConfig::drop);
    b.field("pickAndDrop", &LevelbasedConfig::pickAndDrop);
    b.field("VehicleMode", &LevelbasedConfig::VehicleMode);
    b.field("Airplanemode", &LevelbasedConfig::Airplanemode);
    b.field("parkingpos1", &LevelbasedConfig::parkingpos1);
    b.field("parkingpos2", &LevelbasedConfig::parkingpos2);
    b.field("Cutscene", &LevelbasedConfig::Cutscene);
    b.field("arepassenger", &LevelbasedConfig::arepassenger);
}

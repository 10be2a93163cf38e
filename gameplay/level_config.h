// The per-level configuration record: how a level is played (aeroplane or ground vehicle,
// which vehicle, cutscene, passenger task) and where its parking spots go. One per level,
// all values from scene data.
#pragma once

#include "app/engine/engine.h"
#include "app/scenedata/registry.h"

struct LevelbasedConfig {
    bool IsCar = false;
    bool Istrailer = false;
    bool IsBus = false;
    sky::Ref<sky::SceneObject> points1;
    sky::Ref<sky::SceneObject> points2;
    int cuttime = 0;  ///< seconds of the opening cutscene
    bool IsCutSeen = false;
    bool pick = false;
    bool drop = false;
    bool pickAndDrop = false;
    bool VehicleMode = false;
    bool Airplanemode = false;
    sky::Ref<sky::SceneObject> parkingpos1;
    sky::Ref<sky::SceneObject> parkingpos2;
    sky::Ref<sky::SceneObject> Cutscene;
    bool arepassenger = false;

    static void describe(sky::data::RecordBuilder<LevelbasedConfig>& b);
};

// The per-level configuration record: how a level is played (aeroplane or ground vehicle,
// which vehicle, cutscene, passenger task) and where its parking spots go. One per level,
// all values from scene data.
#pragma once

#include "app/engine/engine.h"
#include "app/scenedata/registry.h"

struct LevelConfig {
    bool usesCar = false;
    bool usesTrailer = false;
    bool usesBus = false;
    sky::Ref<sky::SceneObject> spotMarker1;
    sky::Ref<sky::SceneObject> spotMarker2;
    int cutsceneSeconds = 0;  ///< seconds of the opening cutscene
    bool hasCutscene = false;
    bool pickUp = false;
    bool dropOff = false;
    bool pickUpAndDropOff = false;
    bool groundVehicleLevel = false;
    bool flightLevel = false;
    sky::Ref<sky::SceneObject> spotPosition1;
    sky::Ref<sky::SceneObject> spotPosition2;
    sky::Ref<sky::SceneObject> cutscene;
    bool hasPassengers = false;

    static void describe(sky::data::RecordBuilder<LevelConfig>& b);
};

// A small ground-vehicle level built in C++: the gameplay controller with its button groups
// and one level record, the parking display, the wallet, a vehicle with its two end triggers,
// passengers with a path, and the parking-spot templates in a temporary asset folder.
// Trigger contacts are delivered by calling the hooks directly, so every count is exact.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/engine/engine.h"
#include "app/physics/components.h"
#include "app/scenedata/scenedata.h"
#include "app/store/store.h"
#include "app/ui/ui.h"
#include "gameplay/gameplay_script_handler.h"
#include "ground/checking_trigger.h"
#include "ground/parking_handler.h"
#include "ground/parking_trigger.h"
#include "ground/parking_ui_handler.h"
#include "ground/passengerhandler.h"
#include "core/my_store_handler.h"

class GroundLevelFixture : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60;
    static constexpr int kLevel = 5;

    void SetUp() override;
    void TearDown() override;

    /// Builds the scene with `record` as the level's record and runs the first frame.
    void build(const LevelbasedConfig& record, bool simple = true, bool reverse = false);
    void buildPassengers();
    /// Runs frames of kFrame real seconds for about `seconds`.
    void run(double seconds);

    /// The first placed spot's volume ("ParkingSpot") and latch collider.
    sky::Collider* spotVolume(int n = 0);
    sky::Collider* latchCollider(int n = 0);
    int spotCount() const;
    /// Both ends inside (or not) the given spot volume, as the end triggers would report.
    void endsInside(sky::Collider& volume, bool front, bool back);
    /// `n` stay events of the vehicle with `other`.
    void stays(sky::Collider& other, int n);

    Gameplay_Script_Handler& gsh() { return *controller; }
    sky::ui::Image& fill() { return *fillImage; }

    std::filesystem::path assets;
    std::unique_ptr<sky::SettingsStore> store;
    std::unique_ptr<sky::data::AssetLibrary> library;
    sky::World world;

    Gameplay_Script_Handler* controller = nullptr;
    ParkingUIHandler* display = nullptr;
    sky::ui::Image* fillImage = nullptr;
    sky::ui::Text* notice = nullptr;
    sky::SceneObject* vehicleControls = nullptr;
    sky::SceneObject* vehicle = nullptr;
    ParkingHandler* parking = nullptr;
    sky::SceneObject* front = nullptr;
    sky::SceneObject* back = nullptr;
    sky::Collider* frontCollider = nullptr;
    sky::Collider* backCollider = nullptr;
    sky::SceneObject* pos1 = nullptr;
    sky::SceneObject* pos2 = nullptr;
    sky::SceneObject* points1 = nullptr;
    sky::SceneObject* points2 = nullptr;
    MyStoreHandler* wallet = nullptr;

    /// Passengers built by build() when above 0, with the path, the waypoint manager and
    /// the passenger logic.
    int passengerCount = 0;
    sky::SceneObject* passengers = nullptr;
    sky::SceneObject* waypoints = nullptr;
    Passengerhandler* passengerLogic = nullptr;
    sky::SceneObject* entryPoint = nullptr;
};

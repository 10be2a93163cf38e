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
#include "gameplay/gameplay_controller.h"
#include "ground/vehicle_end.h"
#include "ground/vehicle_parking.h"
#include "ground/spot_entry.h"
#include "ground/parking_panel.h"
#include "ground/passenger_boarding.h"
#include "core/coin_wallet.h"

class GroundLevelFixture : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60;
    static constexpr int kLevel = 5;

    void SetUp() override;
    void TearDown() override;

    /// Builds the scene with `record` as the level's record and runs the first frame.
    void build(const LevelConfig& record, bool simple = true, bool reverse = false);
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

    GameplayController& gsh() { return *controller; }
    sky::ui::Image& fill() { return *fillImage; }

    std::filesystem::path assets;
    std::unique_ptr<sky::SettingsStore> store;
    std::unique_ptr<sky::data::AssetLibrary> library;
    sky::World world;

    GameplayController* controller = nullptr;
    ParkingPanel* display = nullptr;
    sky::ui::Image* fillImage = nullptr;
    sky::ui::Text* notice = nullptr;
    sky::SceneObject* vehicleControls = nullptr;
    sky::SceneObject* vehicle = nullptr;
    VehicleParking* parking = nullptr;
    sky::SceneObject* front = nullptr;
    sky::SceneObject* back = nullptr;
    sky::Collider* frontCollider = nullptr;
    sky::Collider* backCollider = nullptr;
    sky::SceneObject* pos1 = nullptr;
    sky::SceneObject* pos2 = nullptr;
    sky::SceneObject* points1 = nullptr;
    sky::SceneObject* points2 = nullptr;
    CoinWallet* wallet = nullptr;

    /// Passengers built by build() when above 0, with the path, the waypoint manager and
    /// the passenger logic.
    int passengerCount = 0;
    sky::SceneObject* passengers = nullptr;
    sky::SceneObject* waypoints = nullptr;
    PassengerBoarding* passengerLogic = nullptr;
    sky::SceneObject* entryPoint = nullptr;
};

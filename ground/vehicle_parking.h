// Parking on a ground vehicle: places the level's parking spots, grows the fill indicator
// while the vehicle stands correctly in a spot, and decides what a finished parking does
// (complete the level, or freeze the vehicle and hand over to the passengers).
#pragma once

#include <string>

#include "app/engine/engine.h"
#include "app/scenedata/registry.h"
#include "app/ui/ui.h"
#include "core/ground_hooks.h"
#include "ground/hand_over_signal.h"

class GameplayController;

class VehicleParking : public sky::Component, public sky::VehicleParkingHooks {
    SKY_COMPONENT(VehicleParking)
public:
    using HandOverSignal = ::HandOverSignal;

    bool simpleParking = false;
    bool reverseParking = false;
    bool parallelParking = false;  ///< a third parking mode; no behaviour reads it
    sky::Ref<sky::SceneObject> frontEnd;
    sky::Ref<sky::SceneObject> backEnd;
    sky::Ref<sky::ui::Image> fillImage;
    sky::Ref<sky::ui::Text> notificationText;
    sky::Ref<GameplayController> controller;
    sky::data::TemplateRef spotTemplate1;
    sky::data::TemplateRef spotTemplate2;
    bool handsOverToPassengers = false;
    int spotNumber = 0;
    /// Set once a reverse parking has filled the indicator (back end first); never cleared.
    bool reverseParked = false;
    /// The passenger hand-over, shared by every vehicle.
    static inline HandOverSignal passengerHandOver;

    static constexpr float kFillStep = 0.009f;
    static constexpr double kSpotRemovalDelay = 0.3;   ///< game seconds
    static constexpr double kResetDelay = 0.4;         ///< real seconds
    static constexpr double kSecondSpotDelay = 0.5;    ///< real seconds

    /// Places the current parking spot (1, or 2 after a hand-over).
    void placeSpot();
    void setHandsOverToPassengers(bool passenger) override { handsOverToPassengers = passenger; }

    void onEnabled() override;
    void onDisabled() override;
    void onStart() override;
    void onTriggerEnter(sky::Collider& other) override;
    void onTriggerStay(sky::Collider& other) override;
    void onTriggerExit(sky::Collider& other) override;
    bool wantsUpdate() const override { return false; }

private:
    /// Says what is wrong while the vehicle stands in the bay volume but the fill waits.
    void hintAt(const sky::Collider& bay, bool front, bool back);
    void showHint(const char* hint);
    bool hinting_ = false;
    std::string savedNotification_;
    /// Adds one fill step; true once the fill stands at 1.
    bool fill();
    bool endInside(const sky::Ref<sky::SceneObject>& end) const;
    void hideFullIndicator();
    void finishSimpleParking(sky::Collider& spotVolume);
    void handOver();
    void reverseStay(sky::Collider& other);
    void spawnSpot(const sky::data::TemplateRef& spot, const sky::Ref<sky::SceneObject>& at);
};

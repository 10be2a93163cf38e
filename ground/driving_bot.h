// A bot that plays a ground-vehicle level with the controls a player has: it steers with a
// gamepad's stick and holds the gas and reverse triggers and the brake button, drives
// to the active parking spot and parks in it (forwards, or in reverse by driving through and
// backing in, as the vehicle's parking mode asks), waits, drives on to the level's next
// checkpoint once a parking is done and one is open, and answers an open fare dialog by
// tapping coin buttons and Collect. It sees what a player sees: positions of the vehicle, the
// spot and the checkpoint, the parking indicator, and the dialog's labels.
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "app/engine/engine.h"
#include "app/scenedata/registry.h"
#include "core/bot_input.h"

class FareDialog;

class DrivingBot : public sky::Component {
    SKY_COMPONENT(DrivingBot)
public:
    bool reverse = false;        ///< always back in; otherwise the vehicle's parking mode decides
    float cruiseSpeed = 7.f;     ///< m/s on the way
    float parkSpeed = 2.f;       ///< m/s in the last metres
    float approachDistance = 18.f;  ///< m before the spot where the bot lines up
    float waitSeconds = 1.f;     ///< real seconds between taps in the fare dialog

    enum class Phase { Idle, LineUp, Enter, DriveThrough, BackIn, Parked, Frozen, Checkpoint };
    Phase phase() const { return phase_; }
    /// The spot being driven to (its volume), if any.
    sky::SceneObject* spot() const { return spot_.get(); }

    void onUpdate() override;
    void onDisabled() override;

private:
    sky::SceneObject* vehicle() const;
    void choosePhase(sky::SceneObject& car);
    bool backsIn(const sky::SceneObject& car) const;
    bool parkingFull(const sky::SceneObject& car) const;
    sky::SceneObject* openCheckpoint() const;
    void parkAt(sky::SceneObject& car, const sky::SceneObject& spot);
    void drive(sky::SceneObject& car, const glm::vec3& target, bool backwards, float wantSpeed,
               float remaining);
    void stop();
    void release();
    void setControls(float steer, bool gas, bool back, bool brake);
    void answerFare(FareDialog& dialog);
    sky::Sequence tapFare(FareDialog* dialog);

    sky::Ref<sky::SceneObject> spot_;
    sky::Ref<sky::SceneObject> doneSpot_;  // the spot whose parking has been finished
    bool backIn_ = false;                  // how the current spot is parked in
    Phase phase_ = Phase::Idle;
    glm::vec3 lastPosition_{0.f};
    float speed_ = 0.f;          // signed, along the vehicle's forward
    bool answering_ = false;
    sky::bot::HeldInputs held_;
};

// A bot that plays a ground-vehicle level with the controls a player has: it steers with the
// steering axis (as a gamepad stick would) and holds the gas, reverse and brake buttons, drives
// to the active parking spot and parks in it (forwards, or in reverse by driving through and
// backing in), waits, and answers an open fare dialog by tapping coin buttons and Collect.
// It sees what a player sees: positions of the vehicle and the spot, and the dialog's labels.
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "app/engine/engine.h"
#include "app/scenedata/registry.h"

class collectFairHandler;

class DrivingBot : public sky::Component {
    SKY_COMPONENT(DrivingBot)
public:
    bool reverse = false;        ///< back into the spot instead of driving in
    float cruiseSpeed = 7.f;     ///< m/s on the way
    float parkSpeed = 2.f;       ///< m/s in the last metres
    float approachDistance = 18.f;  ///< m before the spot where the bot lines up
    float waitSeconds = 1.f;     ///< real seconds between taps in the fare dialog

    enum class Phase { Idle, LineUp, Enter, DriveThrough, BackIn, Parked, Frozen };
    Phase phase() const { return phase_; }
    /// The spot being driven to (its volume), if any.
    sky::SceneObject* spot() const { return spot_.get(); }

    void onUpdate() override;
    void onDisabled() override;

private:
    sky::SceneObject* vehicle() const;
    void choosePhase(sky::SceneObject& car);
    void drive(sky::SceneObject& car, const glm::vec3& target, bool backwards, float wantSpeed);
    void stop();
    void release();
    void setControls(float steer, bool gas, bool back, bool brake);
    void answerFare(collectFairHandler& dialog);
    sky::Sequence tapFare(collectFairHandler* dialog);

    sky::Ref<sky::SceneObject> spot_;
    Phase phase_ = Phase::Idle;
    glm::vec3 lastPosition_{0.f};
    float speed_ = 0.f;          // signed, along the vehicle's forward
    bool answering_ = false;
};

// A bot that flies the aeroplane the way a player does, with the player's inputs only: it
// taps START ENGINE and the gear button, holds the brake button, drags the throttle bar and
// tilts the device (tilt-and-buttons mode) or moves the stick and holds the brake key
// (joystick mode). It reads its instruments from the world: where the aeroplane is, its speed,
// attitude and gear, and the level's next checkpoint. It follows that checkpoint through the
// rings, then into the landing zone, where it lines up with the zone's long axis, descends,
// touches down and brakes to a stop.
#pragma once

#include <glm/glm.hpp>

#include <string>

#include "app/engine/engine.h"
#include "core/bot_input.h"

class AeroplaneController;

class Autopilot : public sky::Component {
    SKY_COMPONENT(Autopilot)
public:
    enum class Phase { StartEngine, TakeOff, Course, Approach, Flare, Rollout, Stopped };

    float cruiseSpeed = 70;        ///< forward speed to hold between rings
    float rotateSpeed = 55;        ///< forward speed at which the nose comes up on take-off
    float approachSpeed = 50;      ///< forward speed on the final approach
    float maxBankDegrees = 35;
    float climbDegrees = 12;       ///< steepest climb it asks for
    float glideDegrees = 4;        ///< glide path on the final approach
    float finalLength = 700;       ///< straight final before the touchdown point
    float flareHeight = 4;         ///< height above the ground at which it flares
    float gearDownDistance = 900;  ///< distance to the touchdown point to lower the gear
    float gearUpHeight = 30;       ///< height above the ground to raise the gear

    Phase phase() const { return phase_; }
    /// The control the bot needs and cannot reach (empty when none), and since when (real s).
    const std::string& blocked() const { return blocked_; }
    double blockedSince() const { return blockedSince_; }

    void onStart() override;
    void onFixedUpdate() override;
    void onDisabled() override;

private:
    struct Steer {
        float bank = 0;        // radians, positive: right wing down
        float climb = 0;       // radians, positive: nose up
        float throttle = 0;    // wanted throttle, 0..1
        bool brake = false;
    };
    bool tapControl(const char* key);
    bool canReach(const char* key);
    void note(const std::string& key, sky::bot::Reach reach);
    void setGear(bool raised);
    void dragThrottle(float value);
    void holdBrake(bool on);
    void apply(const Steer& s, AeroplaneController& model);
    Steer takeOff(AeroplaneController& model);
    Steer course(AeroplaneController& model, const glm::vec3& target);
    Steer approach(AeroplaneController& model, sky::SceneObject& zone);
    float headingErrorTo(const glm::vec3& point) const;
    float speedThrottle(AeroplaneController& model, float speed, float base) const;
    float groundHeightBelow(const glm::vec3& p) const;

    Phase phase_ = Phase::StartEngine;
    bool gearRaised_ = false;     // what the bot wants of the gear
    int gearTaps_ = 0;            // taps since the wanted gear state last changed
    double nextTap_ = 0;          // real time of the next tap allowed
    sky::bot::HeldInputs held_;
    std::string blocked_;
    double blockedSince_ = 0;
    glm::vec3 runwayDir_{0, 0, 1};
    bool runwayChosen_ = false;
    bool onFinal_ = false;
    float restHeight_ = 0;            // height of the origin above the ground when standing
    sky::Ref<sky::SceneObject> zone_;
};

// A bot that flies like a person at a keyboard, and not a skilled one. It knows only what the
// screen shows: the HUD's altitude and speed, the ring counter, the course guide's marker on
// the next ring or landing zone, and where the aeroplane, its wings, the horizon and the
// runway appear in the picture. It acts on the screen as it was a reaction time (250 ms) ago,
// and it presses keys (the player's bindings: START ENGINE, throttle, brake; J / L / I / K
// for the emulated phone tilt) only in taps of at least 100 ms. It flies in the
// tilt-and-buttons mode the aeroplane starts in: it banks towards the marker, holds the
// marker on the aeroplane's nose, keeps a cruising speed, and where the counter reads "LAND"
// it lines up with the zone, descends, flares and brakes to a stop.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <random>
#include <string>

#include <glm/glm.hpp>

#include "app/engine/engine.h"
#include "core/key_taps.h"

class ClumsyPilot : public sky::Component {
    SKY_COMPONENT(ClumsyPilot)
public:
    float reactionSeconds = 0.25f;  ///< how old the screen is that the hands act on, at least
    float slowerBy = 0.08f;         ///< up to this much slower still (drawn once per level)
    float sloppySeconds = 0.04f;    ///< taps last up to this much longer than meant
    float eyeErrorPixels = 3;       ///< how far off a place on the screen is judged (spread)
    std::uint64_t seed = 1;         ///< the player's own luck (the run's seed)
    float cruiseSpeed = 190;        ///< HUD speed to hold between rings
    float approachSpeed = 160;      ///< HUD speed on the final approach
    float rotateSpeed = 170;        ///< HUD speed at which the nose comes up on take-off
    float maxBankDegrees = 25;      ///< steepest bank it turns with
    float turnBackBankDegrees = 18; ///< bank of the turn back to a ring behind
    float bankPerDegree = 0.8f;     ///< bank asked per degree the marker lies off the nose
    float maxPitchDegrees = 10;     ///< most nose up it asks for
    float maxDiveDegrees = 8;       ///< most nose down
    float pitchPerDegree = 1.5f;    ///< nose asked per degree the marker lies above the horizon
    float pitchTrimDegrees = 1;     ///< nose that holds the height at cruising speed
    float climbOutDegrees = 6;      ///< nose after lift-off and when low
    float eyeDistance = 40;         ///< how far behind the aeroplane the eye seems to be (m)
    float missedDistance = 450;     ///< a ring behind closer than this is flown away from first
    float slowSpeed = 130;          ///< HUD speed under which it banks only gently
    float safeHeight = 25;          ///< below this over the ground it climbs whatever the marker says
    float sinkLookAhead = 2;        ///< seconds of sink it looks ahead when judging "low"
    float touchdownFraction = 0.15f; ///< where along the strip it aims to touch down
    float glideDegrees = 3;          ///< the glide path to the strip
    float flareHeight = 4;          ///< height (by the altimeter) at which it flares
    float flarePitchDegrees = 2;    ///< nose up in the flare
    float touchdownSpeed = 145;     ///< HUD speed over the last metres
    float lineUpGain = 0.7f;        ///< bank per degree the heading is off the one that joins the line
    float lineUpMetres = 250;       ///< the heading joins the centre line this far ahead
    float circuitHeight = 80;       ///< height it climbs to when it goes round again
    float circuitDistance = 1500;   ///< how far from the zone it turns back
    float tiltSlack = 0.5f;         ///< degrees of phone tilt the hands let be
    // How the emulated phone answers the keys, as a player learns it: full travel per unit of
    // sensitivity, the seconds to reach it and to spring back, the axis per unit of tilt, and
    // the attitude asked per unit of axis.
    float tiltTravelDegrees = 45, tiltRiseSeconds = 0.6f, tiltSpringSeconds = 0.12f;
    float tiltGain = 1.6f, attitudePerAxis = 80;

    enum class Phase { StartEngine, TakeOff, TryControls, Course, Approach, Flare, Rollout };
    Phase phase() const { return phase_; }

    void onStart() override;
    void onUpdate() override;
    void onDisabled() override;

    /// One look at the screen.
    struct View {
        bool engineOff = false;           ///< START ENGINE is shown
        std::optional<float> altitude;    ///< the HUD's altitude
        std::optional<float> speed;       ///< the HUD's speed
        float throttleBar = 0;            ///< where the throttle bar's handle sits, 0..1
        std::optional<float> distance;    ///< the marker's distance reading (m)
        std::string counter;              ///< "RING 2/5", "LAND", "TARGET" or ""
        std::optional<glm::vec2> marker;  ///< the course marker (at the edge when off screen)
        bool markerOnScreen = false;
        std::optional<glm::vec2> plane;   ///< the aeroplane in the picture
        std::optional<glm::vec2> nose;    ///< where its nose points, far ahead
        float bankDegrees = 0;            ///< the wings' slope in the picture (right wing down +)
        float horizon = 0;                ///< the horizon's height in the picture (pixels)
        float focal = 600;                ///< pixels per unit of tangent (from the field of view)
        std::optional<glm::vec2> nearEnd, farEnd, touchdown;  ///< the landing zone's ends, once it is the target
    };

    /// How far ahead a point on the ground lies (m), judged from where it and the course
    /// marker (on the zone's middle, with its distance reading) sit under the horizon; the eye
    /// is `eyeBehind` metres behind the aeroplane. nullopt when either is not under the horizon.
    static std::optional<float> judgedGroundDistance(const View& v, glm::vec2 point, float height, float eyeBehind);
    /// A straight line on the ground as judged from two of its points in the picture.
    struct LineSight {
        float asideMetres = 0;     ///< how far the line lies to the aeroplane's right
        float headingDegrees = 0;  ///< how far the nose points right of the line's direction
    };
    static std::optional<LineSight> judgedLine(const View& v, glm::vec2 nearPoint, glm::vec2 farPoint, float height,
                                               float eyeBehind);

private:
    View look();
    void act(const View& v, double now);
    void flyToMarker(const View& v, float height);
    void land(const View& v, float height, float speed, double now);
    void goAround(const View& v, float height, float speed, double now);
    void report(const View& v, double now);
    float lineUp(const View& v, glm::vec2 nearEnd, glm::vec2 farEnd, float height);
    std::optional<float> groundDistance(const View& v, glm::vec2 point, float height) const;
    void bankTo(float wantBank);
    void pitchTo(float wantPitch, const View& v);
    void holdSpeed(float want, float speed, float bar, double now);
    sky::Key bound(const char* action, sky::Key fallback) const;
    void feelTilt(float& degrees, float key, float dt) const;
    float tiltFor(float attitudeDegrees) const;
    void moveHands(double now, float dt);

    Phase phase_ = Phase::StartEngine;
    sky::bot::KeyTaps keys_;
    sky::bot::ReactionDelay<View> eyes_{0.25};
    double nextDecision_ = 0;
    std::mt19937_64 luck_;
    glm::vec2 misjudged(glm::vec2 at);
    double nextEngineTap_ = 0;
    double nextReport_ = 0;
    // The speed reading as remembered, to tell whether it is rising or falling.
    double speedSeenAt_ = -1;
    float speedSeen_ = 0;
    float speedTrend_ = 0;  // km/h per second
    std::deque<std::pair<double, float>> heightsSeen_;  // the altimeter's last readings
    float climbRate_ = 0;      // m/s, by the altimeter
    std::deque<std::pair<double, float>> distancesSeen_;  // the marker's last distance readings
    float closing_ = 0;        // m/s, how fast the marker's distance counts down
    float approachPitch_ = 0;  // the nose that holds the glide, as found on the way down
    float lineAside_ = 0;      // how far the centre line lies to the right (m), as judged
    float toTouchdown_ = 0;   // the judged distance to the touchdown point (m)
    bool touchdownJudged_ = false;
    bool goingAround_ = false, turningBack_ = false;
    float groundAltitude_ = 0;  // what the altimeter read standing on the runway
    glm::vec2 tilt_{0.f};      // the tilt the hands have given (x: right, y: forward)
    glm::vec2 wantTilt_{0.f};  // the tilt they are after
    int bankKeySign_ = 1;   // +1: the tilt-right key banks to the screen's right
    double tryUntil_ = 0;   // end of the hold that tries the bank key
    bool extending_ = false;  // flying on away from a missed ring before turning back
    int turnSide_ = 0;  // the way round it turns while the target is behind (+1 right)
    double nextBankTap_ = 0, nextPitchTap_ = 0;  // a tap's effect is watched before the next
};

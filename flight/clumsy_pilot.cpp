#include "flight/clumsy_pilot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/input/input.h"
#include "app/physics/components.h"
#include "app/render/components.h"
#include "app/scenedata/registry.h"
#include "app/ui/ui.h"
#include "core/bot_route.h"
#include "core/screen_view.h"
#include "flight/level_link.h"
#include "flight/aeroplane_controller.h"
#include "gameplay/gameplay_controller.h"

namespace {

constexpr float kDeg = 3.14159265f / 180.f;
constexpr double kDecisionSeconds = 0.1;  // how often the hands decide anew
// The emulated phone tilt: left / right bank, forward (nose down) / back (nose up).
constexpr sky::Key kTiltLeft = sky::Key::J, kTiltRight = sky::Key::L;
constexpr sky::Key kTiltForward = sky::Key::I, kTiltBack = sky::Key::K;

}  // namespace

void ClumsyPilot::onStart() {
    phase_ = Phase::StartEngine;
    eyes_ = sky::bot::ReactionDelay<View>(
        sky::bot::startLuck(luck_, keys_, seed, reactionSeconds, slowerBy, sloppySeconds));
}

void ClumsyPilot::onDisabled() { keys_.releaseAll(world()); }

// The key a player finds for an action in the pause dialog's list (its first key).
sky::Key ClumsyPilot::bound(const char* action, sky::Key fallback) const {
    return sky::bot::boundKey(world(), action, fallback);
}

ClumsyPilot::View ClumsyPilot::look() {
    sky::World& w = world();
    View v;
    v.engineOff = sky::bot::routeShown(w, "startEngine");
    v.altitude = sky::bot::numberIn(sky::bot::textShown(sky::bot::routeObject(w, "altitudeValue")));
    v.speed = sky::bot::numberIn(sky::bot::textShown(sky::bot::routeObject(w, "speedValue")));
    // The throttle bar's handle, as drawn along its track.
    if (sky::SceneObject* bar = sky::bot::routeObject(w, "throttleBar"); bar && bar->activeInHierarchy()) {
        if (auto* scrollbar = bar->component<sky::ui::Scrollbar>()) v.throttleBar = scrollbar->value();
    }
    v.distance = sky::bot::numberIn(sky::bot::textShown(sky::bot::routeObject(w, "markerDistance")));
    v.counter = sky::bot::textShown(sky::bot::routeObject(w, "ringCounter"));
    if (auto at = sky::bot::elementAt(w, sky::bot::routeObject(w, "markerFrame"))) {
        v.marker = at;
        v.markerOnScreen = true;
    } else {
        v.marker = sky::bot::elementAt(w, sky::bot::routeObject(w, "markerChevron"));
    }
    const sky::Transform& t = transform();
    v.plane = sky::bot::seenAt(w, t.position());
    // Where the nose points: the aeroplane's line drawn on into the distance.
    v.nose = sky::bot::seenAt(w, t.position() + t.forward() * 2000.f);
    // The bank as the eye reads it off the drawing: the wing's line against the lines a
    // level wing and an upright mast would have at the same place in the picture. Positive:
    // the wing on the screen's right side is down.
    glm::vec3 flatForward(t.forward().x, 0, t.forward().z);
    auto centre = v.plane;
    if (centre && glm::length(flatForward) > 1e-3f) {
        glm::vec3 levelSide = glm::normalize(glm::cross(glm::vec3(0, 1, 0), glm::normalize(flatForward)));
        glm::vec3 wingSide = t.right();
        auto level = sky::bot::seenAt(w, t.position() + levelSide * 5.f);
        if (level && level->x < centre->x) {  // that side is drawn on the left: take the other
            levelSide = -levelSide;
            wingSide = -wingSide;
            level = sky::bot::seenAt(w, t.position() + levelSide * 5.f);
        }
        auto wingTip = sky::bot::seenAt(w, t.position() + wingSide * 5.f);
        auto mast = sky::bot::seenAt(w, t.position() + glm::vec3(0, 5, 0));
        if (level && mast && wingTip) {
            glm::vec2 r = *level - *centre, u = *mast - *centre, wing = *wingTip - *centre;
            // wing = cos(bank) r - sin(bank) u
            float det = r.x * -u.y - -u.x * r.y;
            if (std::abs(det) > 1e-3f) {
                float c = (wing.x * -u.y - -u.x * wing.y) / det;
                float s = (r.x * wing.y - wing.x * r.y) / det;
                v.bankDegrees = std::atan2(s, c) / kDeg;
            }
        }
    }
    if (auto* camera = sky::Camera::current(w)) {
        glm::vec3 fwd = camera->transform().forward();
        glm::vec3 flat(fwd.x, 0, fwd.z);
        if (glm::length(flat) > 1e-3f) {
            if (auto h = sky::bot::seenAt(w, camera->transform().position() + glm::normalize(flat) * 20000.f)) {
                v.horizon = h->y;
            }
        }
        v.focal = sky::bot::screenHalf(w).y / std::tan(camera->fieldOfView * 0.5f * kDeg);
    }
    // Once the counter says LAND, the marked zone is a painted strip: its two ends are seen.
    auto* g = sky::flight::level();
    sky::SceneObject* zone = g ? g->nextCheckpoint.get() : nullptr;
    if (zone && v.counter == "LAND") {
        float half = 50;
        if (auto* c = zone->component<sky::Collider>()) half = 0.5f * c->size.z * std::abs(zone->transform().lossyScale().z);
        glm::vec3 axis = zone->transform().forward();
        axis.y = 0;
        axis = glm::normalize(axis);
        glm::vec3 a = zone->transform().position() - axis * half, b = zone->transform().position() + axis * half;
        // The near end is the one closer to the eye.
        if (glm::length(a - t.position()) > glm::length(b - t.position())) std::swap(a, b);
        v.nearEnd = sky::bot::seenAt(w, a);
        v.farEnd = sky::bot::seenAt(w, b);
        v.touchdown = sky::bot::seenAt(w, a + (b - a) * touchdownFraction);
        for (auto* at : {&v.nearEnd, &v.farEnd, &v.touchdown}) {
            if (*at) *at = misjudged(**at);
        }
    }
    if (v.marker) v.marker = misjudged(*v.marker);
    return v;
}

void ClumsyPilot::onUpdate() {
    double now = world().time().realTime;
    keys_.update(world(), now);
    eyes_.see(now, look());
    moveHands(now, float(world().time().unscaledDeltaTime));
    if (now < nextDecision_) return;
    nextDecision_ = now + kDecisionSeconds;
    if (const View* v = eyes_.recalled(now)) act(*v, now);
}

// Bank: the tilt springs back when the key is let go, so a bank is held by tapping again and
// again; the taps are longer the further the wings are from where they should be.
// The phone tilt the hands have given, as a player feels it: a held key tilts steadily
// towards full travel; let go, the phone springs back to level.
void ClumsyPilot::feelTilt(float& degrees, float key, float dt) const {
    auto* in = world().service<sky::input::InputState>();
    const float travel = tiltTravelDegrees * (in ? in->sensitivity() : 0.6f);
    if (key != 0) {
        const float seconds = degrees * key < 0 ? tiltSpringSeconds : tiltRiseSeconds;
        const float step = travel * dt / seconds;
        degrees += std::clamp(key * travel - degrees, -step, step);
    } else {
        degrees -= degrees * (1.f - std::exp(-dt / tiltSpringSeconds));
    }
}

// The tilt that asks the aeroplane for an attitude (degrees of bank or nose).
float ClumsyPilot::tiltFor(float attitudeDegrees) const {
    float axis = std::clamp(attitudeDegrees / attitudePerAxis, -1.f, 1.f) / tiltGain;
    return std::asin(std::clamp(axis, -1.f, 1.f)) / kDeg;
}

// The tilt for the bank wanted.
void ClumsyPilot::bankTo(float wantBank) { wantTilt_.x = float(bankKeySign_) * tiltFor(wantBank); }

// The tilt for the nose wanted (up +); tilting forward puts the nose down.
void ClumsyPilot::pitchTo(float wantPitch, const View&) { wantTilt_.y = -tiltFor(wantPitch); }

// The hands, every frame: a tap towards the tilt wanted whenever the felt tilt falls short
// of it; taps last at least the shortest tap, so the tilt wavers round the wish.
void ClumsyPilot::moveHands(double now, float dt) {
    float roll = (keys_.held(kTiltRight) ? 1.f : 0.f) - (keys_.held(kTiltLeft) ? 1.f : 0.f);
    float pitch = (keys_.held(kTiltForward) ? 1.f : 0.f) - (keys_.held(kTiltBack) ? 1.f : 0.f);
    feelTilt(tilt_.x, roll, dt);
    feelTilt(tilt_.y, pitch, dt);
    auto hand = [&](float felt, float want, sky::Key more, sky::Key less) {
        if (keys_.held(more) || keys_.held(less)) return;
        if (want > felt + tiltSlack && want > 0.5f) keys_.press(world(), more, now, sky::bot::KeyTaps::kShortestTap);
        else if (want < felt - tiltSlack && want < -0.5f) keys_.press(world(), less, now, sky::bot::KeyTaps::kShortestTap);
    };
    hand(tilt_.x, wantTilt_.x, kTiltRight, kTiltLeft);
    hand(tilt_.y, wantTilt_.y, kTiltForward, kTiltBack);
}

// The throttle bar sets how fast the throttle opens (above its middle) or closes (below);
// its keys move the bar while held. The bar is put a little above or below the middle by how
// far the speed is off, and back towards it by how fast the speed is already changing.
void ClumsyPilot::holdSpeed(float want, float speed, float bar, double now) {
    float target = std::clamp(0.5f + (want - speed) / 80.f - speedTrend_ * 0.03f, 0.f, 1.f);
    if (want <= 0) target = 0;
    if (want > 0 && speed < slowSpeed) target = 1;  // about to stall: everything it has
    float error = target - bar;
    if (std::abs(error) < 0.05f) return;
    keys_.press(world(), error > 0 ? bound("ThrottleUp", sky::Key::R) : bound("ThrottleDown", sky::Key::F), now,
                std::clamp(std::abs(error) / 0.6, 0.1, 0.4));
}

void ClumsyPilot::act(const View& v, double now) {
    // How fast the speed reading is changing, as a person sees it count up or down.
    if (v.speed) {
        if (speedSeenAt_ < 0) {
            speedSeen_ = *v.speed;
            speedSeenAt_ = now;
        } else if (now - speedSeenAt_ >= 0.5) {
            speedTrend_ = (*v.speed - speedSeen_) / float(now - speedSeenAt_);
            speedSeen_ = *v.speed;
            speedSeenAt_ = now;
        }
    }
    // And how fast the altimeter is winding down or up, over the last second.
    if (v.altitude) {
        heightsSeen_.push_back({now, *v.altitude});
        while (heightsSeen_.size() > 2 && heightsSeen_.front().first < now - 1.0) heightsSeen_.pop_front();
        const auto& [then, was] = heightsSeen_.front();
        if (now - then > 0.5) climbRate_ = (*v.altitude - was) / float(now - then);
    }
    // And how fast the marker's distance reading counts down.
    if (v.distance) {
        distancesSeen_.push_back({now, *v.distance});
        while (distancesSeen_.size() > 2 && distancesSeen_.front().first < now - 1.0) distancesSeen_.pop_front();
        const auto& [then, was] = distancesSeen_.front();
        if (now - then > 0.5) closing_ = (was - *v.distance) / float(now - then);
    }
    const float speed = v.speed.value_or(0);
    const float altitude = v.altitude.value_or(0);
    const float height = altitude - groundAltitude_;
    report(v, now);
    switch (phase_) {
        case Phase::StartEngine:
            groundAltitude_ = altitude;
            if (v.engineOff) {
                if (now >= nextEngineTap_) {
                    keys_.press(world(), bound("StartEngine", sky::Key::E), now, 0.15);
                    nextEngineTap_ = now + 1.0;
                }
                return;
            }
            phase_ = Phase::TakeOff;
            return;
        case Phase::TakeOff:
            // Full throttle down the runway, the nose up once fast enough.
            // The altimeter's reading on the runway once rolling is the ground's.
            if (speed > 20 && speed < rotateSpeed) groundAltitude_ = altitude;
            if (speed < rotateSpeed) {
                if (v.throttleBar < 0.95f) keys_.press(world(), bound("ThrottleUp", sky::Key::R), now, 0.3);
            } else {
                holdSpeed(cruiseSpeed, speed, v.throttleBar, now);
                pitchTo(climbOutDegrees, v);
            }
            if (height > 15) {
                phase_ = Phase::TryControls;
                tryUntil_ = now + 0.3;
            }
            return;
        case Phase::TryControls:
            // Which way does the tilt-right key bank the aeroplane on the screen? A short hold
            // of it and a look at the wings a moment later tell.
            pitchTo(climbOutDegrees, v);
            holdSpeed(cruiseSpeed, speed, v.throttleBar, now);
            if (now < tryUntil_) {
                wantTilt_.x = tiltFor(15);
                return;
            }
            wantTilt_.x = 0;
            if (std::abs(v.bankDegrees) > 4 && now > tryUntil_ + reactionSeconds) {
                bankKeySign_ = v.bankDegrees > 0 ? 1 : -1;
                sky::log::info(std::string("clumsy pilot: the tilt-right key banks the aeroplane to the screen's ") +
                               (bankKeySign_ > 0 ? "right" : "left"));
                phase_ = Phase::Course;
            } else if (now > tryUntil_ + 2) {
                phase_ = Phase::Course;
            }
            return;
        case Phase::Course:
            if (v.counter == "LAND") {
                phase_ = Phase::Approach;
                approachPitch_ = pitchTrimDegrees;
                break;
            }
            flyToMarker(v, height);
            holdSpeed(cruiseSpeed, speed, v.throttleBar, now);
            return;
        default:
            break;
    }
    land(v, height, speed, now);
}

// Towards the marker: bank by how far it lies off the nose, and point the nose by how far it
// lies above or below the horizon. Behind, a turn one way round, kept until it is in sight.
void ClumsyPilot::flyToMarker(const View& v, float height) {
    float wantBank = 0, wantPitch = 0;
    if (v.marker) {
        const glm::vec2 m = *v.marker, half = sky::bot::screenHalf(world());
        // The marker is held on the nose and against the horizon. The eye sits above and
        // behind the aeroplane (as much as the aeroplane lies under the horizon in the
        // picture), so a near ring looks lower than it is from the aeroplane: that is added
        // back by the distance read next to the marker.
        const glm::vec2 nose = v.nose ? *v.nose : glm::vec2(0.f);
        const float off = std::atan2(m.x - nose.x, v.focal) / kDeg;
        const float eyeAbove = v.plane ? std::atan2(v.horizon - v.plane->y, v.focal) / kDeg : 0.f;
        const float distance = std::max(1.f, v.distance.value_or(1e4f));
        const float above = std::atan2(m.y - v.horizon, v.focal) / kDeg + eyeAbove * eyeDistance / (eyeDistance + distance);
        // Close to the ring, no hard bank at the last moment.
        const float bankLimit = distance < 150 ? maxBankDegrees * 0.6f : maxBankDegrees;
        wantBank = std::clamp(off * bankPerDegree, -bankLimit, bankLimit);
        wantPitch = std::clamp(pitchTrimDegrees + above * pitchPerDegree, -maxDiveDegrees, maxPitchDegrees);
        const bool atSide = std::abs(m.x) / half.x > 0.9f * std::abs(m.y) / half.y;
        const bool behind = !v.markerOnScreen && atSide && std::abs(m.y) < 2 * eyeErrorPixels + 1.f;
        // A ring missed close by: straight on and level for a while first, so the turn back
        // leaves room to line up with it, as a tight circle round it never does.
        if (behind && distance < missedDistance) extending_ = true;
        if (extending_ && (!behind || distance > missedDistance * 2)) extending_ = false;
        if (extending_) {
            wantBank = 0;
            wantPitch = pitchTrimDegrees;
        } else if (behind) {
            if (turnSide_ == 0) turnSide_ = m.x > 0 ? 1 : -1;
            // The long turn back: steady and not too steep, as a steep one bleeds the speed.
            wantBank = float(turnSide_) * turnBackBankDegrees;
            wantPitch = pitchTrimDegrees + 1.f;
        } else if (!v.markerOnScreen && atSide) {
            wantBank = m.x > 0 ? maxBankDegrees : -maxBankDegrees;
        } else if (!v.markerOnScreen) {
            wantPitch = m.y > 0 ? maxPitchDegrees : -maxDiveDegrees;
        }
        if (v.markerOnScreen) turnSide_ = 0;
    }
    if (v.speed && *v.speed < cruiseSpeed - 20) {
        // Slowing: a turn bleeds speed fast, so the slower, the gentler the bank; and no steep
        // climb, or it stalls.
        const float slow = std::clamp((*v.speed - slowSpeed) / (cruiseSpeed - 20 - slowSpeed), 0.f, 1.f);
        const float limit = 10.f + (maxBankDegrees - 10.f) * slow;
        wantBank = std::clamp(wantBank, -limit, limit);
        wantPitch = std::min(wantPitch, pitchTrimDegrees + 1.f + 3.f * slow);
    }
    // Low, or sinking so fast that it soon will be (the altimeter unwinding): climb, and no
    // steep bank that would lose the lift.
    if (height + sinkLookAhead * std::min(0.f, climbRate_) < safeHeight) {
        wantPitch = std::max(wantPitch, climbOutDegrees);
        wantBank = std::clamp(wantBank, -10.f, 10.f);
    }
    bankTo(wantBank);
    pitchTo(wantPitch, v);
}

// How far ahead a point on the ground lies, judged from the picture: ground points further
// off sit nearer the horizon, in proportion (the tangents of their angles under it go as one
// over their distance from the eye). The marker's distance reading gives the scale: it sits on
// the zone's middle. The eye is some way behind the aeroplane; that is taken off again.
std::optional<float> ClumsyPilot::judgedGroundDistance(const View& v, glm::vec2 point, float height, float eyeBehind) {
    if (!v.marker || !v.markerOnScreen || !v.distance) return std::nullopt;
    const float underMarker = (v.horizon - v.marker->y) / v.focal, underPoint = (v.horizon - point.y) / v.focal;
    if (underMarker < 0.01f || underPoint < 0.01f) return std::nullopt;
    const float level = std::sqrt(std::max(0.f, *v.distance * *v.distance - height * height));
    return (level + eyeBehind) * underMarker / underPoint - eyeBehind;
}

// Where a straight line on the ground lies, judged from two of its points in the picture. The
// line through them meets the horizon where the line points; the nose's distance from there
// is how far the heading is off it. How steeply the line leans in the picture, times the
// eye's height, is how far to the side of it the eye is; the aeroplane sits ahead of the eye.
std::optional<ClumsyPilot::LineSight> ClumsyPilot::judgedLine(const View& v, glm::vec2 nearPoint, glm::vec2 farPoint,
                                                              float height, float eyeBehind) {
    if (std::abs(farPoint.y - nearPoint.y) < 4.f || v.horizon - nearPoint.y < 4.f) return std::nullopt;
    const float vanishX = nearPoint.x + (farPoint.x - nearPoint.x) * (v.horizon - nearPoint.y) / (farPoint.y - nearPoint.y);
    const float eyeAbove = v.plane ? eyeBehind * (v.horizon - v.plane->y) / v.focal : 0.f;
    LineSight sight;
    sight.asideMetres = (nearPoint.x - vanishX) / (v.horizon - nearPoint.y) * (height + std::max(0.f, eyeAbove));
    if (v.plane) sight.asideMetres -= eyeBehind * (v.plane->x - vanishX) / v.focal;
    sight.headingDegrees = std::atan2((v.nose ? v.nose->x : 0.f) - vanishX, v.focal) / kDeg;
    return sight;
}

std::optional<float> ClumsyPilot::groundDistance(const View& v, glm::vec2 point, float height) const {
    return judgedGroundDistance(v, point, height, eyeDistance);
}

// The bank that brings the aeroplane onto the strip's centre line: it heads back towards the
// line, the more the further off it is, and banks by how far its heading is from that.
float ClumsyPilot::lineUp(const View& v, glm::vec2 n, glm::vec2 f, float height) {
    const auto sight = judgedLine(v, n, f, height, eyeDistance);
    if (!sight) {
        const float noseX = v.nose ? v.nose->x : 0.f;
        return std::clamp(std::atan2(f.x - noseX, v.focal) / kDeg * bankPerDegree * 0.5f, -10.f, 10.f);
    }
    const float alpha = std::clamp(1.f - float(kDecisionSeconds) / 0.5f, 0.f, 1.f);
    lineAside_ = alpha * lineAside_ + (1 - alpha) * sight->asideMetres;
    const float wantHeading = std::atan2(lineAside_, lineUpMetres) / kDeg;
    return std::clamp(lineUpGain * (std::clamp(wantHeading, -20.f, 20.f) - sight->headingDegrees), -12.f, 12.f);
}

// The landing, flown as a stabilised approach: lined up with the strip's centre line from far
// out (judged from its two painted ends), not lower than 40 m until it is; the height follows
// a glide of a few degrees to a point just inside the strip (the altimeter against the judged
// distance to it, the nose raised or lowered until the altimeter winds down as fast as the
// glide asks); the speed held with throttle taps; no bank over 5 degrees below 30 m. At a
// couple of metres the nose comes up a little and the throttle closes; on the wheels, the
// brake. Past the strip without landing, round again.
void ClumsyPilot::land(const View& v, float height, float speed, double now) {
    // The strip is in sight while its far end is; once the near end has passed under the
    // picture, the middle (where the marker sits) stands in for it on the centre line.
    const std::optional<glm::vec2> nearPoint = v.nearEnd ? v.nearEnd : v.touchdown ? v.touchdown : v.marker;
    const bool stripAhead = v.farEnd && nearPoint && (v.markerOnScreen || height < 15);
    if (phase_ == Phase::Approach && height < flareHeight && stripAhead) phase_ = Phase::Flare;
    if (phase_ == Phase::Flare && height < 0.5f) phase_ = Phase::Rollout;
    if (phase_ == Phase::Flare && height > flareHeight * 2) phase_ = Phase::Approach;  // floated up again
    if (phase_ == Phase::Rollout) {
        keys_.press(world(), bound("Brake", sky::Key::Space), now, 0.3);
        holdSpeed(0, speed, v.throttleBar, now);
        // On the wheels a wing dipped a little steers: the far end is kept on the nose.
        float steer = 0;
        if (v.farEnd && v.nose && speed > 40) {
            const float off = std::atan2(v.farEnd->x - v.nose->x, v.focal) / kDeg;
            if (std::abs(off) > 3) steer = std::clamp(0.3f * off, -3.f, 3.f);
        }
        bankTo(steer);
        pitchTo(0, v);
        return;
    }
    if (!stripAhead && !goingAround_) {
        goingAround_ = true;
        turningBack_ = false;
        touchdownJudged_ = false;  // judged afresh on the next approach
        if (phase_ == Phase::Flare) phase_ = Phase::Approach;
    }
    if (goingAround_) {
        goAround(v, height, speed, now);
        if (!(stripAhead && turningBack_ && v.markerOnScreen && std::abs(v.marker->x) < 150)) return;
        goingAround_ = false;
    }
    const glm::vec2 n = *nearPoint, f = *v.farEnd;
    float wantBank = lineUp(v, n, f, height);
    // Low down, hardly any bank: a wing down on the wheels slews the aeroplane off the strip.
    if (height < 30) wantBank = std::clamp(wantBank, -5.f, 5.f);
    if (height < 10) wantBank = std::clamp(wantBank, -2.f, 2.f);
    // The glide: how high it should be for the distance still to go, and so how fast the
    // altimeter should wind down; the nose is raised or lowered until it does.
    // The distance to go counts down at the closing speed between looks; each look corrects it.
    if (touchdownJudged_) toTouchdown_ -= closing_ * float(kDecisionSeconds);
    if (auto d = v.touchdown ? groundDistance(v, *v.touchdown, height) : std::nullopt) {
        const float seenNow = *d - closing_ * float(eyes_.delay());  // the look is a reaction time old
        toTouchdown_ = touchdownJudged_ ? 0.85f * toTouchdown_ + 0.15f * seenNow : seenNow;
        touchdownJudged_ = true;
    }
    const float glide = std::tan(glideDegrees * kDeg);
    const float onGlide = touchdownJudged_ ? std::max(0.f, toTouchdown_) * glide : height;
    float wantClimb = std::clamp(-closing_ * glide + 0.15f * (onGlide - height), -6.f, 1.f);
    // Low down, the sink eases with the height left, so the wheels do not slam onto the strip
    // (a hard touchdown slews the aeroplane off its line).
    if (height < 20) wantClimb = std::max(wantClimb, -(0.3f * height + 1.f));
    if (std::abs(lineAside_) > 40 && height < 40) {
        wantClimb = std::max(wantClimb, 0.f);  // not lined up yet: no lower until it is
    } else if (touchdownJudged_ && toTouchdown_ < 300) {
        wantClimb = std::min(wantClimb, -0.5f);  // committed: no climbing away
    }
    const float climbError = wantClimb - climbRate_;
    approachPitch_ = std::clamp(approachPitch_ + 0.35f * climbError * float(kDecisionSeconds), -6.f, 8.f);
    float wantPitch = std::clamp(approachPitch_ + 0.45f * climbError, -6.f, 6.f);
    if (phase_ == Phase::Flare) {
        // Over the strip: wings level, the nose up a little, the throttle closed.
        wantBank = 0;
        wantPitch = std::max(approachPitch_, 0.f) + flarePitchDegrees;
        holdSpeed(0, speed, v.throttleBar, now);
    } else {
        holdSpeed(height < 12 ? touchdownSpeed : approachSpeed, speed, v.throttleBar, now);
    }
    bankTo(wantBank);
    pitchTo(wantPitch, v);
}

// Round again, as a circuit: climb straight ahead to circuit height until well away from the
// zone, then turn back gently (always the same way round) until the strip is ahead again.
void ClumsyPilot::goAround(const View& v, float height, float speed, double now) {
    const float distance = v.distance.value_or(0);
    if (!turningBack_ && distance > circuitDistance) {
        turningBack_ = true;
        turnSide_ = v.marker && v.marker->x < 0 ? -1 : 1;
    }
    float wantBank = 0;
    if (turningBack_ && !(v.markerOnScreen && v.marker && std::abs(v.marker->x) < 150)) wantBank = float(turnSide_) * 15.f;
    else if (turningBack_ && v.marker) wantBank = std::clamp(std::atan2(v.marker->x, v.focal) / kDeg * bankPerDegree, -10.f, 10.f);
    bankTo(wantBank);
    pitchTo(std::clamp(pitchTrimDegrees + 0.2f * (circuitHeight - height), -3.f, climbOutDegrees), v);
    holdSpeed(cruiseSpeed, speed, v.throttleBar, now);
}

void ClumsyPilot::report(const View& v, double now) {
    if (now < nextReport_) return;
    nextReport_ = now + 1.0;
    char line[256];
    std::snprintf(line, sizeof line,
                  "clumsy pilot: frame %lld phase %d, bar %.2f, altitude %.0f, speed %.0f, %s, marker %s(%.0f, %.0f), bank %.0f, "
                  "horizon %.0f, tilt %.1f %.1f, distance %.0f, to touchdown %.0f",
                  (long long)world().time().frameCount, int(phase_), v.throttleBar, v.altitude.value_or(0), v.speed.value_or(0), v.counter.c_str(),
                  v.markerOnScreen ? "" : "edge ", v.marker ? v.marker->x : 0.f, v.marker ? v.marker->y : 0.f,
                  v.bankDegrees, v.horizon, tilt_.x, tilt_.y, v.distance.value_or(-1), toTouchdown_);
    sky::log::info(line);
}

glm::vec2 ClumsyPilot::misjudged(glm::vec2 at) { return sky::bot::misjudged(luck_, eyeErrorPixels, at); }

SKY_REGISTER_COMPONENT(ClumsyPilot, [](sky::data::TypeBuilder<ClumsyPilot>& t) {
    t.field("reactionSeconds", &ClumsyPilot::reactionSeconds);
    t.field("slowerBy", &ClumsyPilot::slowerBy);
    t.field("sloppySeconds", &ClumsyPilot::sloppySeconds);
    t.field("eyeErrorPixels", &ClumsyPilot::eyeErrorPixels);
    t.field("cruiseSpeed", &ClumsyPilot::cruiseSpeed);
    t.field("approachSpeed", &ClumsyPilot::approachSpeed);
    t.field("rotateSpeed", &ClumsyPilot::rotateSpeed);
    t.field("maxBankDegrees", &ClumsyPilot::maxBankDegrees);
});

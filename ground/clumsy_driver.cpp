/*
 * Drives the vehicle to a parking bay by tapping keys. Every frame look() gathers what is visible
 * into a View and eyes_ stores it; at intervals act() receives an older View from eyes_ and
 * decides which keys to tap. keys_ holds the taps and must be updated each frame so that they can
 * end. Distances are never read from the world in act(): it compares angles computed from screen
 * positions, which is why look() also records the horizon and the focal length.
 */
#include "ground/clumsy_driver.h"

#include <algorithm>
#include <cmath>
#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "app/input/input.h"
#include "app/physics/components.h"
#include "app/render/components.h"
#include "app/scenedata/registry.h"
#include "core/bot_route.h"
#include "core/screen_view.h"
#include "gameplay/gameplay_controller.h"

namespace {

/// Whether a shown notice contains a phrase, whatever its letters' case ("BACK UP", "Back up").
bool containsWord(std::string text, const std::string& lowerPhrase) {
    // The cast to unsigned char is needed because std::tolower is undefined for negative values
    // other than EOF. Only the text is lowered, so the phrase must be passed in lower case.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text.find(lowerPhrase) != std::string::npos;
}

constexpr float kDeg = 3.14159265f / 180.f;
constexpr double kDecisionSeconds = 0.1;

// The vehicle's two ends as drawn (with a trailer, the whole rig's).
void endsOf(const sky::SceneObject& car, glm::vec3& front, glm::vec3& back) {
    // Both ends start at the vehicle's own position, which stands for an end whose tag is not
    // found. The walk then covers the whole tree below it and keeps the first match of each tag.
    front = back = car.transform().position();
    std::vector<const sky::SceneObject*> open{&car};
    bool f = false, b = false;
    while (!open.empty()) {
        const sky::SceneObject* o = open.back();
        open.pop_back();
        if (!f && o->compareTag("FrontTrigger")) front = o->transform().position(), f = true;
        if (!b && o->compareTag("BackTrigger")) back = o->transform().position(), b = true;
        for (const auto* c : o->children()) open.push_back(c);
    }
}

}  // namespace

void ClumsyDriver::onStart() {
    // Replaces the 0.25 s default delay of eyes_ with one made from the configured values.
    eyes_ = sky::bot::ReactionDelay<View>(
        sky::bot::startLuck(luck_, keys_, seed, reactionSeconds, slowerBy, sloppySeconds));
}

// Updates stop with the component, so a tap still in progress would have nothing here to end it.
void ClumsyDriver::onDisabled() { keys_.releaseAll(world()); }

sky::Key ClumsyDriver::bound(const char* action, sky::Key fallback) const {
    return sky::bot::boundKey(world(), action, fallback);
}

ClumsyDriver::View ClumsyDriver::look() {
    sky::World& w = world();
    View v;
    v.controls = sky::bot::routeShown(w, "accelerate");
    v.speed = sky::bot::numberIn(sky::bot::textShown(sky::bot::routeObject(w, "vehicleSpeed"))).value_or(0);
    if (sky::SceneObject* fill = sky::bot::routeObject(w, "parkingFill"); fill && fill->activeInHierarchy()) {
        if (auto* image = fill->component<sky::ui::Image>()) v.fill = image->fillAmount;
    }
    v.notice = sky::bot::textShown(sky::bot::routeObject(w, "parkingNotice"));
    // The painted bay of the active spot.
    for (sky::SceneObject* o : w.findAllWithTag("ParkingSpot")) {
        if (!o->activeInHierarchy()) continue;
        // Half the bay's length: a collider 10 long at scale 1 gives 5. Without a collider, 6 is
        // assumed. The absolute value keeps a mirrored object's length positive.
        float half = 6;
        if (auto* c = o->component<sky::Collider>()) half = 0.5f * c->size.z * std::abs(o->transform().lossyScale().z);
        glm::vec3 centre = o->transform().position(), axis = o->transform().forward();
        // The bay and the vehicle's ends are put at the same height, so that their angles under
        // the horizon can be compared as distances along the ground.
        centre.y = 0.05f;
        v.baySeen = true;
        v.bayNear = sky::bot::seenAt(w, centre - axis * half);
        v.bayFar = sky::bot::seenAt(w, centre + axis * half);
        v.bayMiddle = sky::bot::seenAt(w, centre);
        // Only the bay's points get the eye error; the vehicle's own points stay exact. A point
        // that is not seen stays empty.
        for (auto* at : {&v.bayNear, &v.bayFar, &v.bayMiddle}) {
            if (*at) *at = misjudged(**at);
        }
        break;
    }
    GameplayController* g = GameplayController::instance.get();
    if (sky::SceneObject* car = g ? g->playerVehicle.get() : nullptr) {
        glm::vec3 f, b;
        endsOf(*car, f, b);
        f.y = b.y = 0.05f;
        v.front = sky::bot::seenAt(w, f);
        v.back = sky::bot::seenAt(w, b);
        v.middle = sky::bot::seenAt(w, 0.5f * (f + b));
    }
    if (auto* camera = sky::Camera::current(w)) {
        glm::vec3 fwd = camera->transform().forward();
        glm::vec3 flat(fwd.x, 0, fwd.z);
        // A camera looking straight down has no level direction to normalize, so the horizon keeps
        // its default of 0. Otherwise a point very far ahead at camera height stands for it.
        if (glm::length(flat) > 1e-3f) {
            if (auto h = sky::bot::seenAt(w, camera->transform().position() + glm::normalize(flat) * 20000.f)) v.horizon = h->y;
        }
        // Focal length in screen units: a half height of 540 and a field of view of 60 degrees
        // give 540 / tan(30°), about 935. Dividing a screen offset by it gives the tangent of an
        // angle.
        v.focal = sky::bot::screenHalf(w).y / std::tan(camera->fieldOfView * 0.5f * kDeg);
    }
    return v;
}

// Runs on real time, so a changed time scale does not alter the reaction or the taps. Keys and
// views are handled every frame, but decisions come at most every 0.1 s, and none is made while
// eyes_ has no view old enough to return.
void ClumsyDriver::onUpdate() {
    double now = world().time().realTime;
    keys_.update(world(), now);
    eyes_.see(now, look());
    if (now < nextDecision_) return;
    nextDecision_ = now + kDecisionSeconds;
    if (const View* v = eyes_.recalled(now)) act(*v, now);
}

void ClumsyDriver::holdSpeed(float want, float speed, double now) {
    // Between 1.5 below and 3 above the wanted speed nothing is pressed, which keeps gas and brake
    // from alternating. Tap length grows with the error: wanting 25 at speed 20 gives 5 / 30,
    // about 0.17 s, while at speed 10 the 0.5 s is capped at 0.3 s.
    if (speed < want - 1.5f) {
        keys_.press(world(), bound("Accelerate", sky::Key::W), now, std::clamp((want - speed) / 30.0, 0.1, 0.3));
    } else if (speed > want + 3.f) {
        keys_.press(world(), bound("Brake", sky::Key::Space), now, std::clamp((speed - want) / 30.0, 0.1, 0.3));
    }
}

void ClumsyDriver::act(const View& v, double now) {
    if (now >= nextReport_) {
        nextReport_ = now + 1.0;
        char line[200];
        std::snprintf(line, sizeof line, "clumsy driver: speed %.0f, bar %.2f, bay %s, hint \"%s\"", v.speed,
                      v.fill.value_or(-1), v.baySeen ? "seen" : "none", v.notice.c_str());
        sky::log::info(line);
    }
    if (!v.controls) return;  // passengers boarding, a dialog: hands off
    // How far ahead the bay's middle lies, as the eye judges it: the angle under the horizon
    // of the bay's middle against that of the vehicle's middle.
    auto depression = [&](const std::optional<glm::vec2>& p) {
        return p ? std::atan2(v.horizon - p->y, v.focal) : 1.5f;  // behind the eye: right below it
    };
    // With a focal length of 935, a vehicle middle 300 below the horizon lies at 17.8 degrees and
    // a bay middle 100 below at 6.1, so the gap is 11.7 degrees and cruising speed is chosen.
    const float gap = depression(v.middle) - depression(v.bayMiddle);  // > 0: the bay is further on
    // In the bay with the bar moving or waiting on a hint: stand still, or nudge as it says.
    if (v.fill && *v.fill > 0.f) {
        // A hint is followed only below speed 2; a faster vehicle is braked first. The return
        // below keeps the approach logic from driving out of the bay.
        if (containsWord(v.notice, "forward") && v.speed < 2) {
            keys_.press(world(), bound("Accelerate", sky::Key::W), now, 0.1);
        } else if (containsWord(v.notice, "back up") && v.speed < 2) {
            keys_.press(world(), bound("Reverse", sky::Key::S), now, 0.1);
        } else if (v.speed > 0.5f) {
            keys_.press(world(), bound("Brake", sky::Key::Space), now, 0.2);
        }
        return;
    }
    if (!v.baySeen) {
        holdSpeed(0, v.speed, now);
        return;
    }
    // Steering: the bay's line, seen ahead, pushed across by how it leans.
    if (v.bayFar && v.front) {
        glm::vec2 n = v.bayNear.value_or(*v.bayFar), f = *v.bayFar;
        // Aims at the midpoint of the bay's two ends; if the near end is not seen, the far end
        // serves for both. With ends at x 100 and 160 the aim is 130, and a vehicle front at 80 is
        // off by about 3.1 degrees, giving a right tap of 0.15 s. Errors up to 1.5 degrees are
        // left alone.
        float aim = f.x + (n.x - f.x) * 0.5f;
        float off = std::atan2(aim - v.front->x, v.focal) / kDeg;
        if (std::abs(off) > 1.5f) {
            keys_.press(world(), bound(off > 0 ? "SteerRight" : "SteerLeft", off > 0 ? sky::Key::D : sky::Key::A), now,
                        std::clamp(std::abs(off) / 20.0, 0.1, 0.2));
        }
    }
    // Speed by how far the bay still is: the gap in degrees under the horizon.
    float gapDegrees = gap / kDeg;
    // The wanted speed falls in steps as the gap closes: a gap of 2 degrees gives 12, 0.5 gives
    // the creep speed, and 0.05 or less gives 0.
    float want = gapDegrees > 3 ? cruiseSpeed : gapDegrees > 0.8f ? 12.f : gapDegrees > 0.05f ? creepSpeed : 0.f;
    // Reversing waits until the vehicle has nearly stopped. An overshoot at higher speed falls
    // through to the brake below, since the wanted speed is then 0.
    if (gapDegrees < -0.3f && v.speed < 2) {
        keys_.press(world(), bound("Reverse", sky::Key::S), now, 0.1);  // overshot: back up
        return;
    }
    if (want == 0) {
        if (v.speed > 0.3f) keys_.press(world(), bound("Brake", sky::Key::Space), now, 0.2);
        return;
    }
    holdSpeed(want, v.speed, now);
}

glm::vec2 ClumsyDriver::misjudged(glm::vec2 at) { return sky::bot::misjudged(luck_, eyeErrorPixels, at); }

// The seed is not among these fields, so scene data cannot set it by name.
SKY_REGISTER_COMPONENT(ClumsyDriver, [](sky::data::TypeBuilder<ClumsyDriver>& t) {
    t.field("reactionSeconds", &ClumsyDriver::reactionSeconds);
    t.field("slowerBy", &ClumsyDriver::slowerBy);
    t.field("sloppySeconds", &ClumsyDriver::sloppySeconds);
    t.field("eyeErrorPixels", &ClumsyDriver::eyeErrorPixels);
    t.field("cruiseSpeed", &ClumsyDriver::cruiseSpeed);
    t.field("creepSpeed", &ClumsyDriver::creepSpeed);
});

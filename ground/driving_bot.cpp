#include "ground/driving_bot.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/input/input.h"
#include "app/physics/components.h"
#include "app/ui/ui.h"
#include "gameplay/gameplay_controller.h"
#include "ground/fare_dialog.h"
#include "ground/vehicle_parking.h"

namespace {

constexpr float kMaxSteerAngle = 0.6f;  // rad: full stick
constexpr float kStopSpeed = 0.3f;
constexpr float kLookAhead = 7.f;  // m along the spot axis

float along(const sky::SceneObject& spot, const glm::vec3& p) {
    return glm::dot(p - spot.transform().position(), spot.transform().forward());
}

// The middle of the vehicle between its two ends (with a trailer, the whole rig's middle).
glm::vec3 middleOf(const sky::SceneObject& car) {
    const sky::SceneObject* front = nullptr;
    const sky::SceneObject* back = nullptr;
    std::vector<const sky::SceneObject*> open{&car};
    while (!open.empty()) {
        const sky::SceneObject* o = open.back();
        open.pop_back();
        if (!front && o->compareTag("FrontTrigger")) front = o;
        if (!back && o->compareTag("BackTrigger")) back = o;
        for (const auto* c : o->children()) open.push_back(c);
    }
    if (!front || !back) return car.transform().position();
    return 0.5f * (front->transform().position() + back->transform().position());
}

float spotLength(const sky::SceneObject& spot) {
    const auto* c = spot.component<sky::Collider>();
    return c ? c->size.z * spot.transform().lossyScale().z : 6.f;
}

}  // namespace

sky::SceneObject* DrivingBot::vehicle() const {
    GameplayController* g = GameplayController::instance.get();
    return g ? g->playerVehicle.get() : nullptr;
}

void DrivingBot::onDisabled() { release(); }

// A gamepad: the left stick steers, the right trigger is the gas, the left one reverse, and
// X the brake.
void DrivingBot::setControls(float steer, bool gas, bool back, bool brake) {
    held_.stick(world(), sky::GamepadAxis::LeftX, std::clamp(steer, -1.f, 1.f));
    held_.stick(world(), sky::GamepadAxis::RightTrigger, gas ? 1.f : 0.f);
    held_.stick(world(), sky::GamepadAxis::LeftTrigger, back ? 1.f : 0.f);
    held_.button(world(), sky::GamepadButton::X, brake);
}

void DrivingBot::release() { held_.releaseAll(world()); }

void DrivingBot::stop() {
    bool rolling = std::abs(speed_) > kStopSpeed;
    setControls(0, false, false, rolling);
}

void DrivingBot::onUpdate() {
    if (auto* fare = world().findComponent<FareDialog>(); fare && !answering_) {
        release();
        answerFare(*fare);
        return;
    }
    if (answering_) return;
    sky::SceneObject* car = vehicle();
    if (!car) return;
    float dt = static_cast<float>(world().time().deltaTime);
    glm::vec3 pos = car->transform().position();
    if (dt > 0) speed_ = glm::dot(pos - lastPosition_, car->transform().forward()) / dt;
    lastPosition_ = pos;
    auto* body = car->component<sky::Rigidbody>();
    if (body && body->kinematic()) {
        phase_ = Phase::Frozen;
        release();
        return;
    }
    choosePhase(*car);
    if (phase_ == Phase::Checkpoint) {
        // Straight through the checkpoint at cruising speed: it is passed, not stopped in.
        sky::SceneObject* next = openCheckpoint();
        if (next) drive(*car, next->transform().position(), false, cruiseSpeed, 1e6f);
        else stop();
        return;
    }
    sky::SceneObject* s = spot_.get();
    if (!s) {
        stop();
        return;
    }
    parkAt(*car, *s);
}

// Follows the spot's axis: aims at a point on the axis a little ahead of the vehicle's own
// place along it, so the vehicle lines up on the way instead of circling a point.
void DrivingBot::parkAt(sky::SceneObject& car, const sky::SceneObject& s) {
    const glm::vec3 centre = s.transform().position();
    const glm::vec3 axis = s.transform().forward();
    const float half = spotLength(s) / 2;
    const float a = along(s, middleOf(car));
    const float close = half + approachDistance * 0.5f;
    const float turnAt = half + approachDistance * 0.6f;
    auto onAxis = [&](float at) { return centre + axis * at; };
    switch (phase_) {
        case Phase::LineUp:
        case Phase::Enter:
            drive(car, onAxis(std::min(a + kLookAhead, half)), false,
                  a > -close ? parkSpeed : cruiseSpeed, std::abs(a));
            break;
        case Phase::DriveThrough:
            drive(car, onAxis(std::min(a + kLookAhead, half + approachDistance)), false,
                  a > -close ? parkSpeed * 1.5f : cruiseSpeed, std::abs(turnAt - a));
            break;
        case Phase::BackIn:
            drive(car, onAxis(std::max(a - kLookAhead, -half)), true, parkSpeed, std::abs(a));
            break;
        default:
            stop();
            break;
    }
}

// Reverse parking is the vehicle's own rule (a camper rig backs in); the field forces it.
bool DrivingBot::backsIn(const sky::SceneObject& car) const {
    const auto* parking = car.component<VehicleParking>();
    return reverse || (parking && parking->reverseParking && !parking->simpleParking);
}

// The parking indicator a player watches: full means this spot's parking is done.
bool DrivingBot::parkingFull(const sky::SceneObject& car) const {
    const auto* parking = car.component<VehicleParking>();
    const sky::ui::Image* fill = parking ? parking->fillImage.get() : nullptr;
    return fill && fill->fillAmount >= 1.f;
}

// The checkpoint the direction arrow points at, once it is open.
sky::SceneObject* DrivingBot::openCheckpoint() const {
    GameplayController* g = GameplayController::instance.get();
    sky::SceneObject* next = g ? g->nextCheckpoint.get() : nullptr;
    return next && next->activeInHierarchy() ? next : nullptr;
}

// Moves through the phases from where the vehicle stands relative to the spot's axis. A spot
// whose parking is done is no destination any more; after one, the bot waits for the next
// checkpoint to open and drives to it.
void DrivingBot::choosePhase(sky::SceneObject& car) {
    if (phase_ == Phase::Parked && spot_ && parkingFull(car)) doneSpot_ = spot_;
    sky::SceneObject* active = nullptr;
    for (sky::SceneObject* o : world().findAllWithTag("ParkingSpot")) {
        if (o != doneSpot_.get() && o->activeInHierarchy()) {
            active = o;
            break;
        }
    }
    if (active != spot_.get()) {
        spot_ = active;
        phase_ = active ? Phase::LineUp : Phase::Idle;
        backIn_ = backsIn(car);
    }
    sky::SceneObject* s = spot_.get();
    if (!s) {
        if (doneSpot_ && openCheckpoint()) phase_ = Phase::Checkpoint;
        return;
    }
    glm::vec3 pos = middleOf(car);
    float a = along(*s, pos);
    float half = spotLength(*s) / 2;
    glm::vec3 offAxis = pos - s->transform().position() - s->transform().forward() * a;
    offAxis.y = 0;  // the volume floats above the ground
    bool aligned = glm::dot(car.transform().forward(), s->transform().forward()) > 0.95f &&
                   glm::length(offAxis) < 1.0f;
    switch (phase_) {
        case Phase::LineUp:
            if (a > -half - approachDistance * 0.5f && aligned) {
                phase_ = backIn_ ? Phase::DriveThrough : Phase::Enter;
            }
            break;
        case Phase::Enter:
            if (a >= -0.2f) phase_ = Phase::Parked;
            break;
        case Phase::DriveThrough:
            if (a >= half + approachDistance * 0.6f) phase_ = Phase::BackIn;
            break;
        case Phase::BackIn:
            if (a <= 0.2f) phase_ = Phase::Parked;
            break;
        case Phase::Frozen:
            phase_ = Phase::Parked;
            break;
        default:
            break;
    }
}

void DrivingBot::drive(sky::SceneObject& car, const glm::vec3& target, bool backwards,
                       float wantSpeed, float remaining) {
    glm::vec3 local = car.transform().inverseTransformPoint(target);
    float angle = backwards ? std::atan2(local.x, -local.z) : std::atan2(local.x, local.z);
    // Reversing, the rear swings away from the way the wheels point.
    float steer = (backwards ? -angle : angle) / kMaxSteerAngle;
    // Slows down over the last metres before where it has to be.
    float want = std::min(wantSpeed, std::max(parkSpeed, remaining * 0.4f));
    float moving = backwards ? -speed_ : speed_;
    bool push = moving < want;
    bool brake = moving > want + 1.5f || moving < -kStopSpeed;
    setControls(steer, push && !backwards && !brake, push && backwards && !brake, brake);
}

void DrivingBot::answerFare(FareDialog& dialog) {
    answering_ = true;
    startSequence(tapFare(&dialog));
}

sky::Sequence DrivingBot::tapFare(FareDialog* dialogPtr) {
    sky::Ref<FareDialog> dialog(dialogPtr);
    co_await sky::waitRealSeconds(waitSeconds);
    auto label = [](sky::SceneObject* o) -> std::string {
        sky::SceneObject* t = o && o->childCount() ? &o->child(0) : nullptr;
        auto* text = t ? t->component<sky::ui::Text>() : nullptr;
        return text ? text->text : std::string();
    };
    auto number = [](const std::string& s) {
        try {
            return std::stoi(s);
        } catch (...) {
            return -1000000;
        }
    };
    if (!dialog) {
        answering_ = false;
        co_return;
    }
    int fare = number(label(dialog->requiredCoins.get()));
    std::vector<int> values;
    for (auto& b : dialog->coinButtons) values.push_back(number(label(b.get())));
    // The pair that adds up: one coin of the first two and one of the last two.
    int first = -1, second = -1;
    for (int i = 0; i < 2 && first < 0; ++i) {
        for (int j = 2; j < 4 && j < static_cast<int>(values.size()); ++j) {
            if (values[static_cast<std::size_t>(i)] + values[static_cast<std::size_t>(j)] == fare) {
                first = i;
                second = j;
                break;
            }
        }
    }
    // The coins and Collect are tapped like a finger, each once it can be reached: a player
    // waits while something lies over the dialog (an advert's loading screen, the error line
    // of a wrong sum) instead of tapping Collect on a sum that did not add up. A coin already
    // greyed out was tapped on an earlier try.
    std::vector<sky::SceneObject*> taps;
    for (int pick : {first, second}) {
        if (pick >= 0) taps.push_back(dialog->coinButtons[static_cast<std::size_t>(pick)].get());
    }
    taps.push_back(dialog->object().find("Collect"));
    for (sky::SceneObject* button : taps) {
        double giveUp = world().time().realTime + 30;
        sky::bot::Reach r = sky::bot::reach(world(), button);
        while (dialog && r != sky::bot::Reach::Ok && r != sky::bot::Reach::NotInteractable &&
               world().time().realTime < giveUp) {
            co_await sky::waitRealSeconds(0.25);
            r = sky::bot::reach(world(), button);
        }
        if (!dialog) break;
        if (r == sky::bot::Reach::NotInteractable && button != taps.back()) continue;
        if (r != sky::bot::Reach::Ok) {
            std::string what = std::string("DrivingBot: a fare dialog button is ") + sky::bot::describe(r);
            if (r == sky::bot::Reach::Covered) what += " (" + sky::bot::topmostAt(world(), *button) + ")";
            sky::log::warn(what);
            break;  // tried again from the start
        }
        sky::bot::tap(world(), button);
        co_await sky::waitRealSeconds(waitSeconds);
    }
    co_await sky::waitRealSeconds(waitSeconds);
    answering_ = false;
}

SKY_REGISTER_COMPONENT(DrivingBot, [](sky::data::TypeBuilder<DrivingBot>& t) {
    t.field("reverse", &DrivingBot::reverse);
    t.field("cruiseSpeed", &DrivingBot::cruiseSpeed);
    t.field("parkSpeed", &DrivingBot::parkSpeed);
    t.field("approachDistance", &DrivingBot::approachDistance);
    t.field("waitSeconds", &DrivingBot::waitSeconds);
});

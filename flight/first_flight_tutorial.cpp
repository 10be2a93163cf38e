/*
 * Guides a new player through prompts run as sequences that wait on time or on two flags. The
 * start button sets one flag and the update loop sets the other at full throttle, so the opening
 * sequence moves on only when the player has acted. Separately, the aeroplane entering this
 * object's trigger starts the tilt or the throttle hints, and which of its colliders is enabled
 * decides between them.
 */
#include "flight/first_flight_tutorial.h"

#include "app/packages/animator.h"
#include "app/scenedata/registry.h"
#include "flight/level_link.h"
#include "gameplay/gameplay_controller.h"
#include "core/hierarchy.h"
#include "core/stored_keys.h"

// The flag stays set, so a press during the opening two seconds still counts when the sequence
// comes to wait for it.
void FirstFlightTutorial::pressStartButton() { startButtonPressed = true; }

void FirstFlightTutorial::onStart() {
    startSequence(firstTutorial());
    // On the tutorial level this makes the trigger give the tilt hints; on other levels the
    // colliders keep the state they were set up with.
    if (sky::flight::levelNumber() == kTutorialLevel) {
        if (auto* box = volume("box")) box->setEnabled(true);
        if (auto* sphere = volume("sphere")) sphere->setEnabled(false);
    }
}

// The flag latches: easing the throttle back later does not undo it, and a sequence that starts
// waiting afterwards finds it already met.
void FirstFlightTutorial::onUpdate() {
    // Exactly 1: a bar just short of its end is not full throttle.
    if (!fullThrottle && throttleBar && throttleBar->value() == 1.f) fullThrottle = true;
}

sky::Sequence FirstFlightTutorial::firstTutorial() {
    sky::setActive(holdSteadyPrompt, true);
    co_await sky::waitSeconds(2);

    setPointerParameter("up");
    sky::setActive(holdSteadyPrompt, false);
    sky::setActive(startButtonPointer, true);
    co_await sky::waitUntil([this] { return startButtonPressed; });

    sky::setActive(pointer(), true);
    co_await sky::waitUntil([this] { return fullThrottle; });

    sky::setActive(pointer(), false);
    if (auto* store = world().service<sky::SettingsStore>()) {
        // Reached only after the engine start and full throttle, so a player who leaves earlier
        // has no finished state saved by this sequence.
        sky::keys::write(*store, sky::keys::kTutorialState, 1);
    } else {
        sky::log::error("TutorialScript_Handler: no settings store; TutorialState not saved");
    }
}

void FirstFlightTutorial::onTriggerEnter(sky::Collider& other) {
    // Compares the root's tag, so a collider anywhere in the player's hierarchy will do.
    if (!other.object().root().compareTag("Player")) return;
    auto* level = sky::flight::level();
    if (!level || !level->levelConfig().flightLevel) return;
    auto* box = volume("box");
    auto* sphere = volume("sphere");
    // The box wins if both colliders are enabled; with neither enabled, entering does nothing.
    if (box && box->enabled()) {
        startSequence(tiltTutorial());
    } else if (sphere && sphere->enabled()) {
        startSequence(throttleTutorial());
    }
}

// Counted from entry, the tilt hint shows from 4 to 8 s and the steering hint from 8 to 12 s.
sky::Sequence FirstFlightTutorial::tiltTutorial() {
    co_await sky::waitSeconds(4);
    sky::setActive(tiltHint, true);
    co_await sky::waitSeconds(4);
    sky::setActive(tiltHint, false);
    sky::setActive(steerHint, true);
    co_await sky::waitSeconds(4);
    sky::setActive(steerHint, false);
}

sky::Sequence FirstFlightTutorial::throttleTutorial() {
    sky::setActive(pointer(), true);
    setPointerParameter("down");
    co_await sky::waitUntil([this] { return fullThrottle; });
    sky::setActive(pointer(), false);
}

// The pointer is looked up under the throttle bar on each call; without a bar the result is null,
// which setPointerParameter checks for.
sky::SceneObject* FirstFlightTutorial::pointer() const {
    if (!throttleBar) {
        sky::log::error("TutorialScript_Handler: throttle is empty");
        return nullptr;
    }
    return sky::childPath(&throttleBar->object(), {1});
}

void FirstFlightTutorial::setPointerParameter(const char* parameter) {
    sky::SceneObject* p = pointer();
    auto* animator = p ? p->component<sky::Animator>() : nullptr;
    if (animator) {
        animator->setBool(parameter, true);
    } else if (p) {
        sky::log::error("TutorialScript_Handler: the pointer '" + p->name() +
                        "' has no animation controller");
    }
}

// Returns the first collider of that shape whatever its enabled state, since onStart has to find
// one in order to switch it on; callers check for null.
sky::Collider* FirstFlightTutorial::volume(const char* shape) const {
    for (auto* c : object().componentsOfType<sky::Collider>()) {
        if (c->shape == shape) return c;
    }
    return nullptr;
}

SKY_REGISTER_COMPONENT(FirstFlightTutorial, [](sky::data::TypeBuilder<FirstFlightTutorial>& t) {
    t.field("throttleBar", &FirstFlightTutorial::throttleBar);
    t.field("startButtonPointer", &FirstFlightTutorial::startButtonPointer);
    t.field("holdSteadyPrompt", &FirstFlightTutorial::holdSteadyPrompt);
    t.field("tiltHint", &FirstFlightTutorial::tiltHint);
    t.field("steerHint", &FirstFlightTutorial::steerHint);
    t.field("fullThrottle", &FirstFlightTutorial::fullThrottle);
    t.field("startButtonPressed", &FirstFlightTutorial::startButtonPressed);
    t.op("pressStartButton", &FirstFlightTutorial::pressStartButton);
});

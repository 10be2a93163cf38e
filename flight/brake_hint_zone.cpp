/*
 * Starts a coroutine on the player's entry that switches the brake button's Animator on, then off.
 */
#include "flight/brake_hint_zone.h"

#include "app/packages/animator.h"
#include "app/scenedata/registry.h"

void BrakeHintZone::onTriggerEnter(sky::Collider& other) {
    if (other.object().compareTag("Player")) startSequence(hint());
}

sky::Sequence BrakeHintZone::hint() {
    co_await sky::waitSeconds(kHintDelay);
    setHintRunning(true);
    // The waits add up: entry at 0 s, on at 1 s, off at 5 s.
    co_await sky::waitSeconds(kHintSeconds);
    setHintRunning(false);
}

void BrakeHintZone::setHintRunning(bool running) {
    // An unset brakeButton gives null here too, so both cases reach the error below.
    auto* animator = brakeButton ? brakeButton->component<sky::Animator>() : nullptr;
    if (!animator) {
        sky::log::error("BrakeButtonTrigger on '" + object().name() +
                        "': brakeButton has no animation controller");
        return;
    }
    animator->setEnabled(running);
}

SKY_REGISTER_COMPONENT(BrakeHintZone, [](sky::data::TypeBuilder<BrakeHintZone>& t) {
    t.field("brakeButton", &BrakeHintZone::brakeButton);
});

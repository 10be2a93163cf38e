/*
 * Draws attention to the brake button by running its animation for a while after the player
 * enters. Each entry starts a sequence that waits, enables the button's animator, waits again and
 * disables it.
 */
#include "flight/zone_brake_button_trigger.h"

#include "app/packages/animator.h"
#include "app/scenedata/registry.h"

void BrakeButtonTrigger::onTriggerEnter(sky::Collider& other) {
    if (other.object().compareTag("Player")) startSequence(hint());
}

sky::Sequence BrakeButtonTrigger::hint() {
    co_await sky::waitSeconds(kHintDelay);
    setHintRunning(true);
    co_await sky::waitSeconds(kHintSeconds);
    setHintRunning(false);
}

void BrakeButtonTrigger::setHintRunning(bool running) {
    // Looked up on both calls, so a button that has gone during the wait is logged rather than
    // used.
    auto* animator = brakeButton ? brakeButton->component<sky::Animator>() : nullptr;
    if (!animator) {
        sky::log::error("BrakeButtonTrigger on '" + object().name() +
                        "': brakeButton has no animation controller");
        return;
    }
    animator->setEnabled(running);
}

SKY_REGISTER_COMPONENT(BrakeButtonTrigger, [](sky::data::TypeBuilder<BrakeButtonTrigger>& t) {
    t.field("brakeButton", &BrakeButtonTrigger::brakeButton);
});

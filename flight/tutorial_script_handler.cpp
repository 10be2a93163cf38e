/*
 * Leads a new player through the controls with hands, pointers and timed waits. One sequence runs
 * from the start: hold steady, press start, push the throttle to full, then store that the
 * tutorial is done. Flying into the handler's trigger starts another, chosen by which of its two
 * volumes is enabled. The sequences wait on two flags, set by the button event and by the
 * per-frame throttle check.
 */
#include "flight/tutorial_script_handler.h"

#include "app/packages/animator.h"
#include "app/scenedata/registry.h"
#include "flight/level_link.h"
#include "gameplay/gameplay_script_handler.h"
#include "core/hierarchy.h"
#include "core/stored_keys.h"

void TutorialScript_Handler::clickStartButton_Event() { clickStartButton = true; }

void TutorialScript_Handler::onStart() {
    startSequence(firstTutorial());
    // On the tutorial level the box volume is switched on and the sphere off, so an entry leads to
    // the tilt lesson. On other levels both keep the state they had.
    if (sky::flight::levelNumber() == kTutorialLevel) {
        if (auto* box = volume("box")) box->setEnabled(true);
        if (auto* sphere = volume("sphere")) sphere->setEnabled(false);
    }
}

// The flag latches: easing the throttle back afterwards does not clear it, so a sequence that
// polls later still sees that full throttle was reached.
void TutorialScript_Handler::onUpdate() {
    // Exactly 1: a bar just short of its end is not full throttle.
    if (!fullThrottle && throttle && throttle->value() == 1.f) fullThrottle = true;
}

sky::Sequence TutorialScript_Handler::firstTutorial() {
    sky::setActive(keepMobileStable, true);
    co_await sky::waitSeconds(2);

    setPointerParameter("up");
    sky::setActive(keepMobileStable, false);
    sky::setActive(startClickHand, true);
    // A click made during the opening 2 s is not lost, because the flag stays set and satisfies
    // this wait.
    co_await sky::waitUntil([this] { return clickStartButton; });

    sky::setActive(pointer(), true);
    co_await sky::waitUntil([this] { return fullThrottle; });

    sky::setActive(pointer(), false);
    // Written only after both the start click and full throttle, so leaving earlier does not mark
    // the tutorial as done.
    if (auto* store = world().service<sky::SettingsStore>()) {
        sky::keys::write(*store, sky::keys::kTutorialState, 1);
    } else {
        sky::log::error("TutorialScript_Handler: no settings store; TutorialState not saved");
    }
}

void TutorialScript_Handler::onTriggerEnter(sky::Collider& other) {
    if (!other.object().root().compareTag("Player")) return;
    auto* level = sky::flight::level();
    if (!level || !level->levelConfig().Airplanemode) return;
    auto* box = volume("box");
    auto* sphere = volume("sphere");
    // The box takes precedence when both volumes are enabled; with neither enabled, the entry does
    // nothing.
    if (box && box->enabled()) {
        startSequence(tiltTutorial());
    } else if (sphere && sphere->enabled()) {
        startSequence(throttleTutorial());
    }
}

// Timed from the entry: nothing for 4 s, the rotating hands from 4 to 8 s, then the left-right
// hint from 8 to 12 s.
sky::Sequence TutorialScript_Handler::tiltTutorial() {
    co_await sky::waitSeconds(4);
    sky::setActive(displayRotateHands, true);
    co_await sky::waitSeconds(4);
    sky::setActive(displayRotateHands, false);
    sky::setActive(leftRight, true);
    co_await sky::waitSeconds(4);
    sky::setActive(leftRight, false);
}

sky::Sequence TutorialScript_Handler::throttleTutorial() {
    sky::setActive(pointer(), true);
    setPointerParameter("down");
    co_await sky::waitUntil([this] { return fullThrottle; });
    sky::setActive(pointer(), false);
}

// The pointer is the throttle object's second child (index 1), so reordering the children in the
// scene changes what is shown.
sky::SceneObject* TutorialScript_Handler::pointer() const {
    if (!throttle) {
        sky::log::error("TutorialScript_Handler: throttle is empty");
        return nullptr;
    }
    return sky::childPath(&throttle->object(), {1});
}

// An empty throttle has already been logged by pointer(), so only a pointer lacking an animator is
// reported here.
void TutorialScript_Handler::setPointerParameter(const char* parameter) {
    sky::SceneObject* p = pointer();
    auto* animator = p ? p->component<sky::Animator>() : nullptr;
    if (animator) {
        animator->setBool(parameter, true);
    } else if (p) {
        sky::log::error("TutorialScript_Handler: the pointer '" + p->name() +
                        "' has no animation controller");
    }
}

// Returns the first collider on this object with the given shape name, or null, which callers must
// check.
sky::Collider* TutorialScript_Handler::volume(const char* shape) const {
    for (auto* c : object().componentsOfType<sky::Collider>()) {
        if (c->shape == shape) return c;
    }
    return nullptr;
}

SKY_REGISTER_COMPONENT(TutorialScript_Handler, [](sky::data::TypeBuilder<TutorialScript_Handler>& t) {
    t.field("throttle", &TutorialScript_Handler::throttle);
    t.field("startClickHand", &TutorialScript_Handler::startClickHand);
    t.field("keepMobileStable", &TutorialScript_Handler::keepMobileStable);
    t.field("displayRotateHands", &TutorialScript_Handler::displayRotateHands);
    t.field("leftRight", &TutorialScript_Handler::leftRight);
    t.field("fullThrottle", &TutorialScript_Handler::fullThrottle);
    t.field("clickStartButton", &TutorialScript_Handler::clickStartButton);
    t.op("clickStartButton_Event", &TutorialScript_Handler::clickStartButton_Event);
});

/*
 * Forwards a component's requests to the world and its scheduler, which do the work. Sequences and
 * delayed calls are started with the component as owner, so they can be stopped together. Apart
 * from setEnabled, the methods count on the component being attached to an object.
 */
#include "app/engine/component.h"

#include "app/engine/log.h"
#include "app/engine/scene_object.h"
#include "app/engine/scheduler.h"
#include "app/engine/world.h"

namespace sky {

Transform& Component::transform() const { return object_->transform(); }
World& Component::world() const { return object_->world(); }

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    // Set before the world is told, so that code run by the notification sees the new state.
    enabled_ = enabled;
    if (object_) world().componentEnabledChanged(*this);  // not yet attached: just the flag
}

bool Component::isActiveAndEnabled() const { return enabled_ && object_->activeInHierarchy(); }

// Returns 0 and drops the sequence when the object is inactive. The component's own enabled flag
// is not checked.
SequenceId Component::startSequence(Sequence sequence) {
    if (!object_->activeInHierarchy()) {
        log::warn(std::string("timed sequence not started: '") + object_->name() +
                  "' is inactive (" + std::string(typeName()) + ")");
        return 0;
    }
    return world().scheduler().start(*this, std::move(sequence));
}

void Component::stopSequence(SequenceId id) { world().scheduler().stop(id); }
void Component::stopAllSequences() { world().scheduler().stopOwned(*this); }

// The last argument picks the clock: false for game time, true for real time.
CallId Component::invokeAfter(float seconds, std::function<void()> fn) {
    return world().scheduler().invoke(*this, seconds, std::move(fn), false);
}

CallId Component::invokeAfterReal(float seconds, std::function<void()> fn) {
    return world().scheduler().invoke(*this, seconds, std::move(fn), true);
}

void Component::cancelInvoke(CallId id) { world().scheduler().cancelCall(id); }
void Component::cancelAllInvokes() { world().scheduler().cancelCalls(*this); }

}  // namespace sky

// Pointer bookkeeping shared by every widget, and the button.
#include <algorithm>

#include "app/engine/scene_object.h"
#include "app/ui/button.h"
#include "app/ui/canvas_group.h"
#include "app/ui/image.h"
#include "app/ui/selectable.h"

namespace sky::ui {

// Tracks which pointers hold a widget and turns their events into down, drag, up and lost
// callbacks, from which Button makes its press, click and release. handleDown adds an id, while
// handleUp, handleLost and onDisabled drop it, in each case before calling the widget, so a
// callback sees the list as it stands after the change. A widget that stops being interactable
// while held loses the pointer at its next drag or up, without a click.
bool Selectable::isInteractable() const {
    if (!interactable || !enabled() || !object().activeInHierarchy())
        return false;
    for (const SceneObject* o = &object(); o; o = o->parent()) {
        if (auto* g = o->component<CanvasGroup>(); g && g->enabled() && !g->interactable) {
            return false;
        }
    }
    return true;
}

bool Selectable::holds(PointerId id) const {
    return std::find(pointers_.begin(), pointers_.end(), id) != pointers_.end();
}

glm::vec4 Selectable::tint() const {
    // Tested before pressed, so a widget switched off while still held shows the disabled tint.
    if (!isInteractable())
        return disabledTint.vec();
    if (pressed())
        return pressedTint.vec();
    return glm::vec4(1.0f);
}

void Selectable::onDisabled() {
    // A widget that goes away lets go of its pointers, so holds and drags never stick.
    auto held = std::move(pointers_);
    pointers_.clear();
    for (PointerId id : held) {
        world().safeCall(*this, "pointerLost", [&] { pointerLost(id); });
    }
}

bool Selectable::handleDown(const PointerInput& in) {
    if (!isInteractable() || holds(in.id))
        return false;
    // Must precede the callback: Button::pointerDown counts the held pointers and expects 1 for
    // the first finger.
    pointers_.push_back(in.id);
    world().safeCall(*this, "pointerDown", [&] { pointerDown(in); });
    return true;
}

void Selectable::handleDrag(const PointerInput& in) {
    if (!holds(in.id))
        return;
    if (!isInteractable())
        return handleLost(in.id);
    world().safeCall(*this, "pointerDrag", [&] { pointerDrag(in); });
}

void Selectable::handleUp(const PointerInput& in, bool inside) {
    if (!holds(in.id))
        return;
    if (!isInteractable())
        return handleLost(in.id);
    pointers_.erase(std::find(pointers_.begin(), pointers_.end(), in.id));
    world().safeCall(*this, "pointerUp", [&] { pointerUp(in, inside); });
}

void Selectable::handleLost(PointerId id) {
    auto it = std::find(pointers_.begin(), pointers_.end(), id);
    if (it == pointers_.end())
        return;
    pointers_.erase(it);
    world().safeCall(*this, "pointerLost", [&] { pointerLost(id); });
}

void Button::pointerDown(const PointerInput&) {
    if (pointers().size() != 1)
        return;  // only the first finger presses
    onPress.invoke();
    for (const auto& l : pressListeners_)
        l();
}

void Button::pointerUp(const PointerInput&, bool inside) {
    // Each finger lifted inside clicks, but release waits for the last one: two fingers pressed
    // and lifted inside give one press, two clicks and one release.
    if (inside) {
        ++clicks_;
        onClick.invoke();
        for (const auto& l : clickListeners_)
            l();
    }
    if (pointers().empty())
        release();
}

void Button::pointerLost(PointerId) {
    if (pointers().empty())
        release();
}

void Button::release() {
    onRelease.invoke();
    for (const auto& l : releaseListeners_)
        l();
}

}  // namespace sky::ui

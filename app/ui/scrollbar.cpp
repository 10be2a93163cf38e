// The scrollbar: a 0..1 value with a sized handle, optional steps, dragged by pointer.
#include <algorithm>
#include <cmath>

#include "app/engine/scene_object.h"
#include "app/ui/scrollbar.h"
#include "app/ui/track.h"
#include "app/ui/ui_system.h"

namespace sky::ui {

// Turns pointer positions into a value from 0 to 1 and places the handle to match. Value setters,
// step changes and drags all end in apply, which stores the clamped value, re-anchors the handle
// and only then notifies. A press records how far from the handle's centre it landed, and the
// drags that follow subtract that offset until the next press.
float Scrollbar::clampValue(float v) const {
    v = std::clamp(v, 0.0f, 1.0f);
    if (steps_ > 1)
        v = std::round(v * float(steps_ - 1)) / float(steps_ - 1);
    return v;
}

float Scrollbar::value() const {
    return clampValue(value_);
}
void Scrollbar::setValue(float v) {
    set(v, true);
}
void Scrollbar::setValueWithoutNotify(float v) {
    set(v, false);
}

void Scrollbar::set(float v, bool notify) {
    apply(v, notify, value());
}

void Scrollbar::apply(float v, bool notify, float before) {
    value_ = clampValue(v);
    updateVisuals();
    if (notify && value_ != before)
        onValueChanged.invoke(value_);
}

void Scrollbar::setSize(float s) {
    size_ = std::clamp(s, 0.0f, 1.0f);
    updateVisuals();
}

void Scrollbar::setNumberOfSteps(int steps) {
    // Read before steps_ changes: going from no steps to 5 at 0.3, apply compares the old 0.3 with
    // the snapped 0.25 and listeners hear of it.
    float before = value();
    steps_ = std::max(steps, 0);
    apply(value_, true, before);
}

void Scrollbar::onEnabled() {
    size_ = std::clamp(size_, 0.0f, 1.0f);
    set(value_, false);
}

void Scrollbar::updateVisuals() {
    float start = value() * (1 - size_);
    anchorAlong(handleRect.get(), direction, start, start + size_);
}

void Scrollbar::pointerDown(const PointerInput& in) {
    grab_ = 0;
    if (SceneObject* h = handleRect.get(); h && h->activeInHierarchy()) {
        UiRect hr = in.ui.screenRect(*h);
        if (hr.contains(in.position)) {
            grab_ = alongTrack(hr, in.position, direction) - trackLength(hr, direction) * 0.5f;
        }
    }
    dragTo(in);
}

void Scrollbar::pointerDrag(const PointerInput& in) {
    dragTo(in);
}

void Scrollbar::dragTo(const PointerInput& in) {
    SceneObject* area = handleRect ? handleRect->parent() : nullptr;
    UiRect track = area ? in.ui.screenRect(*area) : in.rect;
    float len = trackLength(track, direction);
    float handle = len * size_;
    float free = len - handle;
    if (free <= 0)
        return;  // a handle as long as the track cannot move
    // The handle's centre follows the pointer (less where it was grabbed).
    float centre = alongTrack(track, in.position, direction) - grab_;
    // On a 200 pixel track with size 0.2 the handle takes 40 and 160 are free, so a centre at 100
    // gives (100 - 20) / 160 = 0.5. Positions past the ends are clamped by setValue.
    setValue((centre - handle * 0.5f) / free);
}

}  // namespace sky::ui

// The slider: a clamped value, its fill and handle, and dragging by pointer.
#include <algorithm>
#include <cmath>

#include "app/engine/scene_object.h"
#include "app/ui/slider.h"
#include "app/ui/track.h"
#include "app/ui/ui_system.h"

namespace sky::ui {

float Slider::clampValue(float v) const {
    float lo = std::min(min_, max_), hi = std::max(min_, max_);
    v = std::clamp(v, lo, hi);
    return whole_ ? std::round(v) : v;
}

float Slider::value() const {
    return clampValue(value_);
}
void Slider::setValue(float v) {
    set(v, true);
}
void Slider::setValueWithoutNotify(float v) {
    set(v, false);
}

void Slider::set(float v, bool notify) {
    apply(v, notify, value());
}

void Slider::apply(float v, bool notify, float before) {
    value_ = clampValue(v);
    updateVisuals();
    if (notify && value_ != before)
        onValueChanged.invoke(value_);
}

// Range and rounding changes compare against the value as it read under the old settings.
void Slider::setRange(float minValue, float maxValue) {
    float before = value();
    min_ = minValue;
    max_ = maxValue;
    apply(value_, true, before);
}

void Slider::setWholeNumbers(bool on) {
    float before = value();
    whole_ = on;
    apply(value_, true, before);
}

float Slider::normalizedValue() const {
    if (max_ == min_)
        return 0;
    return std::clamp((value() - min_) / (max_ - min_), 0.0f, 1.0f);
}

void Slider::setNormalizedValue(float t) {
    setValue(min_ + (max_ - min_) * std::clamp(t, 0.0f, 1.0f));
}

void Slider::onEnabled() {
    set(value_, false);
}

void Slider::updateVisuals() {
    float t = normalizedValue();
    anchorAlong(fillRect.get(), direction, 0, t);
    anchorAlong(handleRect.get(), direction, t, t);
}

void Slider::pointerDown(const PointerInput& in) {
    grab_ = 0;
    if (SceneObject* h = handleRect.get(); h && h->activeInHierarchy()) {
        UiRect hr = in.ui.screenRect(*h);
        // Grabbing the handle keeps it under the finger where it was taken; a press on the
        // track jumps the handle there.
        if (hr.contains(in.position)) {
            grab_ = alongTrack(hr, in.position, direction) - trackLength(hr, direction) * 0.5f;
        }
    }
    dragTo(in);
}

void Slider::pointerDrag(const PointerInput& in) {
    dragTo(in);
}

void Slider::dragTo(const PointerInput& in) {
    SceneObject* area = nullptr;
    if (SceneObject* h = handleRect.get())
        area = h->parent();
    if (!area) {
        if (SceneObject* f = fillRect.get())
            area = f->parent();
    }
    UiRect track = area ? in.ui.screenRect(*area) : in.rect;
    float len = trackLength(track, direction);
    if (len <= 0)
        return;
    setNormalizedValue((alongTrack(track, in.position, direction) - grab_) / len);
}

}  // namespace sky::ui

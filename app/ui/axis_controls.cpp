/*
 * Turns a scrollbar, a slider or the device's acceleration into virtual axis values on the shared
 * InputState. BarAxis first lets held actions push its scrollbar, then reads the bar back, so key
 * and pointer moves reach the axis by one path. Both components remember the last value they
 * handled and skip the write while it holds still. The registrations at the end expose their
 * settings to scene data.
 */
#include "app/ui/axis_controls.h"

#include <cmath>

#include "app/input/input.h"
#include "app/scenedata/registry.h"
#include "app/engine/scene_object.h"
#include "app/ui/scrollbar.h"
#include "app/ui/slider.h"

namespace sky::ui {
namespace {

// A slider is mapped onto 0..1: at 15 in a range of 10..30 it gives 0.25. With neither widget
// present, out stays unset, so callers must test the result first.
bool barValue(const SceneObject& o, float& out) {
    if (auto* s = o.component<Scrollbar>()) {
        out = s->value();
        return true;
    }
    if (auto* s = o.component<Slider>()) {
        float range = s->maxValue() - s->minValue();
        out = range > 0 ? (s->value() - s->minValue()) / range : 0.f;
        return true;
    }
    return false;
}

}  // namespace

// No bar value lies near -1e9, so the first update after enabling writes the axis even if the bar
// has not moved.
void BarAxis::onEnabled() { last_ = -1e9f; }

void BarAxis::onUpdate() {
    auto* in = world().service<input::InputState>();
    if (in && (!increaseAction.empty() || !decreaseAction.empty())) {
        float dir = (in->buttonHeld(increaseAction) ? 1.f : 0.f) - (in->buttonHeld(decreaseAction) ? 1.f : 0.f);
        auto* bar = object().component<Scrollbar>();
        if (dir != 0 && bar) {
            float dt = static_cast<float>(world().time().unscaledDeltaTime);
            bar->setValue(std::clamp(bar->value() + dir * keyRate * dt, 0.f, 1.f));
        }
    }
    float v;
    if (!barValue(object(), v) || std::abs(v - last_) < 1e-5f) return;
    last_ = v;
    // With the default scale and offset, a bar at 0.75 gives 0.75 * 2 - 1 = 0.5.
    if (auto* in = world().service<input::InputState>()) in->setAxis(axis, std::clamp(v * scale + offset, -1.f, 1.f));
}

void TiltAxes::onUpdate() {
    auto* in = world().service<input::InputState>();
    if (!in) return;
    glm::vec3 a = in->acceleration();
    glm::vec2 v(std::clamp(a.x * gain, -1.f, 1.f), std::clamp(a.y * gain, -1.f, 1.f));
    // The comparison uses clamped values, so tilting further beyond the limit counts as no change.
    if (std::abs(v.x - last_.x) < 1e-4f && std::abs(v.y - last_.y) < 1e-4f) return;
    last_ = v;
    in->setAxis(horizontalAxis, v.x);
    in->setAxis(verticalAxis, v.y);
}

SKY_REGISTER_COMPONENT(BarAxis, [](data::TypeBuilder<BarAxis>& t) {
    t.field("axis", &BarAxis::axis);
    t.field("scale", &BarAxis::scale);
    t.field("offset", &BarAxis::offset);
    t.field("increaseAction", &BarAxis::increaseAction);
    t.field("decreaseAction", &BarAxis::decreaseAction);
    t.field("keyRate", &BarAxis::keyRate);
});

SKY_REGISTER_COMPONENT(TiltAxes, [](data::TypeBuilder<TiltAxes>& t) {
    t.field("horizontalAxis", &TiltAxes::horizontalAxis);
    t.field("verticalAxis", &TiltAxes::verticalAxis);
    t.field("gain", &TiltAxes::gain);
});

}  // namespace sky::ui

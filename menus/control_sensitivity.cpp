/*
 * Links the sensitivity slider, the settings store and the input service. Values read from the
 * store pass through stored(), which swaps a bad one for the default; a slider change goes to the
 * input service first and then to the store.
 */
#include "menus/control_sensitivity.h"

#include <cmath>
#include <string>

#include "app/input/input.h"
#include "app/scenedata/registry.h"
#include "core/stored_keys.h"

namespace keys = sky::keys;

float ControlSensitivity::stored(const sky::SettingsStore& store) {
    const float v = keys::read(store, keys::kControlSensitivity);
    // Both ends of the range are accepted. A rejected value stays in the store; only the returned
    // value is replaced.
    if (std::isfinite(v) && v >= sky::input::kMinSensitivity && v <= sky::input::kMaxSensitivity)
        return v;
    sky::log::warn("stored \"" + std::string(keys::kControlSensitivity.name) + "\" " +
                   std::to_string(v) + " is outside " + std::to_string(sky::input::kMinSensitivity) +
                   ".." + std::to_string(sky::input::kMaxSensitivity) + "; using the default");
    return keys::kControlSensitivity.def;
}

void ControlSensitivity::onEnabled() {
    auto* store = world().service<sky::SettingsStore>();
    auto* s = slider.get();
    if (!store || !s) return;
    // Filling in the slider must not count as a change by the player, which would apply and store
    // the value again.
    s->setValueWithoutNotify(stored(*store));
}

void ControlSensitivity::changeSensitivity() {
    auto* s = slider.get();
    if (!s) return;
    float value = s->value();
    if (!std::isfinite(value)) return;
    if (auto* in = world().service<sky::input::InputState>()) {
        in->setSensitivity(value);
        // Reading the value back makes the store hold what the input service really uses.
        value = in->sensitivity();  // clamped to the range
    }
    if (auto* store = world().service<sky::SettingsStore>())
        keys::write(*store, keys::kControlSensitivity, value);
}

SKY_REGISTER_COMPONENT(ControlSensitivity, [](sky::data::TypeBuilder<ControlSensitivity>& t) {
    t.field("slider", &ControlSensitivity::slider);
    t.op("changeSensitivity", &ControlSensitivity::changeSensitivity);
});

void ControlSensitivity::applyStored(sky::World& world) {
    auto* store = world.service<sky::SettingsStore>();
    auto* in = world.service<sky::input::InputState>();
    if (store && in) in->setSensitivity(stored(*store));
}

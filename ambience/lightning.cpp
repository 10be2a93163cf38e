#include "ambience/lightning.h"

#include <algorithm>
#include <cmath>

#include "app/scenedata/registry.h"

float Lightning::flashAt(float seconds) {
    if (seconds < 0.f || seconds >= kFlashSeconds) return 0.f;
    // Two strokes, each a quick rise and an exponential fade.
    auto stroke = [](float t, float start, float peak) {
        if (t < start) return 0.f;
        const float s = t - start;
        return peak * std::min(s / 0.02f, 1.f) * std::exp(-s / 0.06f);
    };
    const float v = std::max(stroke(seconds, 0.f, 1.f), stroke(seconds, 0.16f, 0.6f));
    // Fades to exactly zero at the end so the last frame of a flash leaves no glow behind.
    return v * (1.f - seconds / kFlashSeconds);
}

void Lightning::onEnabled() {
    settings_ = sky::RenderSettings::current(world());
    // The first strike comes after a full wait, not at the moment the storm starts.
    nextStrike_ = world().time().time + world().random().range(minInterval, std::max(minInterval, maxInterval));
}

void Lightning::onDisabled() { setBrightness(0.f); }

void Lightning::onUpdate() {
    const double now = world().time().time;
    const float since = static_cast<float>(now - nextStrike_);
    if (since >= kFlashSeconds) {
        nextStrike_ = now + world().random().range(minInterval, std::max(minInterval, maxInterval));
        setBrightness(0.f);
        return;
    }
    setBrightness(strength * flashAt(since));
}

void Lightning::setBrightness(float value) {
    if (auto* settings = settings_.get()) settings->lightning = std::clamp(value, 0.f, 1.f);
}

SKY_REGISTER_COMPONENT(Lightning, [](sky::data::TypeBuilder<Lightning>& t) {
    t.field("minInterval", &Lightning::minInterval);
    t.field("maxInterval", &Lightning::maxInterval);
    t.field("strength", &Lightning::strength);
});

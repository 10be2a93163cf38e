// Lightning in a storm: at random intervals the sky and the scene light up in a double flash
// that dies away within half a second. Lives on the storm's weather object, so it only
// strikes while that object is active.
#pragma once

#include "app/engine/engine.h"
#include "app/render/components.h"

class Lightning : public sky::Component {
    SKY_COMPONENT(Lightning)
public:
    float minInterval = 4.f;   ///< shortest wait between strikes, game seconds
    float maxInterval = 11.f;  ///< longest wait between strikes, game seconds
    float strength = 0.8f;     ///< peak brightness 0..1

    /// Brightness 0..1 of a strike this many seconds after it began: a bright first stroke,
    /// a weaker return stroke, then nothing after kFlashSeconds.
    static float flashAt(float seconds);
    static constexpr float kFlashSeconds = 0.5f;

    void onEnabled() override;
    void onDisabled() override;
    void onUpdate() override;

private:
    void setBrightness(float value);
    double nextStrike_ = 0;
    sky::Ref<sky::RenderSettings> settings_;  ///< found once when the storm starts
};

// Appearance animations of a menu element, played each time its object is enabled: a slide
// between anchored positions, a scale pop followed by a shake, and fades of its images and
// texts. All run in real time, so they also play while the game is paused.
#pragma once

#include "app/engine/engine.h"
#include "app/tween/tween.h"
#include "app/ui/ui.h"

class AppearAnimation : public sky::Component {
    SKY_COMPONENT(AppearAnimation)
public:
    bool isPosition = true;
    bool isX = false;
    float startX = 0, endX = 0;
    bool isY = true;
    float startY = 0, endY = 0;
    float positionDelay = 0;
    bool isLoopable = false;
    bool playSound = false;
    bool playSoundOnStart = false;
    bool isScale = false;
    float startScale = 2;
    float endScale = 1;
    float delayDuration = 0;
    bool isScaleLoop = false;
    sky::tween::LoopType scaleLoopType = sky::tween::LoopType::Yoyo;
    bool isShake = false;
    float strength = 0;
    float shakeDuration = 0;
    bool isFade = false;
    bool isChild = true;
    bool isLoop = false;
    sky::tween::LoopType fadeLoopType = sky::tween::LoopType::Yoyo;
    float startFadeVal = 1;
    float endFadeVal = 0;
    float duration = 1;
    sky::tween::Ease ease = sky::tween::Ease::Linear;
    sky::Ref<sky::ui::RectTransform> rect;

    /// Shakes the element's anchored position when isShake is set.
    void playShake();

    void onEnabled() override;
    bool wantsUpdate() const override { return false; }

private:
    sky::tween::TweenSystem* tweens() const;
    void position(sky::tween::TweenSystem& tw);
    void scale(sky::tween::TweenSystem& tw);
    void fades(sky::tween::TweenSystem& tw);
};

/*
 * Starts a menu element's appearance tweens on every enable: tweens already held under the
 * element's rect key are stopped, then the slide, scale and fades switched on in the data begin.
 * Each of these first puts the element in its start state, then hands the tween system a getter, a
 * setter and an end value, so the motion goes on after the call returns. The captured Refs feed
 * the alive checks, because an element may go before its tween ends. A completed scale calls
 * playShake, which shakes the rect found at the last enable.
 */
#include "menus/appear_animation.h"

#include "app/scenedata/registry.h"
#include "menus/mode_cards.h"
#include "menus/tween_field_types.h"

using sky::tween::TweenDef;
using sky::tween::UpdateMode;

namespace {

// Runs as a tween callback, so the sound is looked up when the slide starts or completes, not when
// the tween is set up.
void playCardSound() {
    ModeCards* handler = ModeCards::instance.get();
    if (handler && handler->cardSound) {
        handler->cardSound->play();
    } else {
        sky::log::warn("TweenManager: no card sound (AnimationHandler.modCardsSound)");
    }
}

// Fades the alpha of a colour owned by component C (an Image or a Text).
template <class C>
void fadeAlpha(sky::tween::TweenSystem& tw, C& c, float from, float to, TweenDef def) {
    sky::Ref<C> ref(&c);
    // Set at once, so the old alpha does not show before the tween's first step. The other colour
    // channels are left alone.
    c.color.a = from;
    def.alive = [ref] { return static_cast<bool>(ref); };
    tw.tweenFloat([ref] { return ref->color.a; }, [ref](float a) { ref->color.a = a; }, to, def);
}

}  // namespace

sky::tween::TweenSystem* AppearAnimation::tweens() const {
    auto* tw = world().service<sky::tween::TweenSystem>();
    if (!tw) sky::log::warn("TweenManager on '" + object().name() + "': no tween system");
    return tw;
}

void AppearAnimation::onEnabled() {
    rect = object().component<sky::ui::RectTransform>();
    auto* tw = tweens();
    if (!tw) return;
    // Slide, scale and shake tweens of an earlier enable carry this key; left running, they would
    // write the same properties as the new ones.
    if (rect) tw->stop(rect->id().key());
    if (isPosition && rect) position(*tw);
    if (isScale) scale(*tw);
    if (isFade) fades(*tw);
}

void AppearAnimation::position(sky::tween::TweenSystem& tw) {
    sky::Ref<sky::ui::RectTransform> r = rect;
    glm::vec2 current = r->anchoredPosition;
    // An axis that is switched off keeps its current coordinate at both ends. With only isY set,
    // startY 500, endY 0 and a current position of (30, 12), the slide runs from (30, 500) to (30,
    // 0).
    r->anchoredPosition = {isX ? startX : current.x, isY ? startY : current.y};
    glm::vec2 end{isX ? endX : current.x, isY ? endY : current.y};
    TweenDef def;
    def.duration = duration;
    def.delay = positionDelay;
    def.ease = ease;
    def.mode = UpdateMode::RealTime;
    def.target = r->id().key();
    def.loops = isLoopable ? sky::tween::kLoopForever : 1;
    def.alive = [r] { return static_cast<bool>(r); };
    if (playSoundOnStart) def.onStart = playCardSound;
    if (playSound) def.onComplete = playCardSound;
    tw.tweenVec2([r] { return r->anchoredPosition; }, [r](glm::vec2 p) { r->anchoredPosition = p; },
                 end, def);
}

void AppearAnimation::scale(sky::tween::TweenSystem& tw) {
    sky::Ref<sky::SceneObject> obj(&object());
    object().transform().setLocalScale(glm::vec3(startScale));
    // The alive check below watches the scene object, not this component, so the completion
    // callback holds its own Ref and tests it.
    sky::Ref<AppearAnimation> self(this);
    TweenDef def;
    def.duration = duration;
    def.delay = delayDuration;
    def.mode = UpdateMode::RealTime;
    def.target = rect ? rect->id().key() : 0;
    def.alive = [obj] { return static_cast<bool>(obj); };
    if (isScaleLoop) {
        def.loops = sky::tween::kLoopForever;
        def.loopType = scaleLoopType;  // a pulse goes back and forth unless the data says else
    }
    def.onComplete = [self] {
        if (self) self->playShake();
    };
    tw.tweenVec3([obj] { return obj->transform().localScale(); },
                 [obj](glm::vec3 s) { obj->transform().setLocalScale(s); }, glm::vec3(endScale),
                 def);
}

// Also callable from scene data. It uses the rect cached by onEnabled, so before the first enable
// it does nothing.
void AppearAnimation::playShake() {
    if (!isShake) return;
    auto* tw = tweens();
    sky::Ref<sky::ui::RectTransform> r = rect;
    if (!tw || !r) return;
    sky::tween::ShakeDef shake;
    shake.strength = glm::vec2(strength);
    shake.vibrato = 10;
    shake.randomness = 90;
    shake.snapping = false;
    TweenDef def;  // library defaults: scaled game time
    def.duration = shakeDuration;
    def.target = r->id().key();
    def.alive = [r] { return static_cast<bool>(r); };
    tw->shakeVec2([r] { return r->anchoredPosition; }, [r](glm::vec2 p) { r->anchoredPosition = p; },
                  shake, def);
}

void AppearAnimation::fades(sky::tween::TweenSystem& tw) {
    if (auto* image = object().component<sky::ui::Image>()) {
        TweenDef def;
        def.duration = duration;
        def.mode = UpdateMode::RealTime;
        fadeAlpha(tw, *image, startFadeVal, endFadeVal, def);
    }
    // Without isChild only the object's own image fades, with neither the ease nor the loop
    // settings below.
    if (!isChild) return;
    TweenDef def;
    def.duration = duration;
    def.ease = ease;
    def.mode = UpdateMode::RealTime;
    std::vector<sky::ui::Image*> images;
    object().collectComponentsInChildren(images);
    // Looping is set on a copy, so with isLoop the images repeat while the texts, which use def,
    // fade just once.
    TweenDef imageDef = def;
    if (isLoop) {
        imageDef.loops = sky::tween::kLoopForever;
        imageDef.loopType = fadeLoopType;
    }
    for (auto* image : images) fadeAlpha(tw, *image, startFadeVal, endFadeVal, imageDef);
    std::vector<sky::ui::Text*> texts;
    object().collectComponentsInChildren(texts);
    for (auto* text : texts) fadeAlpha(tw, *text, startFadeVal, endFadeVal, def);
}

SKY_REGISTER_COMPONENT(AppearAnimation, [](sky::data::TypeBuilder<AppearAnimation>& t) {
    using T = AppearAnimation;
    t.field("isPosition", &T::isPosition);
    t.field("isX", &T::isX);
    t.field("startX", &T::startX);
    t.field("endX", &T::endX);
    t.field("isY", &T::isY);
    t.field("startY", &T::startY);
    t.field("endY", &T::endY);
    t.field("positionDelay", &T::positionDelay);
    t.field("isLoopable", &T::isLoopable);
    t.field("playSound", &T::playSound);
    t.field("playSoundOnStart", &T::playSoundOnStart);
    t.field("isScale", &T::isScale);
    t.field("startScale", &T::startScale);
    t.field("endScale", &T::endScale);
    t.field("delayDuration", &T::delayDuration);
    t.field("isScaleLoop", &T::isScaleLoop);
    t.field("scaleLoopType", &T::scaleLoopType);
    t.field("isShake", &T::isShake);
    t.field("strength", &T::strength);
    t.field("shakeDuration", &T::shakeDuration);
    t.field("isFade", &T::isFade);
    t.field("isChild", &T::isChild);
    t.field("isLoop", &T::isLoop);
    t.field("fadeLoopType", &T::fadeLoopType);
    t.field("startFadeVal", &T::startFadeVal);
    t.field("endFadeVal", &T::endFadeVal);
    t.field("duration", &T::duration);
    t.field("ease", &T::ease);
    t.op("playShake", &T::playShake);
});

/*
 * Moves the menu's mode and level cards by tweening one axis of their anchored position. Sequences
 * supply the timing: cardDrop brings the mode cards in one after another, and levelCardSlide
 * brings in a whole panel after a short wait. All movement goes through moveAxis, which sets the
 * position directly when it cannot tween.
 */
#include "menus/animation_handler.h"

#include "app/scenedata/registry.h"
#include "app/tween/tween.h"

using sky::ui::RectTransform;

void AnimationHandler::onCreated() { animationHandler = this; }

namespace {

// Tweens one axis of a card's anchored position with the library's defaults (scaled time).
void moveAxis(sky::World& world, const sky::Ref<RectTransform>& card, int axis, float to,
              float seconds) {
    RectTransform* rect = card.get();
    if (!rect) return;
    auto* tweens = world.service<sky::tween::TweenSystem>();
    // Zero seconds, or a world without a tween system, puts the card at its end position at once,
    // so the layout still comes out right.
    if (!tweens || seconds <= 0) {
        rect->anchoredPosition[axis] = to;
        return;
    }
    sky::Ref<RectTransform> ref = card;
    sky::tween::TweenDef def;
    def.duration = seconds;
    def.target = rect->id().key();
    // The getter and setter below use the ref unchecked, so this tells the tween system when the
    // card is gone.
    def.alive = [ref] { return static_cast<bool>(ref); };
    tweens->tweenFloat([ref, axis] { return ref->anchoredPosition[axis]; },
                       [ref, axis](float v) { ref->anchoredPosition[axis] = v; }, to, def);
}

}  // namespace

void AnimationHandler::moveY(const sky::Ref<RectTransform>& card, float y, float seconds) {
    moveAxis(world(), card, 1, y, seconds);
}

void AnimationHandler::moveX(const sky::Ref<RectTransform>& card, float x, float seconds) {
    moveAxis(world(), card, 0, x, seconds);
}

void AnimationHandler::ModsSelectionAnimation() { startSequence(cardDrop()); }

sky::Sequence AnimationHandler::cardDrop() {
    co_await sky::waitSeconds(0.5);
    // Pointers to the member refs, so each card is resolved only when its turn comes.
    const sky::Ref<RectTransform>* cards[] = {&arenaMod, &whirlpoolMod, &stuntMod, &raceMod,
                                              &freeMod};
    for (int i = 0; i < 5; ++i) {
        // Each drop lasts as long as the wait after it, so one card lands as the next starts: at
        // 0.5, 0.7, 0.9, 1.1 and 1.3 s in scaled time. Only the first three play the sound.
        moveY(*cards[i], -50, 0.2f);
        if (i < 3 && modCardsSound) modCardsSound->play();
        if (i < 4) {
            co_await sky::waitSeconds(0.2);
        } else {
            // The wait after the last card runs on real time, so a paused or slowed game does not
            // hold up the end of the sequence.
            co_await sky::waitRealSeconds(0.2);
        }
    }
}

void AnimationHandler::ModsSelectionAnimationReverse() {
    // Zero seconds takes moveAxis's direct path, so the cards jump to these positions without a
    // tween.
    moveY(arenaMod, -50, 0);
    moveX(whirlpoolMod, -375, 0);
    moveX(stuntMod, 25, 0);
    moveX(raceMod, 425, 0);
}

// The panel is taken by value because the coroutine resumes after the caller's arguments are gone.
// The line is a bare pointer, so it must outlive the call, as the string literals passed below do.
sky::Sequence AnimationHandler::levelCardSlide(const char* line, sky::Ref<RectTransform> panel) {
    sky::log::info(line);
    co_await sky::waitSeconds(0.1);
    moveX(panel, 0, 1.5f);
}

sky::Sequence AnimationHandler::ArenaLevelSelectionAnimtionStart() {
    // The sequence is returned to the caller, unlike ModsSelectionAnimation, which starts its own.
    return levelCardSlide("Arena level selctin", arenaLevelCards);
}
sky::Sequence AnimationHandler::WhirlPoolLevelSelctionAnimationStart() {
    return levelCardSlide("whirlpool level selctin", whirlpoolLevelCards);
}
sky::Sequence AnimationHandler::RaceLevelSelctionAnimationStart() {
    return levelCardSlide("race level selctin", raceLevelCards);
}
sky::Sequence AnimationHandler::StuntLevelSelctionAnimationStart() {
    return levelCardSlide("stunt level selctin", stuntLevelCards);
}

SKY_REGISTER_COMPONENT(AnimationHandler, [](sky::data::TypeBuilder<AnimationHandler>& t) {
    using A = AnimationHandler;
    t.field("arenaMod", &A::arenaMod);
    t.field("whirlpoolMod", &A::whirlpoolMod);
    t.field("stuntMod", &A::stuntMod);
    t.field("raceMod", &A::raceMod);
    t.field("freeMod", &A::freeMod);
    t.field("arenaLevelCards", &A::arenaLevelCards);
    t.field("whirlpoolLevelCards", &A::whirlpoolLevelCards);
    t.field("stuntLevelCards", &A::stuntLevelCards);
    t.field("raceLevelCards", &A::raceLevelCards);
    t.field("modCardsSound", &A::modCardsSound);
    t.op("ModsSelectionAnimation", &A::ModsSelectionAnimation);
    t.op("ModsSelectionAnimationReverse", &A::ModsSelectionAnimationReverse);
    t.op("ArenaLevelSelectionAnimation", &A::ArenaLevelSelectionAnimation);
    t.op("WhirlPoolLevelSelectionAnimation", &A::WhirlPoolLevelSelectionAnimation);
    t.op("RaceLevelSelectionAnimation", &A::RaceLevelSelectionAnimation);
    t.op("StuntLevelSelectionAnimation", &A::StuntLevelSelectionAnimation);
    t.op("ArenaLevelSelectionAnimationReverse", &A::ArenaLevelSelectionAnimationReverse);
    t.op("WhirlPoolLevelSelectionAnimationReverse", &A::WhirlPoolLevelSelectionAnimationReverse);
    t.op("RaceSelectionAnimationReverse", &A::RaceSelectionAnimationReverse);
    t.op("StuntLevelSelectionAnimtionReverse", &A::StuntLevelSelectionAnimtionReverse);
});

/*
 * Moves the menu's cards and level panels by changing one axis of their anchored position. Every
 * move passes through moveAxis, which either starts a tween or, for a duration of zero, writes the
 * target at once. The drop runs as a sequence that staggers the cards, while the reset uses zero
 * durations and so takes effect within the call. The level panel slides are returned as sequences
 * for the caller to run.
 */
#include "menus/mode_cards.h"

#include "app/scenedata/registry.h"
#include "app/tween/tween.h"

using sky::ui::RectTransform;

// A newer ModeCards replaces the earlier one here.
void ModeCards::onCreated() { instance = this; }

namespace {

// Tweens one axis of a card's anchored position with the library's defaults (scaled time).
void moveAxis(sky::World& world, const sky::Ref<RectTransform>& card, int axis, float to,
              float seconds) {
    RectTransform* rect = card.get();
    if (!rect) return;
    auto* tweens = world.service<sky::tween::TweenSystem>();
    // With no tween system or no positive duration the card still ends at its target, only without
    // the movement.
    if (!tweens || seconds <= 0) {
        rect->anchoredPosition[axis] = to;
        return;
    }
    // The lambdas outlive this call, so they capture their own copy of the reference; the
    // parameter may refer to something that is gone by then.
    sky::Ref<RectTransform> ref = card;
    sky::tween::TweenDef def;
    def.duration = seconds;
    def.target = rect->id().key();
    // The getter and setter below use ref without testing it, so this check is what tells the
    // tween system that the card no longer exists.
    def.alive = [ref] { return static_cast<bool>(ref); };
    tweens->tweenFloat([ref, axis] { return ref->anchoredPosition[axis]; },
                       [ref, axis](float v) { ref->anchoredPosition[axis] = v; }, to, def);
}

}  // namespace

void ModeCards::moveY(const sky::Ref<RectTransform>& card, float y, float seconds) {
    moveAxis(world(), card, 1, y, seconds);
}

void ModeCards::moveX(const sky::Ref<RectTransform>& card, float x, float seconds) {
    moveAxis(world(), card, 0, x, seconds);
}

void ModeCards::dropModeCards() { startSequence(cardDrop()); }

// After half a second the cards start 0.2 seconds apart, at 0.5, 0.7, 0.9, 1.1 and 1.3 seconds.
// Each move also lasts 0.2 seconds, so one card lands as the next sets off.
sky::Sequence ModeCards::cardDrop() {
    co_await sky::waitSeconds(0.5);
    const sky::Ref<RectTransform>* cards[] = {&arenaModeCard, &whirlpoolModeCard, &stuntModeCard, &raceModeCard,
                                              &freeModeCard};
    for (int i = 0; i < 5; ++i) {
        moveY(*cards[i], -50, 0.2f);
        // Only the first three cards, arena, whirlpool and stunt, play the sound.
        if (i < 3 && cardSound) cardSound->play();
        if (i < 4) {
            co_await sky::waitSeconds(0.2);
        } else {
            // The wait after the last card runs on real time, so a stopped time scale does not
            // hold the sequence here.
            co_await sky::waitRealSeconds(0.2);
        }
    }
}

// Sets only the height of the arena card and only the x of the other three, which stand 400 units
// apart: -375, 25 and 425. The free mode card is not moved.
void ModeCards::resetModeCards() {
    moveY(arenaModeCard, -50, 0);
    moveX(whirlpoolModeCard, -375, 0);
    moveX(stuntModeCard, 25, 0);
    moveX(raceModeCard, 425, 0);
}

// The panel is taken by value because the sequence goes on after the caller has returned. It ends
// once the slide has been started, so its end does not mean that the panel has arrived at x = 0.
sky::Sequence ModeCards::levelCardSlide(const char* line, sky::Ref<RectTransform> panel) {
    sky::log::info(line);
    co_await sky::waitSeconds(0.1);
    moveX(panel, 0, 1.5f);
}

sky::Sequence ModeCards::arenaLevelCardsSlide() {
    return levelCardSlide("Arena level selctin", arenaLevelCards);
}
sky::Sequence ModeCards::whirlpoolLevelCardsSlide() {
    return levelCardSlide("whirlpool level selctin", whirlpoolLevelCards);
}
sky::Sequence ModeCards::raceLevelCardsSlide() {
    return levelCardSlide("race level selctin", raceLevelCards);
}
sky::Sequence ModeCards::stuntLevelCardsSlide() {
    return levelCardSlide("stunt level selctin", stuntLevelCards);
}

SKY_REGISTER_COMPONENT(ModeCards, [](sky::data::TypeBuilder<ModeCards>& t) {
    using A = ModeCards;
    t.field("arenaModeCard", &A::arenaModeCard);
    t.field("whirlpoolModeCard", &A::whirlpoolModeCard);
    t.field("stuntModeCard", &A::stuntModeCard);
    t.field("raceModeCard", &A::raceModeCard);
    t.field("freeModeCard", &A::freeModeCard);
    t.field("arenaLevelCards", &A::arenaLevelCards);
    t.field("whirlpoolLevelCards", &A::whirlpoolLevelCards);
    t.field("stuntLevelCards", &A::stuntLevelCards);
    t.field("raceLevelCards", &A::raceLevelCards);
    t.field("cardSound", &A::cardSound);
    t.op("dropModeCards", &A::dropModeCards);
    t.op("resetModeCards", &A::resetModeCards);
    t.op("arenaLevelSelectionAnimation", &A::arenaLevelSelectionAnimation);
    t.op("whirlpoolLevelSelectionAnimation", &A::whirlpoolLevelSelectionAnimation);
    t.op("raceLevelSelectionAnimation", &A::raceLevelSelectionAnimation);
    t.op("stuntLevelSelectionAnimation", &A::stuntLevelSelectionAnimation);
    t.op("arenaLevelSelectionAnimationReverse", &A::arenaLevelSelectionAnimationReverse);
    t.op("whirlpoolLevelSelectionAnimationReverse", &A::whirlpoolLevelSelectionAnimationReverse);
    t.op("raceLevelSelectionAnimationReverse", &A::raceLevelSelectionAnimationReverse);
    t.op("stuntLevelSelectionAnimationReverse", &A::stuntLevelSelectionAnimationReverse);
});

// The mode cards of the menu: they drop into place one after the other with a card sound; a
// reverse sets four of them to fixed places at once. Also owns the card sound that the UI
// tween component plays.
#pragma once

#include "app/audio/components.h"
#include "app/engine/engine.h"
#include "app/ui/ui.h"

class AnimationHandler : public sky::Component {
    SKY_COMPONENT(AnimationHandler)
public:
    /// The instance created last (not kept across scene loads).
    static inline sky::Ref<AnimationHandler> animationHandler;

    sky::Ref<sky::ui::RectTransform> arenaMod, whirlpoolMod, stuntMod, raceMod, freeMod;
    sky::Ref<sky::ui::RectTransform> arenaLevelCards, whirlpoolLevelCards, stuntLevelCards,
        raceLevelCards;
    sky::Ref<sky::AudioSource> modCardsSound;

    void ModsSelectionAnimation();
    void ModsSelectionAnimationReverse();
    sky::Sequence ArenaLevelSelectionAnimtionStart();
    sky::Sequence WhirlPoolLevelSelctionAnimationStart();
    sky::Sequence RaceLevelSelctionAnimationStart();
    sky::Sequence StuntLevelSelctionAnimationStart();
    // Entry points for buttons; they do nothing.
    void ArenaLevelSelectionAnimation() {}
    void WhirlPoolLevelSelectionAnimation() {}
    void RaceLevelSelectionAnimation() {}
    void StuntLevelSelectionAnimation() {}
    void ArenaLevelSelectionAnimationReverse() {}
    void WhirlPoolLevelSelectionAnimationReverse() {}
    void RaceSelectionAnimationReverse() {}
    void StuntLevelSelectionAnimtionReverse() {}

    void onCreated() override;
    bool wantsUpdate() const override { return false; }

private:
    sky::Sequence cardDrop();
    sky::Sequence levelCardSlide(const char* line, sky::Ref<sky::ui::RectTransform> panel);
    void moveY(const sky::Ref<sky::ui::RectTransform>& card, float y, float seconds);
    void moveX(const sky::Ref<sky::ui::RectTransform>& card, float x, float seconds);
};

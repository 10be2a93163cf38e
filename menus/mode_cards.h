// The mode cards of the menu: they drop into place one after the other with a card sound; a
// reverse sets four of them to fixed places at once. Also owns the card sound that the UI
// tween component plays.
#pragma once

#include "app/audio/components.h"
#include "app/engine/engine.h"
#include "app/ui/ui.h"

class ModeCards : public sky::Component {
    SKY_COMPONENT(ModeCards)
public:
    /// The instance created last (not kept across scene loads).
    static inline sky::Ref<ModeCards> instance;

    sky::Ref<sky::ui::RectTransform> arenaModeCard, whirlpoolModeCard, stuntModeCard, raceModeCard, freeModeCard;
    sky::Ref<sky::ui::RectTransform> arenaLevelCards, whirlpoolLevelCards, stuntLevelCards,
        raceLevelCards;
    sky::Ref<sky::AudioSource> cardSound;

    void dropModeCards();
    void resetModeCards();
    sky::Sequence arenaLevelCardsSlide();
    sky::Sequence whirlpoolLevelCardsSlide();
    sky::Sequence raceLevelCardsSlide();
    sky::Sequence stuntLevelCardsSlide();
    // Entry points for buttons; they do nothing.
    void arenaLevelSelectionAnimation() {}
    void whirlpoolLevelSelectionAnimation() {}
    void raceLevelSelectionAnimation() {}
    void stuntLevelSelectionAnimation() {}
    void arenaLevelSelectionAnimationReverse() {}
    void whirlpoolLevelSelectionAnimationReverse() {}
    void raceLevelSelectionAnimationReverse() {}
    void stuntLevelSelectionAnimationReverse() {}

    void onCreated() override;
    bool wantsUpdate() const override { return false; }

private:
    sky::Sequence cardDrop();
    sky::Sequence levelCardSlide(const char* line, sky::Ref<sky::ui::RectTransform> panel);
    void moveY(const sky::Ref<sky::ui::RectTransform>& card, float y, float seconds);
    void moveX(const sky::Ref<sky::ui::RectTransform>& card, float x, float seconds);
};

// The UI tween component and the mode-card animations, on a world that advances a tween
// system every frame.
#include <gtest/gtest.h>

#include "app/engine/engine.h"
#include "app/tween/tween.h"
#include "app/ui/ui.h"
#include "menus/mode_cards.h"
#include "menus/appear_animation.h"

namespace {

// Links the tween system to the world's frame, passing on both the scaled and the real frame time,
// so real-time tweens can move on while the game is stopped. It keeps only a reference, so the
// tween system must outlive it.
class TweenPump : public sky::EngineSystem {
public:
    explicit TweenPump(sky::tween::TweenSystem& t) : tweens_(t) {}
    void advanceTweens(sky::World& w) override {
        tweens_.update(static_cast<float>(w.time().deltaTime),
                       static_cast<float>(w.time().unscaledDeltaTime));
    }

private:
    sky::tween::TweenSystem& tweens_;
};

// The member order matters: the pump refers to the tweens and the world uses both, so the world is
// declared last and destroyed first. The destructor takes the pump out while all three still
// exist.
struct TweenScene {
    sky::tween::TweenSystem tweens;
    TweenPump pump{tweens};
    sky::World world;
    TweenScene() {
        sky::log::setQuiet(true);
        world.provide(&tweens);
        world.addSystem(&pump);
    }
    ~TweenScene() { world.removeSystem(&pump); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.frame(1.0 / 60);
    }
    /// An inactive UI element with a layout rectangle at (x, y) and a tween component.
    AppearAnimation& element(glm::vec2 at, sky::SceneObject** out = nullptr) {
        auto& o = world.createObject("Element");
        // The element is switched off before the animation is added, which lets a test set the
        // fields first. Setting it active afterwards starts the animation with them.
        o.setActive(false);
        o.addComponent<sky::ui::RectTransform>().anchoredPosition = at;
        if (out) *out = &o;
        return o.addComponent<AppearAnimation>();
    }
    int countLines(const char* text) {
        int n = 0;
        // The comparison adds 0 or 1, so this counts matching lines and not repeated matches
        // within one line.
        for (auto& l : sky::log::captured()) n += l.find(text) != std::string::npos;
        return n;
    }
};

}  // namespace

TEST(AppearAnimation, DefaultsHoldYAtZeroAndLeaveX) {
    TweenScene s;
    sky::SceneObject* o = nullptr;
    s.element({40, 120}, &o);
    o->setActive(true);
    auto* rect = o->component<sky::ui::RectTransform>();
    // Y jumps from 120 to 0 on activation, before any frame has run, and is still there after 90
    // frames, or 1.5 s. X keeps its 40.
    EXPECT_EQ(rect->anchoredPosition, glm::vec2(40, 0));
    s.frames(90);
    EXPECT_EQ(rect->anchoredPosition, glm::vec2(40, 0));
}

TEST(AppearAnimation, ScalePopRunsInRealTimeEvenWhenTheGameIsStopped) {
    TweenScene s;
    sky::SceneObject* o = nullptr;
    auto& t = s.element({0, 0}, &o);
    t.isPosition = false;
    t.isScale = true;
    // Scaled frame time is now zero, so any movement must come from the real frame time that the
    // pump passes on.
    s.world.setTimeScale(0);
    o->setActive(true);
    EXPECT_EQ(o->transform().localScale(), glm::vec3(2));
    s.frames(30);
    float half = o->transform().localScale().x;
    // Only bounds are checked halfway, so the test does not depend on the shape of the easing.
    EXPECT_LT(half, 2.0f);
    EXPECT_GT(half, 1.0f);
    // That makes 61 frames, one more than a second, which leaves room for rounding in the summed
    // frame times.
    s.frames(31);
    EXPECT_EQ(o->transform().localScale(), glm::vec3(1));
}

TEST(AppearAnimation, AnEndlessPulseNeverShakes) {
    TweenScene s;
    sky::SceneObject* o = nullptr;
    auto& t = s.element({10, 20}, &o);
    t.isPosition = false;
    t.isScale = true;
    t.isScaleLoop = true;
    t.isShake = true;
    t.strength = 30;
    t.shakeDuration = 0.5f;
    o->setActive(true);
    auto* rect = o->component<sky::ui::RectTransform>();
    // These 200 frames last 3.33 s and so end off a whole second, where a pulse of one-second
    // passes might stand at exactly 1.
    s.frames(60 * 3 + 20);
    EXPECT_EQ(rect->anchoredPosition, glm::vec2(10, 20));
    EXPECT_NE(o->transform().localScale(), glm::vec3(1));  // still pulsing

    // Without the loop, the pop ends in a shake that returns to where it began.
    TweenScene s2;
    sky::SceneObject* o2 = nullptr;
    auto& t2 = s2.element({10, 20}, &o2);
    t2.isPosition = false;
    t2.isScale = true;
    t2.isShake = true;
    t2.strength = 30;
    t2.shakeDuration = 0.5f;
    o2->setActive(true);
    auto* rect2 = o2->component<sky::ui::RectTransform>();
    // After 65 frames, or 1.08 s, the one-second pop is over and the half-second shake has just
    // begun. Another 40 frames reach 1.75 s, past its end at 1.5 s.
    s2.frames(65);
    EXPECT_NE(rect2->anchoredPosition, glm::vec2(10, 20));
    s2.frames(40);
    EXPECT_EQ(rect2->anchoredPosition, glm::vec2(10, 20));
}

// The scene has no sound to play, so every attempt logs a line, and counting those lines counts
// the attempts.
TEST(AppearAnimation, CardSoundOnlyWhenThePositionTweenStartsOrEnds) {
    TweenScene s;
    sky::log::startCapture();
    sky::SceneObject* a = nullptr;
    auto& looping = s.element({0, 0}, &a);
    looping.isLoopable = true;
    looping.playSound = true;
    looping.endY = 100;
    a->setActive(true);
    // Four seconds give a tween that loops time to run through several passes, none of which may
    // count as its end.
    s.frames(60 * 4);
    EXPECT_EQ(s.countLines("TweenManager: no card sound"), 0);  // it never completes

    sky::SceneObject* b = nullptr;
    auto& onStart = s.element({0, 0}, &b);
    onStart.isLoopable = true;
    onStart.playSoundOnStart = true;
    // The start sound waits for the delay: nothing after 20 frames, or 0.33 s, and one line after
    // 40, or 0.67 s. Four more seconds of looping must not add another.
    onStart.positionDelay = 0.5f;
    b->setActive(true);
    s.frames(20);
    EXPECT_EQ(s.countLines("TweenManager: no card sound"), 0);
    s.frames(20);
    EXPECT_EQ(s.countLines("TweenManager: no card sound"), 1);
    s.frames(240);
    EXPECT_EQ(s.countLines("TweenManager: no card sound"), 1);
    sky::log::stopCapture();
}

TEST(AppearAnimation, FadesSetTheStartAlphaAndReenablingAddsAnotherEndlessFade) {
    TweenScene s;
    sky::SceneObject* o = nullptr;
    auto& t = s.element({0, 0}, &o);
    t.isPosition = false;
    t.isFade = true;
    t.isLoop = true;
    t.startFadeVal = 0.2f;
    t.endFadeVal = 1;
    auto& image = o->addComponent<sky::ui::Image>();
    // The label is a child of the element, so the fade has to reach below the object that carries
    // the animation.
    auto& label = s.world.createObject("Label", o).addComponent<sky::ui::Text>();
    o->setActive(true);
    EXPECT_FLOAT_EQ(image.color.a, 0.2f);
    EXPECT_FLOAT_EQ(label.color.a, 0.2f);
    s.frames(61);
    EXPECT_FLOAT_EQ(label.color.a, 1.0f);  // the text fades once
    int running = s.tweens.activeCount();
    EXPECT_EQ(running, 1);  // the image's endless fade
    o->setActive(false);
    o->setActive(true);
    // The expected total is 1 + 3 = 4. It is read before another frame runs, so no tween that
    // fades only once can have ended yet.
    EXPECT_EQ(s.tweens.activeCount(), running + 3);
}

TEST(ModeCards, CardsDropOneAfterTheOther) {
    TweenScene s;
    auto& root = s.world.createObject("Cards");
    auto& h = root.addComponent<ModeCards>();
    const char* names[] = {"Arena", "Whirlpool", "Stunt", "Race", "Free"};
    // Pointers to the controller's fields let one loop fill them. The order must match the names
    // above and the order in which the cards drop.
    sky::Ref<sky::ui::RectTransform>* cards[] = {&h.arenaModeCard, &h.whirlpoolModeCard, &h.stuntModeCard,
                                                  &h.raceModeCard, &h.freeModeCard};
    for (int i = 0; i < 5; ++i) {
        auto& rect = s.world.createObject(names[i], &root).addComponent<sky::ui::RectTransform>();
        rect.anchoredPosition = {100.0f * i, 300};
        *cards[i] = &rect;
    }
    // No frame has run yet, so the instance must be set as soon as the component is added.
    EXPECT_EQ(ModeCards::instance.get(), &h);
    h.dropModeCards();
    s.frames(29);  // 0.48 s
    EXPECT_EQ(h.arenaModeCard->anchoredPosition.y, 300);
    // This brings the time to 32 frames, or 0.53 s, so the first card has begun to move after its
    // half-second wait.
    s.frames(3);
    EXPECT_LT(h.arenaModeCard->anchoredPosition.y, 300);
    s.frames(60);  // 1.53 s: the fifth card started at 1.3 s
    EXPECT_EQ(h.arenaModeCard->anchoredPosition.y, -50);
    EXPECT_LT(h.freeModeCard->anchoredPosition.y, 300);
    // After 122 frames, or 2.03 s, the last card must have landed on exactly -50 as well.
    s.frames(30);
    EXPECT_EQ(h.freeModeCard->anchoredPosition.y, -50);

    // An odd position shows that the reset leaves the free card alone. The middle three cards get
    // fixed places 400 apart: -375, 25 and 425.
    h.freeModeCard->anchoredPosition = {7, 8};
    h.resetModeCards();
    EXPECT_EQ(h.arenaModeCard->anchoredPosition.y, -50);
    EXPECT_EQ(h.whirlpoolModeCard->anchoredPosition.x, -375);
    EXPECT_EQ(h.stuntModeCard->anchoredPosition.x, 25);
    EXPECT_EQ(h.raceModeCard->anchoredPosition.x, 425);
    EXPECT_EQ(h.freeModeCard->anchoredPosition, glm::vec2(7, 8));
}

TEST(ModeCards, LevelCardSlideLogsWaitsAndSlides) {
    TweenScene s;
    auto& root = s.world.createObject("Cards");
    auto& h = root.addComponent<ModeCards>();
    auto& panel = s.world.createObject("ArenaCards", &root).addComponent<sky::ui::RectTransform>();
    panel.anchoredPosition = {900, 0};
    h.arenaLevelCards = &panel;
    sky::log::startCapture();
    // The message is expected before any frame runs, so startSequence must carry out the first
    // part of the sequence at once, up to its first wait.
    h.startSequence(h.arenaLevelCardsSlide());
    EXPECT_TRUE(sky::log::capturedContains("Arena level selctin"));
    sky::log::stopCapture();
    // After five frames, or 0.08 s, the panel is still waiting at 900; a hundred more, 1.75 s in
    // all, must have brought it to 0.
    s.frames(5);
    EXPECT_EQ(panel.anchoredPosition.x, 900);
    s.frames(100);
    EXPECT_EQ(panel.anchoredPosition.x, 0);
}

// The bots' inputs on the shipped menu: a tap reaches a control only the way a finger would,
// so a hidden control or one under a full-screen advert gets nothing, and the advert closes
// through its own close control; sticks read back the value asked for.
#include <gtest/gtest.h>

#include "app/input/input.h"
#include "app/packages/ads/ads.h"
#include "app/runtime/harness.h"
#include "core/bot_input.h"
#include "core/bot_route.h"
#include "game/skyport_game.h"

namespace sky::test {
namespace {

game::SkyportGame& skyportGame() {
    static game::SkyportGame game;
    return game;
}

struct Menu {
    Harness h{skyportGame()};
    World& w() { return h.world(); }
    SceneObject* at(const char* key) { return bot::routeObject(w(), key); }
    bool shown(const char* key) { return bot::routeShown(w(), key); }
    void boot() {
        ASSERT_TRUE(h.boot(1));
        h.step(5);
        ASSERT_TRUE(shown("consentAccept"));
    }
};

TEST(BotInput, TapsReachOnlyWhatAFingerWould) {
    Menu m;
    m.boot();
    SceneObject* play = m.at("play");
    ASSERT_NE(play, nullptr);
    // Until the consent is answered the menu is not on screen: a tap where Play would be
    // opens nothing.
    EXPECT_NE(bot::reach(m.w(), play), bot::Reach::Ok);
    bot::tapAt(m.w(), bot::centreOf(m.w(), *play));
    m.h.step(30);
    EXPECT_FALSE(m.shown("levelSelection"));
    EXPECT_EQ(bot::reach(m.w(), nullptr), bot::Reach::Missing);

    ASSERT_EQ(bot::tap(m.w(), m.at("consentAccept")), bot::Reach::Ok);
    m.h.step(2);
    EXPECT_FALSE(m.shown("consentAccept"));

    // The app-open advert follows the consent. While it is up nothing beneath takes a tap,
    // even one aimed at Play's centre.
    ASSERT_TRUE(m.h.runUntil([&] { return bot::fullScreenAdvert(m.w()).showing; }, 20));
    EXPECT_EQ(bot::reach(m.w(), play), bot::Reach::Advert);
    EXPECT_EQ(bot::tap(m.w(), play), bot::Reach::Advert);
    bot::tapAt(m.w(), bot::centreOf(m.w(), *play));
    m.h.step(30);
    EXPECT_FALSE(m.shown("levelSelection"));
    EXPECT_TRUE(bot::fullScreenAdvert(m.w()).showing) << "a tap off the close control closed the advert";

    // Its close control closes it once the countdown is over; then Play works.
    ASSERT_TRUE(m.h.runUntil([&] { return bot::fullScreenAdvert(m.w()).closable; }, 30));
    EXPECT_TRUE(bot::closeFullScreenAdvert(m.w()));
    m.h.step(2);
    EXPECT_FALSE(bot::fullScreenAdvert(m.w()).showing);
    ASSERT_TRUE(m.h.runUntil([&] { return bot::reach(m.w(), play) == bot::Reach::Ok; }, 10));
    bot::tap(m.w(), play);
    EXPECT_TRUE(m.h.runUntil([&] { return m.shown("levelSelection"); }, 5));
}

TEST(BotInput, ControlsThatCannotBePressedAreTold) {
    Menu m;
    m.boot();
    ASSERT_EQ(bot::tap(m.w(), m.at("consentAccept")), bot::Reach::Ok);
    m.h.step(2);
    // The level selection is closed: its buttons are not on screen.
    SceneObject* level12 = bot::routeObject(m.w(), "levelButton", 12);
    ASSERT_NE(level12, nullptr);
    EXPECT_EQ(bot::reach(m.w(), level12), bot::Reach::Hidden);
    SceneObject* play = m.at("play");
    ASSERT_TRUE(m.h.runUntil([&] {
        bot::closeFullScreenAdvert(m.w());
        return bot::tap(m.w(), play) == bot::Reach::Ok;
    }, 40));
    ASSERT_TRUE(m.h.runUntil([&] { return m.shown("levelSelection"); }, 5));
    // Shown but locked on a first start: a tap would do nothing, and the bot says so.
    ASSERT_TRUE(m.h.runUntil([&] { return bot::reach(m.w(), level12) != bot::Reach::Hidden; }, 5));
    EXPECT_EQ(bot::reach(m.w(), level12), bot::Reach::NotInteractable);
}

// A stick is pushed so far that, after the dead zone and the axis's ramp, the axis reads what
// was asked for at full sensitivity; "Vertical" reads up when the stick is pushed away.
TEST(BotInput, SticksReadBackTheValueAskedFor) {
    Harness h(skyportGame());
    ASSERT_TRUE(h.boot(1));
    h.step(2);
    auto* in = h.world().service<input::InputState>();
    ASSERT_NE(in, nullptr);
    in->setSensitivity(1);
    struct Case {
        GamepadAxis axis;
        float value;
        const char* name;
        float reads;
    };
    const Case cases[] = {
        {GamepadAxis::LeftX, 0.5f, "Horizontal", 0.5f},   {GamepadAxis::LeftX, -1.f, "Horizontal", -1.f},
        {GamepadAxis::LeftX, 0.05f, "Horizontal", 0.05f}, {GamepadAxis::LeftX, 0.f, "Horizontal", 0.f},
        {GamepadAxis::LeftY, -0.3f, "Vertical", 0.3f},    {GamepadAxis::LeftY, 0.8f, "Vertical", -0.8f},
    };
    bot::HeldInputs held;
    for (const auto& c : cases) {
        held.stick(h.world(), c.axis, c.value);
        h.advance(1.0);  // the axis ramps to the stick's value
        EXPECT_NEAR(in->axis(c.name), c.reads, 1e-4f) << c.name << " after the stick at " << c.value;
    }
    held.key(h.world(), Key::D, true);
    h.step(1);
    EXPECT_TRUE(in->keyHeld(Key::D));
    held.releaseAll(h.world());
    h.step(1);
    EXPECT_FALSE(in->keyHeld(Key::D));
    EXPECT_FLOAT_EQ(in->axis("Horizontal"), 0.f);
}

// A full-screen advert makes the game let go of everything held. A bot that keeps asking for
// the same trigger and key through it has them pressed again once the advert has gone,
// instead of believing them still held while the game reads them released (a driving bot's
// vehicle stood still after an advert that way).
TEST(BotInput, HeldInputsArePressedAgainAfterAFullScreenAdvert) {
    Menu m;
    m.boot();
    auto* in = m.w().service<input::InputState>();
    ASSERT_NE(in, nullptr);
    bot::HeldInputs held;
    auto hold = [&] {
        held.stick(m.w(), GamepadAxis::RightTrigger, 1.f);
        held.key(m.w(), Key::D, true);
    };
    auto heldByGame = [&] { return in->keyHeld(Key::D) && in->gamepadAxis(GamepadAxis::RightTrigger) > 0.99f; };
    hold();
    m.h.step(2);
    ASSERT_TRUE(heldByGame());
    // An interstitial opens over the game while the bot holds them.
    auto* network = m.w().service<ads::AdNetwork>();
    ASSERT_NE(network, nullptr);
    ads::NetworkConfig always = network->config();
    always.fillRate = 1;
    network->configure(always);
    auto advert = network->createInterstitial("held-inputs");
    advert->load({});
    ASSERT_TRUE(m.h.runUntil([&] {
        hold();
        return advert->isLoaded();
    }, 20));
    advert->show();
    ASSERT_TRUE(m.h.runUntil([&] {
        hold();
        return bot::fullScreenAdvert(m.w()).showing;
    }, 5));
    m.h.step(2);
    EXPECT_FALSE(in->keyHeld(Key::D)) << "a key held behind the advert still acts";
    ASSERT_TRUE(m.h.runUntil([&] {
        hold();
        bot::closeFullScreenAdvert(m.w());
        return !bot::fullScreenAdvert(m.w()).showing;
    }, 30));
    EXPECT_TRUE(m.h.runUntil([&] {
        hold();
        return heldByGame();
    }, 2)) << "the trigger and the key held through the advert are not pressed again";
}

}  // namespace
}  // namespace sky::test

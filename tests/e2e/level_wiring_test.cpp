// The shipped scenes and levels played through the runtime: faults that only show when the
// real assets are loaded (scene values, bindings, level objects), not in C++-built fixtures.
#include <gtest/gtest.h>

#include "app/audio/audio.h"
#include "app/audio/components.h"
#include "app/runtime/harness.h"
#include "app/store/store.h"
#include "core/links.h"
#include "app/platform/platform.h"
#include "app/input/input.h"
#include "app/render/render_system.h"
#include "app/scenedata/scenedata.h"
#include "app/packages/ads/ads.h"
#include "app/ui/ui.h"
#include "app/packages/animator.h"
#include "app/engine/log.h"
#include "app/physics/components.h"
#include "app/engine/engine.h"
#include "flight/landing_gear.h"
#include "flight/landing_rule.h"
#include "gameplay/gameplay_controller.h"
#include "tests/e2e/skyport_game.h"

using sky::test::skyportGame;

namespace sky::test {
namespace {

GameplayController* controller(Harness&) { return GameplayController::instance.get(); }

// Boots the gameplay scene on a level with the given stored keys and dismisses the objective.
bool startLevel(Harness& h, int level, int plane = 0, bool ownPlane = true) {
    {
        auto s = SettingsStore::open(h.dataDir());
        s->setInt("Selected_level", level);
        s->setInt("unlockLevel", 12);
        s->setInt("Selected_plane", plane);
        if (plane > 0 && ownPlane) s->setString("unlockedPlane_" + std::to_string(plane), "yes");
    }
    if (!h.boot(2)) return false;
    return h.runUntil([&] { return h.press("/Dialogs/ObjectiveDialog/Panel/OK"); }, 10.0);
}

TEST(LandingGear, FirstPressOfTheShippedButtonRaisesTheGear) {
    Harness h(skyportGame());
    ASSERT_TRUE(startLevel(h, 1, 1));
    ASSERT_TRUE(h.runUntil([&] { return h.press("/planeCamera/FlightHUD/FlightButtons/StartEngine"); }, 5.0));
    const std::string button = "/planeCamera/FlightHUD/FlightButtons/EngineRunning/LandingGearHolder/LandingGear";
    ASSERT_TRUE(h.runUntil([&] { return h.press(button); }, 5.0)) << "the gear button shows for aeroplane 1";
    auto* gear = controller(h)->player->component<LandingGear>();
    ASSERT_NE(gear, nullptr);
    EXPECT_EQ(gear->state, LandingGear::GearState::Raised);
    h.step();
    ASSERT_TRUE(h.press(button));
    EXPECT_EQ(gear->state, LandingGear::GearState::Lowered);
}

// A locked aeroplane that the selection screen stored is not flown; an owned one is.
TEST(StoredAeroplane, DirectStartFliesTheStoredAeroplaneOnlyWhenOwned) {
    struct Case {
        int plane;
        bool owned;
        int flown;
    };
    for (Case c : {Case{2, false, 0}, Case{2, true, 2}, Case{3, false, 0}, Case{0, false, 0}}) {
        Harness h(skyportGame());
        ASSERT_TRUE(startLevel(h, 5, c.plane, c.owned));
        EXPECT_EQ(controller(h)->selectedPlane, c.flown) << "plane " << c.plane << " owned " << c.owned;
        const std::string expected = "plane_" + std::to_string(c.flown);
        EXPECT_EQ(controller(h)->player->name().rfind(expected, 0), 0u) << controller(h)->player->name();
        EXPECT_EQ(h.find("/planeCamera/FlightHUD/FlightButtons/EngineRunning/LandingGearHolder/LandingGear")
                      ->activeSelf(),
                  c.flown != 0);
    }
}

// From the menu into a level, as a player goes: the gameplay music follows the music setting.
TEST(GameplayMusic, VolumeIsScaledByThePlayersMusicSetting) {
    for (float setting : {1.0f, 0.5f, 0.0f}) {
        Harness h(skyportGame());
        {
            auto s = SettingsStore::open(h.dataDir());
            s->setFloat("savedMusicVolume", setting);
        }
        ASSERT_TRUE(h.boot(1));
        ASSERT_TRUE(h.runUntil([&] { return h.world().sceneIndex() == 1; }, 3.0));
        h.advance(0.5);
        h.world().loadScene(2);
        ASSERT_TRUE(h.runUntil([&] { return controller(h) != nullptr; }, 3.0));
        h.advance(0.5);
        EXPECT_FLOAT_EQ(h.field("/SoundManager/Music", "AudioSource", "volume").get<float>(), 0.7f * setting)
            << "music setting " << setting;
    }
}

// The level end switches the listeners off, and the audio system really goes quiet; a restarted
// level is heard again.
TEST(LevelEndAudio, ListenerOffSilencesTheGameAndARestartIsHeardAgain) {
    Harness h(skyportGame());
    ASSERT_TRUE(startLevel(h, 1));
    auto* audio = h.world().service<audio::AudioSystem>();
    ASSERT_NE(audio, nullptr);
    EXPECT_TRUE(audio->listenerEnabled());
    controller(h)->failLevel();
    h.step();
    EXPECT_FALSE(audio->listenerEnabled()) << "the level end must be silent";
    ASSERT_TRUE(h.runUntil([&] { return h.press("/Dialogs/LevelFail/Panel/Buttons/Restart"); }, 3.0));
    ASSERT_TRUE(h.runUntil([&] { return controller(h) && !controller(h)->levelEnded; }, 3.0));
    h.step(5);
    EXPECT_TRUE(audio->listenerEnabled()) << "a restarted level is heard";
}

bool shown(Harness& h, const std::string& path) {
    SceneObject* o = h.find(path);
    return o && o->activeInHierarchy();
}

// The first-flight tutorial belongs to level 2: other flight levels show none of its pointers
// and leave "TutorialState" alone; in level 2 its first message is seen.
TEST(Tutorial, OnlyLevelTwoRunsItAndItsFirstMessageIsSeen) {
    {
        Harness h(skyportGame());
        ASSERT_TRUE(startLevel(h, 1));
        ASSERT_TRUE(h.runUntil([&] { return h.press("/planeCamera/FlightHUD/FlightButtons/StartEngine"); }, 5.0));
        bool anyHint = false;
        for (int i = 0; i < 240; ++i) {
            h.step();
            anyHint = anyHint || shown(h, "/TutorialScript") ||
                      shown(h, "/planeCamera/FlightHUD/FlightButtons/StartEngine/TapHint");
        }
        EXPECT_FALSE(anyHint) << "tutorial pointers in level 1";
        EXPECT_EQ(h.store().getInt("TutorialState", 0), 0);
    }
    Harness h(skyportGame());
    {
        auto s = SettingsStore::open(h.dataDir());
        s->setInt("Selected_level", 2);
    }
    ASSERT_TRUE(h.boot(2));
    bool seenWithObjective = false;
    for (int i = 0; i < 60; ++i) {
        h.step();
        seenWithObjective = seenWithObjective || (shown(h, "/TutorialOverlay/KeepSteady") &&
                                                  shown(h, "/Dialogs/ObjectiveDialog"));
    }
    EXPECT_TRUE(shown(h, "/TutorialScript"));
    EXPECT_TRUE(seenWithObjective) << "the hold-steady message must show while the level opens";
    h.advance(2.0);
    EXPECT_FALSE(shown(h, "/TutorialOverlay/KeepSteady"));
}

// Level 7 ends at its city checkpoints, which open with the last ring and react on entry.
TEST(CityCheckpoints, LevelSevenFliesThroughItsZones) {
    for (const char* zone : {"CityRing Gate", "TowerCheckpoint"}) {
        Harness h(skyportGame());
        ASSERT_TRUE(startLevel(h, 7));
        h.step(2);
        auto* handler = controller(h)->player->component<LandingRule>();
        ASSERT_NE(handler, nullptr);
        EXPECT_FALSE(handler->requiresLanding) << "level 7 is flown through";
        SceneObject* checkpoints = h.find("/Levels/Level_7/CityCheckpoints");
        ASSERT_NE(checkpoints, nullptr);
        EXPECT_FALSE(checkpoints->activeSelf()) << "closed until the last ring";
        // As the last ring does: open the checkpoints; then fly the aeroplane into one.
        SceneObject* last = nullptr;
        for (SceneObject* ring : h.find("/Levels/Level_7/Rings")->children()) last = ring;
        ASSERT_EQ(h.field("/Levels/Level_7/Rings/" + last->name(), "Ring", "nextRing"),
                  data::Json("CityCheckpoints")) << "the last ring opens the checkpoints";
        checkpoints->setActive(true);
        SceneObject* target = h.find(std::string("/Levels/Level_7/CityCheckpoints/") + zone);
        controller(h)->player->transform().setPosition(target->transform().position() + glm::vec3(0, 0, 30));
        h.step(2);
        controller(h)->player->transform().setPosition(target->transform().position());
        EXPECT_TRUE(h.runUntil([&] { return handler->completionStarted; }, 1.0)) << zone;
        EXPECT_TRUE(h.runUntil([&] { return controller(h)->levelEnded; }, 8.0)) << zone;
        EXPECT_TRUE(shown(h, "/Dialogs/LevelComplete")) << zone;
    }
}

// Level 9 asks for the fare at the drop-off, and only once the passengers are aboard: before
// the pick-up the car drives through the drop-off without a dialog.
TEST(TaxiFare, AskedAtTheDropOffOnlyAfterThePickUp) {
    Harness h(skyportGame());
    ASSERT_TRUE(startLevel(h, 9));
    h.step(2);
    SceneObject* zone = h.find("/Levels/Level_9/Points2/FareZone");
    ASSERT_NE(zone, nullptr);
    SceneObject* dropOff = h.find("/Levels/Level_9/ParkingPos2");
    EXPECT_LT(glm::length(zone->transform().position() - dropOff->transform().position()), 20.f)
        << "the fare is paid where the passengers get off";
    SceneObject* car = controller(h)->player.get();
    auto* body = car->component<Rigidbody>();
    ASSERT_NE(body, nullptr);
    auto driveInto = [&](glm::vec3 at) {
        body->teleport(at + glm::vec3(0, 0, -30), car->transform().rotation());
        h.step(3);
        body->teleport(at, car->transform().rotation());
        h.step(30);
    };
    const std::string dialog = "/Levels/Level_9/FareCollector/FareDialog";
    driveInto(zone->transform().position());
    EXPECT_FALSE(h.runUntil([&] { return shown(h, dialog); }, 5.0)) << "no fare before the pick-up";
    // The first spot's parking shows the second spot's marker while the passengers board.
    h.find("/Levels/Level_9/Points2")->setActive(true);
    driveInto(zone->transform().position());
    EXPECT_TRUE(h.runUntil([&] { return shown(h, dialog); }, 5.0));
}

// Level 8: driving nose-first into the bay is "Wrong Parking" and opens nothing; the forest
// clearing, which finishes the level, opens only after the camper has been backed in.
TEST(CampsiteBay, NoseFirstParkingLeavesTheClearingClosed) {
    Harness h(skyportGame());
    ASSERT_TRUE(startLevel(h, 8));
    SceneObject* clearing = h.find("/Levels/Level_8/ForestClearing");
    ASSERT_NE(clearing, nullptr);
    ASSERT_TRUE(h.runUntil([&] { return controller(h)->player != nullptr; }, 2.0));
    SceneObject* car = controller(h)->player.get();
    auto* body = car->component<Rigidbody>();
    ASSERT_NE(body, nullptr);
    h.advance(1.0);
    const glm::vec3 bay = h.find("/Levels/Level_8/ParkingPos1")->transform().position();
    // Forwards into the bay, a metre at a time, as a player nosing in would.
    for (float z = -16; z <= 0; z += 1) {
        body->teleport(bay + glm::vec3(0, 0.6f, z), car->transform().rotation());
        body->setVelocity(glm::vec3(0));
        h.step(3);
    }
    h.advance(6.0);
    EXPECT_FALSE(clearing->activeSelf()) << "a nose-first parking must not open the finish";
    EXPECT_EQ(h.field("/Levels/Level_8/ClearingGate", "ReverseParkingGate", "target"),
              data::Json("ForestClearing"));
}

// The landing levels give their advice on the way in: the secondary objective dialog with the
// level's text and the pre-landing announcement.
TEST(LandingAdvice, ZonesOpenTheSecondaryObjectiveAndPlayThePreLandingAnnouncement) {
    struct Case {
        int level;
        const char* zone;
        int text;
        bool voice;
    };
    for (Case c : {Case{4, "PassAdvice", 2, false}, Case{4, "LandingAdvice", 1, true},
                   Case{5, "GreenfieldAdvice", 0, true}, Case{6, "LandingAdvice", 1, true},
                   Case{11, "LandingAdvice", 1, true}, Case{12, "LandingAdvice", 1, true}}) {
        Harness h(skyportGame());
        ASSERT_TRUE(startLevel(h, c.level));
        const std::string level = "/Levels/Level_" + std::to_string(c.level) + "/";
        SceneObject* zone = h.find(level + c.zone);
        ASSERT_NE(zone, nullptr) << level << c.zone;
        EXPECT_FALSE(shown(h, "/Dialogs/SecObjectiveDialog"));
        SceneObject* plane = controller(h)->player.get();
        plane->transform().setPosition(zone->transform().position() + glm::vec3(0, 0, -200));
        h.step(2);
        plane->transform().setPosition(zone->transform().position());
        EXPECT_TRUE(h.runUntil([&] { return shown(h, "/Dialogs/SecObjectiveDialog"); }, 1.0)) << level << c.zone;
        const auto* body = h.find("/Dialogs/SecObjectiveDialog/Panel/Body")->component<ui::Text>();
        EXPECT_EQ(body->text, controller(h)->secondaryObjectiveTexts[static_cast<std::size_t>(c.text)]) << level << c.zone;
        auto* voice = h.find("/GameController/VoiceOvers")->component<AudioSource>();
        EXPECT_EQ(voice->isPlaying(), c.voice) << level << c.zone;
        // Once only: dismissed, it does not come back on a second pass.
        ASSERT_TRUE(h.press("/Dialogs/SecObjectiveDialog/Panel/OK"));
        plane->transform().setPosition(zone->transform().position() + glm::vec3(0, 0, -200));
        h.step(2);
        plane->transform().setPosition(zone->transform().position());
        h.step(10);
        EXPECT_FALSE(shown(h, "/Dialogs/SecObjectiveDialog")) << level << c.zone;
    }
}

// Level 2's brake-hint zone animates the scene's brake button a second after the aeroplane
// enters it, for four seconds.
TEST(BrakeHint, LevelTwoZoneAnimatesTheBrakeButton) {
    Harness h(skyportGame());
    {
        auto s = SettingsStore::open(h.dataDir());
        s->setInt("TutorialState", 1);
    }
    ASSERT_TRUE(startLevel(h, 2));
    SceneObject* zone = h.find("/Level_2_BrakeHint");
    ASSERT_NE(zone, nullptr);
    EXPECT_TRUE(zone->activeInHierarchy()) << "switched on with level 2";
    auto* hint = h.find("/GameUI/Controls/FlightThrottle/BrakeButton")->component<Animator>();
    ASSERT_NE(hint, nullptr);
    EXPECT_FALSE(hint->enabled());
    log::startCapture();
    SceneObject* plane = controller(h)->player.get();
    plane->transform().setPosition(zone->transform().position() + glm::vec3(0, 0, -150));
    h.step(2);
    plane->transform().setPosition(zone->transform().position());
    h.advance(1.5);
    EXPECT_TRUE(hint->enabled()) << "the hint plays";
    EXPECT_TRUE(shown(h, "/GameUI/Controls/FlightThrottle/BrakeButton"));
    h.advance(4.0);
    EXPECT_FALSE(hint->enabled());
    EXPECT_TRUE(log::captured(log::Level::Error).empty()) << log::captured(log::Level::Error).front();
    log::stopCapture();
}

// Level 3 opens with the two-stage intro over its fly-over, which ends with the objective.
TEST(Intro, LevelThreePlaysTheTwoStageIntroThenTheObjective) {
    Harness h(skyportGame());
    {
        auto s = SettingsStore::open(h.dataDir());
        s->setInt("Selected_level", 3);
    }
    ASSERT_TRUE(h.boot(2));
    const std::string titles = "/Levels/Level_3/Cutscene/Titles/";
    h.advance(1.0);
    EXPECT_TRUE(shown(h, titles + "StageOne/Caption"));
    EXPECT_FALSE(shown(h, titles + "StageTwo"));
    EXPECT_FALSE(shown(h, "/Dialogs/ObjectiveDialog"));
    h.advance(3.3);  // 4.3 s
    EXPECT_FALSE(shown(h, titles + "StageOne/Caption"));
    EXPECT_TRUE(shown(h, titles + "StageTwo"));
    EXPECT_TRUE(h.runUntil([&] { return shown(h, "/Dialogs/ObjectiveDialog"); }, 0.7)) << "by 5 s, from the intro";
}

// Through the menu as a player: consent, Play, a level that opens the aeroplane selection.
bool openPlaneSelection(Harness& h) {
    if (!h.boot(1)) return false;
    if (!h.runUntil([&] { return h.press("/Consent/ConsentDialog/Panel/AcceptButton"); }, 5.0)) return false;
    if (!h.runUntil([&] { return h.press("/Menu/MainMenuScreen/PlayButton"); }, 5.0)) return false;
    if (!h.runUntil([&] { return h.press("/Menu/LevelSelection/LevelGrid/Level4"); }, 5.0)) return false;
    return h.runUntil([&] { return shown(h, "/Menu/PlaneSelection"); }, 3.0);
}

int coins(Harness& h) { return h.store().getInt("totalCoins_Earned", 0); }

bool fullScreenAdvertShowing(Harness& h) {
    auto* net = h.world().service<ads::AdNetwork>();
    if (!net) return false;
    for (const auto& a : net->showing()) {
        if (a.format == ads::AdFormat::Interstitial || a.format == ads::AdFormat::Rewarded ||
            a.format == ads::AdFormat::AppOpen)
            return true;
    }
    return false;
}

// Waits for the full-screen advert on show to become closable and closes it, as a player would.
void closeAdvert(Harness& h) {
    auto* net = h.world().service<ads::AdNetwork>();
    h.runUntil([&] { return !fullScreenAdvertShowing(h) || net->closeFullScreen(); }, 30.0);
    h.step();
}

// The coin store's rewarded video is on a button, and a refused purchase's "load the store?"
// Yes opens that store; a watched video pays 200 coins.
TEST(CoinStore, RewardedVideoIsOnAButtonAndYesOpensTheStore) {
    Harness h(skyportGame());
    {
        auto s = SettingsStore::open(h.dataDir());
        s->setInt("unlockLevel", 4);
    }
    ASSERT_TRUE(openPlaneSelection(h));
    closeAdvert(h);
    h.advance(0.6);
    const int before = coins(h);
    ASSERT_LT(before, 2600) << "aeroplane 3 must be out of reach";
    // Aeroplane 3 is locked and too dear: the unlock button asks whether to load the store.
    // (the app-open advert's loading cover may still be up)
    ASSERT_TRUE(h.runUntil([&] { return h.press("/Menu/PlaneSelection/PlaneRow/Plane3"); }, 30.0));
    h.advance(0.6);
    ASSERT_TRUE(h.press("/Menu/PlaneSelection/ActionPanel/PricePanel/UnlockButton"));
    h.advance(0.6);
    ASSERT_TRUE(shown(h, "/Menu/UnlockDialog"));
    ASSERT_TRUE(h.press("/Menu/UnlockDialog/Buttons/YesButton"));
    h.advance(0.6);
    EXPECT_TRUE(shown(h, "/Menu/CoinStore")) << "Yes opens the store";
    EXPECT_TRUE(shown(h, "/Menu/PlaneSelection"));
    closeAdvert(h);  // the app-open advert of the menu start, if it is still up
    ASSERT_TRUE(h.press("/Menu/CoinStore/Buttons/WatchButton"));
    // The test advertising stand-in plays the video; watched to its end it pays.
    EXPECT_TRUE(fullScreenAdvertShowing(h)) << "the video plays";
    ASSERT_TRUE(h.runUntil([&] { return coins(h) == before + 200; }, 40.0)) << coins(h);
    closeAdvert(h);
    EXPECT_EQ(h.find("/Menu/PlaneSelection/CoinPanel/Coins")->component<ui::Text>()->text,
              std::to_string(before + 200));
    h.advance(1.0);
    ASSERT_TRUE(h.press("/Menu/CoinStore/Buttons/CloseButton"));
    h.step();
    EXPECT_FALSE(shown(h, "/Menu/CoinStore"));
    // The store stays reachable from the aeroplane selection.
    ASSERT_TRUE(h.press("/Menu/PlaneSelection/AddCoins"));
    h.step();
    EXPECT_TRUE(shown(h, "/Menu/CoinStore"));
}

// The address the headless platform was asked to open by the last press, from the log.
std::string openedLink() {
    std::string last;
    for (const auto& line : log::captured()) {
        const std::string prefix = "headless: would open link ";
        if (line.rfind(prefix, 0) == 0) last = line.substr(prefix.size());
    }
    return last;
}

// Every link button of the shipped scenes opens an address this platform can open: the store
// pages on the web, the privacy text and the terms shipped with the game.
TEST(Links, EveryLinkButtonOpensAnAddressThePlatformOpens) {
    Harness h(skyportGame());
    ASSERT_TRUE(h.boot(1));
    log::startCapture();
    struct Case {
        const char* button;
        const char* opens;  // start of the address, or the shipped file it names
    };
    auto check = [&](const Case& c) {
        log::startCapture();
        ASSERT_TRUE(h.runUntil([&] { return h.press(c.button); }, 10.0)) << c.button;
        const std::string url = openedLink();
        if (std::string(c.opens).rfind("https://", 0) == 0) {
            EXPECT_EQ(url.rfind(c.opens, 0), 0u) << c.button << " opened '" << url << "'";
        } else {
            EXPECT_EQ(url, "file://" + (h.runtime().assets().root() / c.opens).lexically_normal().generic_string())
                << c.button;
            EXPECT_TRUE(std::filesystem::is_regular_file(h.runtime().assets().root() / c.opens)) << c.opens;
        }
        for (const auto& e : log::captured(log::Level::Error)) {
            if (e != "AppOpen") ADD_FAILURE() << c.button << ": " << e;  // the advert's own line
        }
    };
    for (Case c : {Case{"/Consent/ConsentDialog/Panel/PrivacyLink", "legal/privacy.html"},
                   Case{"/Consent/ConsentDialog/Panel/TermsLink", "legal/terms.html"}}) {
        check(c);
    }
    ASSERT_TRUE(h.press("/Consent/ConsentDialog/Panel/AcceptButton"));
    closeAdvert(h);
    for (Case c : {Case{"/Menu/MainMenuScreen/RateButton", "https://play.google.com/store/apps/details?id="},
                   Case{"/Menu/MainMenuScreen/MoreAppsButton", "https://play.google.com/store/apps/developer?id="},
                   Case{"/Menu/MainMenuScreen/PrivacyButton", "legal/privacy.html"}}) {
        check(c);
        closeAdvert(h);
    }
    // The gameplay scene's rate prompt.
    h.world().loadScene(2);
    ASSERT_TRUE(h.runUntil([&] { return controller(h) != nullptr; }, 3.0));
    h.step(5);
    h.find("/Dialogs/RateUs")->setActive(true);
    check(Case{"/Dialogs/RateUs/Panel/Buttons/Rate", "https://play.google.com/store/apps/details?id="});
    log::stopCapture();
}

// A link the platform cannot open is said so on screen, in words.
TEST(Links, ALinkThatCannotBeOpenedIsExplainedOnScreen) {
    Harness h(skyportGame());
    ASSERT_TRUE(h.boot(2));
    h.step(5);
    EXPECT_FALSE(links::open(h.world(), "market://details?id=com.skyport.game", "the store page"));
    EXPECT_TRUE(shown(h, "/Dialogs/LinkNotice"));
    const std::string text = h.find("/Dialogs/LinkNotice/Text")->component<ui::Text>()->text;
    EXPECT_NE(text.find("Cannot open the store page"), std::string::npos) << text;
    EXPECT_FALSE(links::open(h.world(), "asset:legal/missing.html", "the privacy policy"));
    EXPECT_NE(h.find("/Dialogs/LinkNotice/Text")->component<ui::Text>()->text.find("missing"), std::string::npos);
    h.advance(5.0);
    EXPECT_FALSE(shown(h, "/Dialogs/LinkNotice"));
}

void tapKey(Harness& h, Key key) {
    h.holdKey(key, true);
    h.step(2);
    h.holdKey(key, false);
    h.step(2);
}

void tapPad(Harness& h, GamepadButton button) {
    InputEvent e;
    e.type = InputEvent::Type::GamepadButtonDown;
    e.button = button;
    h.runtime().platform().injectEvent(e);
    h.step(2);
    e.type = InputEvent::Type::GamepadButtonUp;
    h.runtime().platform().injectEvent(e);
    h.step(2);
}

// To the level selection through the menu, with no advert left on screen.
bool openLevelSelection(Harness& h) {
    if (!h.boot(1)) return false;
    if (!h.runUntil([&] { return h.press("/Consent/ConsentDialog/Panel/AcceptButton"); }, 5.0)) return false;
    if (!h.runUntil([&] { return h.press("/Menu/MainMenuScreen/PlayButton"); }, 30.0)) return false;
    // Play asks for an interstitial; the menu start may have shown an app-open advert.
    for (int i = 0; i < 3; ++i) {
        h.runUntil([&] { return fullScreenAdvertShowing(h); }, 2.0);
        closeAdvert(h);
    }
    return !fullScreenAdvertShowing(h) && shown(h, "/Menu/LevelSelection");
}

// Gamepad B and Back go back in the menus as Escape does.
TEST(GamepadBack, BAndBackLeaveTheLevelSelection) {
    for (GamepadButton b : {GamepadButton::B, GamepadButton::Back}) {
        Harness h(skyportGame());
        ASSERT_TRUE(openLevelSelection(h));
        h.advance(1.0);
        tapPad(h, b);
        h.advance(0.5);
        EXPECT_FALSE(shown(h, "/Menu/LevelSelection"));
        EXPECT_TRUE(shown(h, "/Menu/MainMenuScreen"));
    }
}

// A full-screen advert closes by keyboard and gamepad once closable, and until it is gone
// nothing behind it takes input: Enter does not press the focused button, B does not go back.
TEST(FullScreenAdvert, ClosesByKeyboardAndGamepadAndCoversTheGame) {
    struct Case {
        bool pad;
        Key key;
        GamepadButton button;
    };
    for (Case c : {Case{false, Key::Escape, GamepadButton::A}, Case{false, Key::Enter, GamepadButton::A},
                   Case{true, Key::Unknown, GamepadButton::B}, Case{true, Key::Unknown, GamepadButton::A}}) {
        Harness h(skyportGame());
        ASSERT_TRUE(openLevelSelection(h));
        h.advance(1.0);
        tapKey(h, Key::Down);  // a focused level button, which Enter would press
        // An interstitial, as the menu asks for on its way back from the level selection.
        ASSERT_TRUE(h.call("/AdsController", "showInterstitial"));
        ASSERT_TRUE(h.runUntil([&] { return fullScreenAdvertShowing(h); }, 3.0));
        for (int i = 0; i < 3; ++i) {  // while the countdown runs: nothing closes, nothing behind moves
            c.pad ? tapPad(h, c.button) : tapKey(h, c.key);
            tapKey(h, Key::Enter);
            tapPad(h, GamepadButton::B);
        }
        EXPECT_TRUE(fullScreenAdvertShowing(h)) << "not closable yet";
        EXPECT_TRUE(shown(h, "/Menu/LevelSelection")) << "the screen behind took input";
        EXPECT_EQ(h.world().sceneIndex(), 1);
        auto* net = h.world().service<ads::AdNetwork>();
        ASSERT_TRUE(h.runUntil([&] { return net->showing().size() && net->showing()[0].closable; }, 10.0) ||
                    fullScreenAdvertShowing(h));
        h.advance(4.0);  // past the countdown
        c.pad ? tapPad(h, c.button) : tapKey(h, c.key);
        EXPECT_FALSE(fullScreenAdvertShowing(h)) << "closed by " << (c.pad ? "pad" : "key");
        EXPECT_TRUE(shown(h, "/Menu/LevelSelection")) << "the closing press went to the advert only";
        EXPECT_EQ(h.world().sceneIndex(), 1);
    }
}

// A key held down when a full-screen advert appears lets go: the bus behind the advert stops
// accelerating and its gas pedal is released, and it stays so until the key is pressed again.
TEST(FullScreenAdvert, AKeyHeldFromBeforeLetsGoUnderTheAdvert) {
    Harness h(skyportGame());
    ASSERT_TRUE(startLevel(h, 3));
    auto* in = h.world().service<input::InputState>();
    ASSERT_TRUE(h.runUntil([&] { return shown(h, "/GameUI/Controls/VehicleControls/Accelerate"); }, 10.0));
    h.holdKey(Key::W, true);
    h.step(3);
    ASSERT_TRUE(in->buttonHeld("Accelerate"));
    auto* net = h.world().service<ads::AdNetwork>();
    ASSERT_NE(net, nullptr);
    // The gameplay scene has no ads controller of its own: ask the network directly.
    auto ad = net->createInterstitial("test");
    ad->load({});
    ASSERT_TRUE(h.runUntil([&] { return ad->isLoaded(); }, 5.0));
    ad->show();
    ASSERT_TRUE(h.runUntil([&] { return fullScreenAdvertShowing(h); }, 2.0));
    h.step(3);
    EXPECT_FALSE(in->buttonHeld("Accelerate")) << "the held key still drives the bus behind the advert";
    closeAdvert(h);
    h.step(3);
    EXPECT_FALSE(in->buttonHeld("Accelerate")) << "a key held through the advert counts only when pressed again";
    h.holdKey(Key::W, false);
    h.step(2);
    tapKey(h, Key::W);
    h.holdKey(Key::W, true);
    h.step(3);
    EXPECT_TRUE(in->buttonHeld("Accelerate"));
}

// --quality N holds until the player picks a preset; the presets set the level and switch
// anti-aliasing (high: on) at once.
TEST(Quality, CommandLineLevelHoldsAndThePresetsApplyTheirAntiAliasing) {
    HarnessOptions options;
    options.quality = 1;
    Harness h(skyportGame(), options);
    ASSERT_TRUE(h.boot(1));
    auto& renderer = h.world().service<RenderSystem>()->renderer();
    h.advance(2.0);
    EXPECT_EQ(renderer.quality().level, 1) << "--quality 1 overwritten";
    EXPECT_FALSE(renderer.quality().msaa);
    ASSERT_TRUE(h.runUntil([&] { return h.press("/Consent/ConsentDialog/Panel/AcceptButton"); }, 5.0));
    closeAdvert(h);
    ASSERT_TRUE(h.runUntil([&] { return h.press("/Menu/MainMenuScreen/SettingsButton"); }, 30.0));
    h.advance(0.5);
    const std::string presets = "/Menu/SettingsDialog/Panel/QualityRow/Presets/";
    struct Case {
        const char* preset;
        int level;
        bool antiAliasing;
    };
    for (Case c : {Case{"High", 5, true}, Case{"Low", 1, false}, Case{"Medium", 3, false}, Case{"High", 5, true}}) {
        ASSERT_TRUE(h.press(presets + c.preset)) << c.preset;
        h.step(2);
        EXPECT_EQ(renderer.quality().level, c.level) << c.preset;
        EXPECT_EQ(renderer.quality().msaa, c.antiAliasing) << c.preset;
    }
}

}  // namespace
}  // namespace sky::test

// Each kind of check on a shipped scene broken in one place: the rule that passes on the
// shipped data (or, for a known fault, the rule mended in the same way the fix will) fails
// on the broken copy and names the object.
#include <gtest/gtest.h>

#include "app/ui/ui.h"
#include "checks/shipped_data_checks.h"
#include "gameplay/gameplay_controller.h"
#include "tests/checks/loaded_scenes.h"

namespace sky::checks {
namespace {

// Scene numbers for load(): 1 brings up scenes/menu.json and 2 scenes/gameplay.json, the file
// names that the expected messages carry.
constexpr int kMenu = 1;
constexpr int kGameplay = 2;

// Runs the shipped-data rules by id on a scene that the test has broken in memory. A test first
// shows that a rule passes, so that the later failure can be put down to the break, then makes its
// change and looks for the message. The scene must be loaded before the helpers are used.
// GoogleTest makes a new fixture for each test, so a break does not leak into the next one.
struct Broken : ::testing::Test {
    testing::LoadedScene scene;

    // Throws when the path is missing, since it has to return a reference and GoogleTest's fatal
    // ASSERT cannot be used in a function that returns a value. GoogleTest reports the exception
    // as a failure of that test.
    SceneObject& at(const std::string& path) {
        SceneObject* o = scene.world.findByPath(path);
        EXPECT_NE(o, nullptr) << path;
        if (!o)
            throw std::runtime_error("no " + path);
        return *o;
    }
    /// Sets a field from scene-data JSON, as a file would.
    void set(const std::string& path, const std::string& type, const std::string& field,
             const data::Json& value) {
        // The ASSERTs here leave only this helper; the calling test runs on with the failure
        // recorded.
        Component* c = at(path).componentByName(type);
        ASSERT_NE(c, nullptr) << path << " has no " << type;
        const auto* info = data::Registry::instance().find(type);
        ASSERT_TRUE(info && info->fields.count(field)) << type << "." << field;
        data::LoadContext ctx("fixture");
        ctx.setWorld(&scene.world);
        // Uses the registered setter, so the value is converted as it would be from a scene file.
        // References are given as paths and resolved by runFixups(), which is why ok() is asked
        // only after that.
        info->fields.at(field).set(*c, value, ctx, "/" + field);
        ctx.runFixups();
        ASSERT_TRUE(ctx.ok()) << ctx.errors().front();
    }
    std::vector<std::string> run(const std::string& id) {
        const Rule* rule = nullptr;
        for (const auto& r : shippedDataRules()) {
            if (r.id == id)
                rule = &r;
        }
        // An unknown id fails here and still returns an empty list, so expectPasses() adds no
        // failure of its own.
        EXPECT_NE(rule, nullptr) << "no rule " << id;
        std::vector<std::string> errors;
        if (rule)
            rule->check(SceneView(scene.world, scene.file), errors);
        return errors;
    }
    // One error that contains the text is enough; others may stand beside it, as one break can
    // upset several things. On failure the first error found is shown.
    void expectFails(const std::string& id, const std::string& text) {
        auto errors = run(id);
        bool found = false;
        for (const auto& e : errors)
            found = found || e.find(text) != std::string::npos;
        EXPECT_TRUE(found) << id << " should report '" << text << "'; got "
                           << (errors.empty() ? std::string("nothing") : errors.front());
    }
    void expectPasses(const std::string& id) {
        auto errors = run(id);
        // front() is evaluated only when the check fails, and then the list is not empty.
        EXPECT_TRUE(errors.empty()) << id << ": " << errors.front();
    }
};

TEST_F(Broken, ButtonThatCallsNothing) {
    ASSERT_TRUE(scene.load(kGameplay));
    expectPasses("widgets/gameplay/buttons-bound");
    at("/GameUI/TopBar/PauseButton").component<ui::Button>()->onClick.bindings.clear();
    expectFails("widgets/gameplay/buttons-bound",
                "scenes/gameplay.json: /GameUI/TopBar/PauseButton: a button that calls nothing");
    // The same break seen by a second rule: the first asks that buttons call something, this one
    // asks what the pause button calls.
    expectFails("control/pause",
                "/GameUI/TopBar/PauseButton: Button.onClick does not call "
                "GameplayController.pauseGame");
}

TEST_F(Broken, SliderThatFeedsNothing) {
    ASSERT_TRUE(scene.load(kMenu));
    expectPasses("widgets/menu/values-bound");
    at("/Menu/SettingsDialog/Panel/MusicRow/Slider")
        .component<ui::Slider>()
        ->onValueChanged.bindings.clear();
    expectFails("widgets/menu/values-bound",
                "/Menu/SettingsDialog/Panel/MusicRow/Slider: a Slider that takes pointers and "
                "feeds nothing");
    // The rule for this single control fails as well, since it looks for one particular call.
    expectFails("control/settings-music", "does not call SoundManager.applyMusicSlider");
}

TEST_F(Broken, CallToAMissingOperationOrTarget) {
    ASSERT_TRUE(scene.load(kMenu));
    expectPasses("widgets/menu/calls-resolve");
    auto& click = at("/Menu/MainMenuScreen/PlayButton").component<ui::Button>()->onClick;
    // Guards the bindings[0] used below.
    ASSERT_FALSE(click.bindings.empty());
    // The target is kept and only the name is wrong, so the message can say which component lacks
    // the operation.
    click.bindings[0].op = "playButtonTwice";
    expectFails("widgets/menu/calls-resolve",
                "/Menu/MainMenuScreen/PlayButton: Button.onClick calls 'playButtonTwice', which "
                "MenuController does not have");
    // Now the target goes too. The wrong name stays in place, so the message changes from a
    // missing operation to a call on nothing.
    click.bindings[0].target.reset();
    expectFails("widgets/menu/calls-resolve", "calls 'playButtonTwice' on nothing");
}

TEST_F(Broken, ControlWithTheWrongArgumentOrMissing) {
    ASSERT_TRUE(scene.load(kMenu));
    expectPasses("control/level-7");
    // Still a call to the same operation with a number, only the wrong one: 8 where the rule for
    // this button wants 7.
    at("/Menu/LevelSelection/LevelGrid/Level7").component<ui::Button>()->onClick.bindings[0].arg =
        8;
    expectFails("control/level-7", "does not call MenuController.playLevel(7)");
    // Renaming is enough to lose the control, because the rule looks it up by path; the object
    // itself stays in the scene.
    at("/Menu/PlaneSelection/ActionPanel/StartButton").setName("Gone");
    expectFails("control/plane-start",
                "scenes/menu.json: /Menu/PlaneSelection/ActionPanel/StartButton: missing");
}

TEST_F(Broken, ControlNothingCanShow) {
    ASSERT_TRUE(scene.load(kGameplay));
    expectPasses("control/calibrate");
    // The engine-running group is inactive and shown through its holder, the flight button
    // group; once the controller's field points elsewhere nothing can show the button.
    set("/GameController", "GameplayController", "flightButtons", "/GameUI/TopBar");
    set("/GameController", "MenuFocusGuard", "playControls", data::Json::array({"/GameUI/TopBar"}));
    set("/planeCamera/FlightHUD/CourseGuide", "CourseGuide", "showWith", "/GameUI/TopBar");
    // Three fields now point at TopBar, which does not contain the button. The message blames the
    // inactive parent EngineRunning rather than Calibrate, which hangs below it.
    expectFails("control/calibrate",
                "/planeCamera/FlightHUD/FlightButtons/EngineRunning/Calibrate: can never be shown: "
                "/planeCamera/FlightHUD/FlightButtons/EngineRunning is inactive");
}

TEST_F(Broken, PedalThatPressesTheWrongButton) {
    ASSERT_TRUE(scene.load(kGameplay));
    expectPasses("control/reverse");
    set("/GameUI/Controls/VehicleControls/Reverse", "VehiclePedal", "button", "Accelerate");
    // The pedal holds its input button as a name, and the message quotes both the name found and
    // the one wanted.
    expectFails("control/reverse", "presses 'Accelerate', not 'Reverse'");
}

TEST_F(Broken, EmptyReference) {
    ASSERT_TRUE(scene.load(kGameplay));
    expectPasses("references/GameplayController");
    set("/GameController", "GameplayController", "pauseDialog", nullptr);
    // The nullptr above becomes JSON null, which empties a reference field.
    expectFails("references/GameplayController",
                "/GameController: GameplayController.pauseDialog is empty");
}

TEST_F(Broken, MendedFaultsComeBack) {
    // The shipped data passes these rules; each fails again when its fault comes back.
    ASSERT_TRUE(scene.load(kGameplay));
    expectPasses("state/landing-gear-in-step");
    set("/GameController", "GameplayController", "landingGearRaised", true);
    expectFails("state/landing-gear-in-step", "landingGearRaised");

    expectPasses("level-2/special");
    set("/Level_2_BrakeHint", "BrakeHintZone", "brakeButton", "/GameUI/TopBar");
    expectFails("level-2/special",
                "BrakeHintZone.brakeButton does not point at the brake button");

    auto* gsh = at("/GameController").component<GameplayController>();
    ASSERT_NE(gsh, nullptr);
    expectPasses("level-3/special");
    // Entry 3 belongs to level 3, and it is edited directly in the component: these are plain
    // values with no reference to resolve.
    gsh->levelConfigs[3].cutsceneSeconds = 5;
    expectFails("level-3/special", "lbconfig 3 cuttime is 5 s");
    // Takes away the 5 reported above, so that the next run is about the pick-up flag.
    gsh->levelConfigs[3].cutsceneSeconds = 6;
    gsh->levelConfigs[3].pickUpAndDropOff = false;
    expectFails("level-3/special", "/GameController: lbconfig 3 must pick and drop passengers");

    // No announcement zone plays the pre-landing announcement any more.
    expectPasses("called/pre-landing-announcement");
    // Paths are collected first and the zones changed afterwards, which keeps set() and its
    // lookups out of the walk over the world.
    std::vector<std::string> zones;
    scene.world.forEachObject([&](SceneObject& o) {
        if (o.componentByName("AnnouncementZone")) zones.push_back(objectPath(o));
    });
    // Without a zone the loop below would change nothing and the check after it would prove
    // nothing.
    ASSERT_FALSE(zones.empty());
    // Every zone has to be switched off, since one that still played the announcement would be
    // enough for the rule.
    for (const auto& path : zones) set(path, "AnnouncementZone", "preLanding", false);
    expectFails("called/pre-landing-announcement", "no announcement zone plays the pre-landing announcement");
}

TEST_F(Broken, MechanicNothingOpens) {
    ASSERT_TRUE(scene.load(kGameplay));
    expectPasses("level-8/mechanics");
    expectPasses("level-8/special");
    set("/Levels/Level_8/ClearingGate", "ReverseParkingGate", "target", nullptr);
    // One cleared target fails two rules: the ring in the clearing cannot be reached, because
    // nothing points at its inactive parent any more, and the level lacks the gate that must open
    // the clearing.
    expectFails("level-8/mechanics",
                "/Levels/Level_8/ForestClearing: Ring can never be reached: "
                "/Levels/Level_8/ForestClearing is inactive and nothing in the scene points at it");
    expectFails("level-8/special",
                "a reverse-parking gate must open the inactive \"ForestClearing\" target");
}

TEST_F(Broken, LevelObjectOutOfPlace) {
    ASSERT_TRUE(scene.load(kGameplay));
    expectPasses("level-6/basics");
    // A level must be inactive at load, so switching it on is the whole break.
    at("/Levels/Level_6").setActive(true);
    expectFails("level-6/basics",
                "levels/level_06.json in scenes/gameplay.json: /Levels/Level_6: is active at load");
    set("/GameController", "GameplayController", "levelObjects",
        data::Json::array({"/Levels", "/Levels/Level_1", "/Levels/Level_2", "/Levels/Level_3",
                           "/Levels/Level_4", "/Levels/Level_5", "/Levels/Level_5",
                           "/Levels/Level_7"}));
    // The position in the list is the level number, with /Levels in slot 0. Slot 6 holds Level_5 a
    // second time, and that is the entry reported. Level_6 is still active from the step above,
    // which does no harm here because the text is searched for in the whole error list.
    expectFails("level-6/basics", "totalLevels entry 6 is not /Levels/Level_6");
}

TEST_F(Broken, RingCourseCut) {
    ASSERT_TRUE(scene.load(kGameplay));
    expectPasses("level-5/course");
    set("/Levels/Level_5/Rings/Ring (4)", "Ring", "nextRing", nullptr);
    // The course is followed from ring to ring, so cutting the link after Ring (4) leaves 4 of the
    // 9 listed.
    expectFails("level-5/course", "the course has 4 rings, docs/levels.md lists 9");
    // The cut ring now counts as the last one, and a last ring has to lead to the tagged zone.
    expectFails("level-5/course",
                "/Levels/Level_5/Rings/Ring (4): the last ring must lead to a zone tagged "
                "LevelComplete_Call");
}

TEST_F(Broken, LandingZoneOpenFromTheStart) {
    ASSERT_TRUE(scene.load(kGameplay));
    expectPasses("level-12/course");
    // The zone is found although it starts inactive, so the lookup by path does not depend on the
    // active state.
    SceneObject* zone = scene.world.findByPath("/Levels/Level_12/HomeLanding");
    ASSERT_NE(zone, nullptr);
    zone->setActive(true);
    expectFails("level-12/course",
                "/Levels/Level_12/HomeLanding: the landing zone must start inactive");
}

TEST_F(Broken, MechanicMissing) {
    ASSERT_TRUE(scene.load(kGameplay));
    expectPasses("level-10/mechanics");
    expectPasses("level-10/special");
    SceneObject* level = &at("/Levels/Level_10");
    std::vector<Component*> timers = componentsBelow(*level, "LevelCountdown");
    // Exactly one, because the test edits and then moves timers[0] and expects none to be left.
    ASSERT_EQ(timers.size(), 1u);
    set(objectPath(timers[0]->object()), "LevelCountdown", "secondsLeft", 90);
    // The countdown was set to 90 s where the rule wants 150 s.
    expectFails("level-10/special", "LevelCountdown must count 150 s as mm:ss into its own text");
    // Moves the timer's object out of the level without destroying it: the scene still has a
    // countdown, but the count below Level_10 drops to 0.
    timers[0]->object().setParent(&at("/GameController"));
    expectFails("level-10/mechanics", "/Levels/Level_10: expected 1 LevelCountdown, found 0");
}

TEST_F(Broken, WarningZoneThatOpensNothing) {
    ASSERT_TRUE(scene.load(kGameplay));
    expectPasses("level-4/special");
    expectPasses("level-8/special");
    std::vector<Component*> warnings = componentsBelow(at("/Levels/Level_4"), "WarningZone");
    ASSERT_EQ(warnings.size(), 1u);
    set(objectPath(warnings[0]->object()), "WarningZone", "alternativeRing", nullptr);
    // One cleared field is reported from two sides: level 4 has no zone that opens the alternative
    // ring, and the ring itself stands off the course with nothing to open it.
    expectFails("level-4/special", "no warning zone opens \"Ring (Alt)\"");
    expectFails("level-4/course",
                "/Levels/Level_4/Rings/Ring (Alt): a ring off the course that nothing opens");
}

// The shipped bays fit their vehicles; a bay with a line or its surface missing, or sized for
// another vehicle, is reported.
TEST(Bays, PaintedAndSizedToTheirVehicle) {
    data::AssetLibrary assets{SKY_TEST_ASSETS};
    // Returns a copy, so the edits further down do not touch the library's template. A missing
    // template fails the check and gives an empty object instead of a null dereference.
    auto tree = [&](const char* name) {
        const data::Json* t = assets.templateTree(name);
        EXPECT_NE(t, nullptr) << name;
        return t ? *t : data::Json::object();
    };
    const VehicleFootprint bus = vehicleFootprint(tree("bus"));
    const VehicleFootprint car = vehicleFootprint(tree("car"));
    const VehicleFootprint camper = vehicleFootprint(tree("car_trailer"));
    EXPECT_NEAR(bus.length, 12.0f, 0.01f);
    EXPECT_NEAR(camper.length, 10.7f, 0.01f) << "the camper's back end is on the camper";
    EXPECT_TRUE(bayFaults(tree("parking_spot_bus"), bus).empty());
    EXPECT_TRUE(bayFaults(tree("parking_spot"), car).empty());
    EXPECT_TRUE(bayFaults(tree("parking_spot_trailer"), camper).empty());

    auto has = [](const std::vector<std::string>& faults, const std::string& text) {
        for (const auto& f : faults)
            if (f.find(text) != std::string::npos) return true;
        return false;
    };
    // Bays swapped between vehicles, one in each direction: the bus bay is far too long for a car,
    // and the car bay is half the length of a bus.
    EXPECT_TRUE(has(bayFaults(tree("parking_spot_bus"), car), "13.5 m long for a vehicle of 4.5 m"));
    EXPECT_TRUE(has(bayFaults(tree("parking_spot"), bus), "6.0 m long for a vehicle of 12.0 m"));

    // Without its left side line (the part at x = -1.8 along the bay).
    data::Json noLine = tree("parking_spot_bus");
    auto& parts = noLine["components"][0]["parts"];
    for (std::size_t i = 0; i < parts.size(); ++i) {
        // Compared with −1.7 rather than the exact −1.8, so that float rounding cannot miss the
        // line.
        if (parts[i]["position"][0].get<float>() < -1.7f) {
            parts.erase(i);
            // Erasing shifts the parts behind it and only one line is to go, so the loop stops at
            // the first match.
            break;
        }
    }
    EXPECT_TRUE(has(bayFaults(noLine, bus), "no painted line along each side"));
    // Lines lifted off the ground (a sign, not paint) do not count.
    data::Json lifted = tree("parking_spot_bus");
    // Every part is set to height 1, the surface included, so this one edit takes away the surface
    // and the lines together.
    for (auto& p : lifted["components"][0]["parts"]) p["position"][1] = 1.0;
    const auto liftedFaults = bayFaults(lifted, bus);
    EXPECT_TRUE(has(liftedFaults, "no painted surface"));
    EXPECT_TRUE(has(liftedFaults, "across the bay's end"));
}

TEST(Links, OnlyRealAddressesThePlatformOpens) {
    struct Case {
        const char* url;
        bool ok;
    };
    // The accepted cases are web and mail addresses; the store, script and file schemes are
    // refused. Hosts under reserved example names are refused, a subdomain too, but the match is
    // on whole labels: a host that merely ends in the same letters is accepted. A scheme with no
    // host and an empty text are refused.
    const Case cases[] = {
        {"https://play.google.com/store/apps/details?id=com.skyport.game", true},
        {"mailto:support@skyport.games", true},
        {"market://details?id=com.skyport.game", false},
        {"https://skyport.example/privacy", false},
        {"https://www.example.com/terms", false},
        {"https://notexample.com/terms", true},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"https://", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(linkIsOpenable(c.url), c.ok) << c.url;
}

TEST_F(Broken, ParkedAeroplanesWingtipToWingtip) {
    ASSERT_TRUE(scene.load(kMenu));
    expectPasses("scenery/parked-apart");
    // Two metres towards its neighbour bring the jet liner's wingtip over the turboprop's.
    Transform& t = at("/Hangar1/Parked1").transform();
    // Shifts the aeroplane along x only, relative to its shipped place, so height and depth stay
    // as they were.
    t.setPosition(t.position() - glm::vec3(2.0f, 0, 0));
    expectFails("scenery/parked-apart", "/Hangar1/Parked1: stands within 0.3 m of Parked2 seen from above");
}

// Apart on the floor, but the camera's view puts one wing in front of the other: the outer
// liner stood so until its neighbour turned and both moved out.
TEST_F(Broken, ParkedAeroplanesOverlappingInThePicture) {
    ASSERT_TRUE(scene.load(kMenu));
    expectPasses("scenery/parked-apart-on-screen");
    Transform& inner = at("/Hangar1/Parked2").transform();
    // Sets x and z outright and keeps the height, so the overlap does not depend on where the
    // scene parks the two.
    inner.setPosition({-5.3f, inner.position().y, 5.f});
    inner.setLocalEulerDegrees({0, 165, 0});
    Transform& outer = at("/Hangar1/Parked3").transform();
    outer.setPosition({-14.8f, outer.position().y, 8.f});
    // The floor rule must still pass, which shows that the picture rule catches what a view from
    // above cannot.
    expectPasses("scenery/parked-apart");
    expectFails("scenery/parked-apart-on-screen",
                "/Hangar1/Parked2: overlaps Parked3 in the menu camera's picture at 1280x720");
}

}  // namespace
}  // namespace sky::checks

/*
 * Assembles a complete game world in memory so that tests can play levels without the real menu,
 * adverts or flight code. SetUp writes JSON templates to a temporary folder, hands the store,
 * asset library, input and service table to the world, then builds the objects that must exist
 * before a level loads. loadGameplay asks the world for the scene, which calls back into
 * buildScene and buildGameplay, and then runs one frame. Edits to the configs or test-mode fields
 * must come before that load, because the controller receives them while the scene is being built.
 */
#include "tests/gameplay/gameplay_fixture.h"

#include <fstream>
#include <random>

#include "app/audio/components.h"
#include "app/render/components.h"
#include "core/game_services.h"

using sky::SceneObject;

namespace {

// The parent folders are created first because an output stream will not create them. The stream
// is a temporary, so the file is closed by the time the function returns.
void writeFile(const std::filesystem::path& p, const std::string& text) {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p) << text;
}

SceneObject& make(sky::World& w, const std::string& name, SceneObject* parent = nullptr,
                  bool activeFlag = true) {
    SceneObject& o = parent ? w.createObject(name, parent) : w.createObject(name);
    o.setActive(activeFlag);
    return o;
}

sky::ui::Text& withText(sky::World& w, const std::string& name, SceneObject* parent) {
    return make(w, name, parent).addComponent<sky::ui::Text>();
}

/// A dialog whose text sits at child 1 of child 1.
SceneObject& dialog(sky::World& w, const std::string& name) {
    // Creation order fixes the child positions: Frame takes position 0 so that Body gets 1, and
    // Title does the same for Text. The dialog starts hidden because tests expect it closed until
    // the controller opens it.
    SceneObject& d = make(w, name, nullptr, false);
    make(w, "Frame", &d);
    SceneObject& body = make(w, "Body", &d);
    make(w, "Title", &body);
    withText(w, "Text", &body);
    return d;
}

}  // namespace

void GameplayFixture::SetUp() {
    // Templates name component types such as FakeFlightModel by string, so the fakes are
    // registered before any template is loaded.
    registerFakes(sky::data::Registry::instance());
    sky::log::setQuiet(true);
    sky::log::startCapture();
    std::random_device rd;
    // The random suffix keeps test processes running side by side out of each other's folder,
    // since TearDown deletes the whole of it.
    assets =
        std::filesystem::temp_directory_path() / ("skyport-gameplay-test-" + std::to_string(rd()));
    writeTemplates();
    store = sky::SettingsStore::openInMemory();
    library = std::make_unique<sky::data::AssetLibrary>(assets);
    input = std::make_unique<sky::input::InputState>();
    // The world gets bare pointers while the fixture keeps ownership. These members are declared
    // before the world, so they are destroyed after it.
    world.provide(store.get());
    world.provide(library.get());
    world.provide(input.get());
    world.random().seed(7);
    world.setSceneLoader([this](sky::World&, int index) { return buildScene(index); });

    // Thirteen records let the level number serve as the index: record 12 is level 12 and record 0
    // is filler. Each starts as a flight level, so a test wanting a ground level replaces the
    // whole record to clear that flag.
    configs.assign(13, LevelConfig{});
    for (auto& c : configs)
        c.flightLevel = true;

    services = sky::GameServices();
    world.provide(&services);
    // Returns a counter bound to one key. The map creates a missing entry at zero, so the first
    // call stores 1. The inner function keeps only the pointer, so the name must outlive it, as
    // string literals do.
    auto count0 = [this](const char* name) { return [this, name] { ++calls[name]; }; };
    services.showBanner = count0("showBannerad");
    services.destroyBanner = count0("DestroyBannerAd");
    services.showInterstitial = count0("ShowInterstitialAd");
    services.showBigBannerLeft = count0("showBigBannerLeft");
    services.hideBigBanner = count0("hideBigBanner");
    services.logDesignEvent = [this](const std::string& t) { designEvents.push_back(t); };
    // Event text and level are joined into the key, for example "level Started:5", so starting,
    // completing and failing can share one function and still be counted apart.
    services.logLevelStarted = [this](const std::string& e, const std::string& l) {
        ++calls[e + ":" + l];
    };
    services.logLevelCompleted = services.logLevelStarted;
    services.logLevelFailed = services.logLevelStarted;
    // The key holds the target's name, not the camera's, so a test can tell what was followed, as
    // with "planeCamera:Plane0".
    services.setPlaneCameraTarget = [this](SceneObject&, SceneObject& t) {
        ++calls["planeCamera:" + t.name()];
    };
    services.setVehicleCameraTarget = [this](SceneObject&, SceneObject& t) {
        ++calls["vehicleCamera:" + t.name()];
    };
    services.setMinimapTarget = [this](SceneObject&, SceneObject& t) {
        ++calls["minimap:" + t.name()];
    };
    services.setVehicleCameraUsable = [this](SceneObject&, bool) {
        ++calls["vehicleCameraUsable"];
    };
    buildMenuLeftovers();
}

void GameplayFixture::TearDown() {
    sky::log::stopCapture();
    // With an error code the removal reports failure without throwing, so a file still in use does
    // not break the teardown.
    std::error_code ec;
    std::filesystem::remove_all(assets, ec);
}

void GameplayFixture::writeTemplates() {
    // The name is pasted into the JSON unescaped, so it must hold no quotes or backslashes.
    auto plane = [](const std::string& name) {
        return R"({"name": ")" + name + R"(", "tag": "Player", "components": [
            {"type": "FakeFlightModel"}, {"type": "FakeTiltControl"},
            {"type": "Rigidbody", "isKinematic": true}, {"type": "AudioSource"},
            {"type": "FakeJoystickControl", "enabled": false},
            {"type": "FakePropeller", "enabled": false},
            {"type": "FakePropeller", "enabled": false}]})";
    };
    // The file name must match the key given to the controller in buildGameplay, while the name
    // inside is what tests compare with the spawned player.
    writeFile(assets / "templates/plane_0.json", plane("Plane0"));
    writeFile(assets / "templates/plane_1.json", plane("Plane1"));
    writeFile(assets / "templates/plane_2.json", plane("Plane2"));
    auto vehicle = [](const std::string& name) {
        return R"({"name": ")" + name + R"(", "tag": "Player",
            "components": [{"type": "FakeParking"}, {"type": "Rigidbody"}, {"type": "AudioSource"}],
            "children": [{"name": "SeatCamera"}]})";
    };
    writeFile(assets / "templates/bus.json", vehicle("Bus"));
    writeFile(assets / "templates/car.json", vehicle("Car"));
    writeFile(assets / "templates/trailer.json", vehicle("Trailer"));
}

void GameplayFixture::buildMenuLeftovers() {
    // What the main menu leaves alive: the wallet and the sound manager.
    SceneObject& wallet = world.createDetached("Wallet");
    auto& w = wallet.addComponent<CoinWallet>();
    // Tests compute expected balances from the fixture's list, so one that changes it later
    // assigns it to the wallet again, as the coin count-up test does.
    w.levelRewards = rewards;
    w.planePrices = {1000, 1500, 2500};
    world.attach(wallet);

    SceneObject& sound = world.createDetached("SoundManager");
    sound.addComponent<SoundManager>();
    sound.addComponent<sky::AudioListener>();
    world.attach(sound);
    for (int i = 0; i < 4; ++i) {
        make(world, "Source" + std::to_string(i), &sound).addComponent<sky::AudioSource>();
    }
}

bool GameplayFixture::buildScene(int index) {
    if (index == 2) {
        buildGameplay();
    } else {
        make(world, "MenuRoot");
    }
    return true;
}

void GameplayFixture::loadGameplay() {
    world.loadScene(2);
    world.frame(kFrame);
}

// Both keys are overwritten, so tests about missing or damaged selections fill the store
// themselves and call loadGameplay.
void GameplayFixture::startLevel(int level, int plane) {
    store->setInt("Selected_level", level);
    store->setInt("Selected_plane", plane);
    loadGameplay();
}

void GameplayFixture::run(double seconds) {
    // The tolerance keeps accumulated rounding from adding a frame: 0.1 s gives 6 frames. Times
    // between frames round up, so 0.18 s gives 11.
    for (double t = 0; t < seconds - 1e-9; t += kFrame)
        world.frame(kFrame);
}

void GameplayFixture::frames(int n) {
    for (int i = 0; i < n; ++i)
        world.frame(kFrame);
}

// Local references stay in use across many later creations, so this relies on the world keeping
// its objects at fixed addresses.
void GameplayFixture::buildGameplay() {
    sky::World& w = world;
    SceneObject& canvas = make(w, "Canvas");
    SceneObject& objective = dialog(w, "Objective");
    SceneObject& secondary = dialog(w, "SecObjective");
    SceneObject& loading = make(w, "Loading", nullptr, false);
    SceneObject& pause = make(w, "Pause", nullptr, false);
    make(w, "Buttons", &pause);
    SceneObject& flightPart = make(w, "FlightPart", &pause);
    make(w, "FlightKeys", &flightPart, false);
    SceneObject& fail = make(w, "LevelFail", nullptr, false);
    SceneObject& complete = make(w, "LevelComplete", nullptr, false);
    auto& coins = withText(w, "Coins", &complete);
    SceneObject& rate = make(w, "Rate", nullptr, false);

    SceneObject& gp1 = make(w, "gp1", nullptr, false);
    SceneObject& gp2 = make(w, "gp2", nullptr, false);
    make(w, "Steer", &gp2);
    SceneObject& throttleGroup = make(w, "ThrottleGroup", &gp2, false);
    for (int i = 0; i < 3; ++i)
        make(w, "Part" + std::to_string(i), &throttleGroup);
    make(w, "Bar", &throttleGroup).addComponent<sky::ui::Scrollbar>();
    SceneObject& gp3 = make(w, "gp3", nullptr, false);
    make(w, "StartEngine", &gp3);
    make(w, "Flying", &gp3, false);

    SceneObject& throttle = make(w, "Throttle");
    throttle.addComponent<sky::ui::Scrollbar>();
    SceneObject& altitude = make(w, "Altitude");
    altitude.addComponent<sky::ui::Slider>().setRange(0, 1000);
    auto& altitudeText = withText(w, "AltitudeText", &canvas);
    auto& speedText = withText(w, "SpeedText", &canvas);
    SceneObject& speedButton = make(w, "SpeedButton");
    withText(w, "Label", &speedButton).text = "X1";
    SceneObject& gearButton = make(w, "GearButton", nullptr, false);
    SceneObject& modeButton = make(w, "ModeButton");
    modeButton.addComponent<sky::ui::Image>();
    SceneObject& joystick = make(w, "Joystick", nullptr, false);
    SceneObject& throttleControl = make(w, "ThrottleControl");
    SceneObject& tutorial = make(w, "Tutorial");
    tutorial.addComponent<FakeTutorial>();

    SceneObject& planeCamera = make(w, "PlaneCamera", nullptr, false);
    SceneObject& rig = make(w, "Rig", &planeCamera);
    SceneObject& weather = make(w, "Weather", &rig);
    make(w, "Rain", &weather, false);
    SceneObject& vehicleCamera = make(w, "VehicleCamera", nullptr, false);
    SceneObject& minimapHolder = make(w, "MinimapHolder");
    SceneObject& minimap = make(w, "Minimap", &minimapHolder);

    // The parking display: arrows start hidden, the vehicle controls too.
    SceneObject& display = w.createDetached("ParkingUI");
    auto& puh = display.addComponent<ParkingPanel>();
    w.attach(display);
    auto arrow = [&](const std::string& name) {
        SceneObject& a = make(w, name, &display, false);
        return &a.addComponent<sky::ui::Image>();
    };
    puh.upperRightArrow = arrow("rightUp");
    puh.upperLeftArrow = arrow("leftup");
    puh.lowerRightArrow = arrow("rightbottom");
    puh.lowerLeftArrow = arrow("leftBottom");
    puh.vehicleControls = &make(w, "VehicleControls", &display, false);

    SceneObject& respawnButton = make(w, "RespawnButton", nullptr, false);
    SceneObject& respawnPoint = make(w, "RespawnPoint");
    // Every level start lies at x = 0, so a vehicle at this point cannot be mistaken for one at a
    // start.
    respawnPoint.transform().setPosition({50, 0, -20});
    SceneObject& passengers = w.createDetached("Passengers");
    passengers.addComponent<FakePassengers>();
    w.attach(passengers);

    SceneObject& skyObject = make(w, "Sky");
    // No weather choice sets "none", so finding it later means the sky was left alone.
    skyObject.addComponent<sky::RenderSettings>().sky = "none";
    skyObject.addComponent<sky::Light>().intensity = 0.5f;

    SceneObject& voice = w.createDetached("VoiceOvers");
    auto& voiceOvers = voice.addComponent<CabinAnnouncements>();
    voice.addComponent<sky::AudioSource>();
    voiceOvers.preTakeOff = {{"audio/pre_take_off.wav"}};
    voiceOvers.inFlight = {{"audio/meal.wav"}};
    w.attach(voice);

    SceneObject& levels = make(w, "Levels");
    // One empty reference fills index 0, so that level n sits at index n.
    std::vector<sky::Ref<SceneObject>> levelObjects(1);
    for (int n = 1; n <= 12; ++n) {
        SceneObject& level = make(w, "Level" + std::to_string(n), &levels, false);
        SceneObject& start = make(w, "Start", &level);
        // A different z for each level shows which start was used: level 7 gives z = 70.
        start.transform().setPosition({0, 0, 10.f * n});
        levelObjects.emplace_back(&level);
    }
    // Creates a cutscene object only where a record asks for one and brings none. This must come
    // before configs is assigned to the controller, and the bound follows the vector's size
    // because a test may shorten it.
    for (std::size_t n = 1; n < configs.size(); ++n) {
        if (configs[n].hasCutscene && !configs[n].cutscene) {
            configs[n].cutscene = &make(w, "Cutscene" + std::to_string(n), &levels);
        }
    }

    SceneObject& controller = w.createDetached("Controller");
    auto& g = controller.addComponent<GameplayController>();
    g.objectiveDialog = &objective;
    g.secondaryObjectiveDialog = &secondary;
    // These texts have no filler entry, so level n uses index n - 1: level 5 takes "Objective 5"
    // from index 4.
    for (int n = 1; n <= 12; ++n)
        g.objectiveTexts.push_back("Objective " + std::to_string(n));
    g.secondaryObjectiveTexts = {"Land on the runway", "Follow the river"};
    g.topBar = &gp1;
    g.controlsPanel = &gp2;
    g.flightButtons = &gp3;
    g.loadingScreenObject = &loading;
    g.pauseDialog = &pause;
    g.levelFailDialog = &fail;
    g.levelCompleteDialog = &complete;
    g.levelObjects = levelObjects;
    g.rateDialog = &rate;
    g.planeTemplates = {{"plane_0"}, {"plane_1"}, {"plane_2"}};
    g.throttleBar = &throttle;
    g.planeCamera = &planeCamera;
    g.altitudeSlider = &altitude;
    g.altitudeText = &altitudeText;
    g.speedText = &speedText;
    g.coinText = &coins;
    g.doubleSpeedButton = &speedButton;
    g.landingGearButton = &gearButton;
    g.firstFlightTutorial = &tutorial;
    g.minimap = &minimap;
    g.busTemplate = {"bus"};
    g.carTemplate = {"car"};
    g.trailerTemplate = {"trailer"};
    g.vehicleCamera = &vehicleCamera;
    g.respawnButton = &respawnButton;
    g.respawnPoint = &respawnPoint;
    g.levelConfigs = configs;
    g.cabinAnnouncements = &voiceOvers;
    g.testMode = testMode;
    g.testLevel = testLevel;
    g.joystickControls = &joystick;
    g.throttleControls = {&throttleControl};
    g.joystickSprite = "textures/joystick.png";
    g.tiltButtonSprite = "textures/tilt.png";
    // Attaching comes after all the wiring, so the controller does not enter the world with its
    // fields half filled.
    w.attach(controller);
}

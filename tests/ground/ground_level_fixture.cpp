/*
 * Builds in code the ground level that the tests share: controller, wallet, parking panel, a
 * vehicle with a trigger at either end and, on request, passengers. SetUp() writes the spot
 * templates to a temporary folder and provides the store and asset library; build() relies on both
 * and so comes after it. A test then advances time with run(), or reports trigger contacts
 * directly with endsInside() and stays(). Spots come from templates and not from build(), so the
 * look-ups search the world for them by tag or component.
 */
#include "tests/ground/ground_level_fixture.h"

#include <fstream>
#include <unistd.h>

#include "app/packages/animator.h"
#include "app/packages/paths/paths.h"
#include "ground/boarding_point.h"

namespace {

// A spot: the volume tagged "ParkingSpot" and, beside it, the entry latch.
const char* kSpotTemplate = R"({
  "name": "Spot",
  "children": [
    { "name": "Volume", "tag": "ParkingSpot",
      "components": [ { "type": "Collider", "isTrigger": true, "size": [4, 2, 9] } ] },
    { "name": "Latch",
      "components": [ { "type": "SpotEntry" },
                      { "type": "Collider", "isTrigger": true, "size": [4, 2, 1] } ] }
  ]
})";

// A null parent makes a root object. The world owns the result; callers keep plain references or
// pointers.
sky::SceneObject& makeChild(sky::World& w, const std::string& name, sky::SceneObject* parent,
                            bool active = true) {
    sky::SceneObject& o = w.createObject(name, parent);
    o.setActive(active);
    return o;
}

}  // namespace

void GroundLevelFixture::SetUp() {
    sky::log::setQuiet(true);
    VehicleParking::passengerHandOver.clear();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id and the test name keep tests that run side by side from sharing, or deleting,
    // one another's files.
    assets = std::filesystem::temp_directory_path() /
             ("skyport_ground_" + std::to_string(::getpid()) + "_" + info->name());
    // Creates the folders in between too, which matters for parameterised tests: their names
    // contain a slash, as in "Name/0".
    std::filesystem::create_directories(assets / "templates");
    for (const char* name : {"spot1", "spot2"}) {
        // The stream is a temporary, closed at the end of the statement, so the file is complete
        // before the library is created.
        std::ofstream(assets / "templates" / (std::string(name) + ".json")) << kSpotTemplate;
    }
    store = sky::SettingsStore::openInMemory();
    library = std::make_unique<sky::data::AssetLibrary>(assets);
    world.provide(store.get());
    world.provide(library.get());
    // A fixed seed makes random draws repeatable; a test that needs other draws seeds again after
    // build().
    world.random().seed(7);
}

void GroundLevelFixture::TearDown() {
    std::error_code ec;
    // With an error code passed in, a failed deletion neither throws nor fails the test.
    std::filesystem::remove_all(assets, ec);
}

// Call it once SetUp() has run and passengerCount is set. The caller's configuration is copied and
// its four spot fields are replaced by objects made here, so values given for those have no
// effect.
void GroundLevelFixture::build(const LevelConfig& given, bool simple, bool reverse) {
    // Stored before the controller exists, so the level choice is in place whenever the controller
    // reads it.
    store->setInt("Selected_level", kLevel);
    sky::SceneObject& ctl = world.createObject("Controller");
    controller = &ctl.addComponent<GameplayController>();
    controller->topBar = &makeChild(world, "gp_1", nullptr);
    controller->controlsPanel = &makeChild(world, "gp_2", nullptr);
    controller->flightButtons = &makeChild(world, "gp_3", nullptr);
    controller->levelCompleteDialog = &makeChild(world, "LevelComplete", nullptr, false);
    controller->levelFailDialog = &makeChild(world, "LevelFail", nullptr, false);

    points1 = &makeChild(world, "Points1", nullptr, false);
    points2 = &makeChild(world, "Points2", nullptr, false);
    pos1 = &makeChild(world, "ParkingPos1", nullptr);
    pos1->transform().setPosition({10, 0, 20});
    pos2 = &makeChild(world, "ParkingPos2", nullptr);
    pos2->transform().setPosition({-30, 0, 5});
    LevelConfig record = given;
    record.spotMarker1 = points1;
    record.spotMarker2 = points2;
    record.spotPosition1 = pos1;
    record.spotPosition2 = pos2;
    // This list is indexed by the level number, while the wallet's rewards below start at level 1
    // in entry 0. Mixing the two up shifts the level by one.
    controller->levelConfigs.resize(13);
    controller->levelConfigs[kLevel] = record;

    sky::SceneObject& walletObj = world.createObject("Wallet");
    wallet = &walletObj.addComponent<CoinWallet>();
    wallet->levelRewards = {100, 125, 150, 200, 250, 300, 350, 400, 450, 500, 550, 600};

    sky::SceneObject& ui = world.createObject("ParkingUI");
    display = &ui.addComponent<ParkingPanel>();
    sky::SceneObject& holder = makeChild(world, "FillHolder", &ui);
    fillImage = &makeChild(world, "Fill", &holder).addComponent<sky::ui::Image>();
    fillImage->fillAmount = 0;
    notice = &makeChild(world, "Notice", &ui).addComponent<sky::ui::Text>();
    vehicleControls = &makeChild(world, "VehicleControls", &ui, false);
    display->fillImage = fillImage;
    display->notificationText = notice;
    display->vehicleControls = vehicleControls;

    vehicle = &world.createObject("Bus");
    vehicle->setTag("Player");
    vehicle->addComponent<sky::Rigidbody>();
    vehicle->addComponent<sky::Animator>();
    makeChild(world, "PassengerCamera", vehicle, false);
    makeChild(world, "OnBoard", vehicle, false);
    // Makes one end of the vehicle and gives back two things: the object as the result and its
    // collider through the reference parameter. The tag tells front from back, and the end is left
    // inactive.
    auto end = [&](const char* name, const char* tag, sky::Collider*& collider) {
        sky::SceneObject& o = makeChild(world, name, vehicle);
        o.setTag(tag);
        o.addComponent<VehicleEnd>();
        collider = &o.addComponent<sky::Collider>();
        collider->isTrigger = true;
        o.setActive(false);
        return &o;
    };
    front = end("Front", "FrontTrigger", frontCollider);
    back = end("Back", "BackTrigger", backCollider);
    parking = &vehicle->addComponent<VehicleParking>();
    parking->simpleParking = simple;
    parking->reverseParking = reverse;
    parking->frontEnd = front;
    parking->backEnd = back;
    // These names match the files written in SetUp(). Both hold the same template, so the two
    // spots differ by position and not by shape.
    parking->spotTemplate1 = {"spot1"};
    parking->spotTemplate2 = {"spot2"};
    controller->playerVehicle = vehicle;
    controller->player = vehicle;
    entryPoint = &makeChild(world, "EntryPoint", vehicle);
    entryPoint->setTag("EnterPoint");
    entryPoint->addComponent<sky::Collider>().isTrigger = true;
    // The count is read here, once; changing it after build() adds nobody. With 0 the waypoints
    // and the boarding logic are not created.
    if (passengerCount > 0) buildPassengers();
    // The first frame comes last, when references between the objects are complete, so components
    // do not start on a half-wired scene.
    world.frame(kFrame);
}

// Needs the controller and is therefore called near the end of build(), as the boarding logic is
// handed a pointer to it.
void GroundLevelFixture::buildPassengers() {
    waypoints = &world.createObject("Waypoints");
    waypoints->addComponent<sky::WaypointManager>();
    sky::SceneObject& pathObj = makeChild(world, "PassengerPath", waypoints);
    // A straight path, 10 units along +z from the origin.
    pathObj.addComponent<sky::WaypointPath>().points = {{0, 0, 0}, {0, 0, 10}};
    passengers = &world.createObject("Passengers");
    passengers->setTag("Passenger");
    for (int i = 0; i < passengerCount; ++i) {
        sky::SceneObject& p = makeChild(world, "Passenger" + std::to_string(i), passengers);
        // Passengers stand side by side, 1 unit apart and 5 behind the start of the path: three of
        // them are at x = 0, 1 and 2.
        p.transform().setPosition({float(i), 0, -5});
        p.addComponent<sky::Animator>();
        // Switched off at first, so that passengers do not set out along the path as soon as they
        // exist.
        p.addComponent<sky::PathFollower>().setEnabled(false);
        p.addComponent<sky::Collider>().isTrigger = true;
        p.addComponent<BoardingPoint>();
    }
    sky::SceneObject& logic = world.createObject("PassengerLogic");
    passengerLogic = &logic.addComponent<PassengerBoarding>();
    passengerLogic->controller = controller;
}

void GroundLevelFixture::run(double seconds) {
    // The small margin absorbs rounding in the repeated addition. Ten steps of 0.1 add up to
    // slightly less than 1, and without the margin that would cost an eleventh frame. A time that
    // is not a whole number of frames is rounded up.
    for (double t = 0; t < seconds - 1e-9; t += kFrame) world.frame(kFrame);
}

// n counts from 0 in the order the world returns the spots; null means there are not that many.
// The template puts the tag and the collider on the same object.
sky::Collider* GroundLevelFixture::spotVolume(int n) {
    auto spots = world.findAllWithTag("ParkingSpot");
    if (n >= static_cast<int>(spots.size())) return nullptr;
    return spots[static_cast<std::size_t>(n)]->component<sky::Collider>();
}

sky::Collider* GroundLevelFixture::latchCollider(int n) {
    // The latch carries no tag, so it is found by its SpotEntry component.
    auto latches = world.findComponents<SpotEntry>();
    if (n >= static_cast<int>(latches.size())) return nullptr;
    return latches[static_cast<std::size_t>(n)]->object().component<sky::Collider>();
}

int GroundLevelFixture::spotCount() const {
    // The template holds one SpotEntry, so counting these components counts spots.
    return static_cast<int>(world.findComponents<SpotEntry>(true).size());
}

// Calls the trigger handlers directly, without moving the vehicle or stepping physics. An end
// reported as outside receives an exit even if it had not been inside before. The front is
// reported first.
void GroundLevelFixture::endsInside(sky::Collider& volume, bool inFront, bool inBack) {
    auto report = [&volume](sky::SceneObject* end, bool inside) {
        auto* c = end->component<VehicleEnd>();
        if (inside) {
            c->onTriggerStay(volume);
        } else {
            c->onTriggerExit(volume);
        }
    };
    report(front, inFront);
    report(back, inBack);
}

void GroundLevelFixture::stays(sky::Collider& other, int n) {
    // The contacts arrive back to back with no frame between them, so the game clock does not
    // advance.
    for (int i = 0; i < n; ++i) parking->onTriggerStay(other);
}

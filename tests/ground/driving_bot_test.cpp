// The bot drives the real vehicle templates on the physics world into the real spot
// templates, using only the input a player has.
#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

#include "app/engine/engine.h"
#include "app/input/input.h"
#include "app/physics/components.h"
#include "app/physics/physics_system.h"
#include "app/platform/platform.h"
#include "app/scenedata/scenedata.h"
#include "app/store/store.h"
#include "app/ui/ui.h"
#include "game/bindings.h"
#include "gameplay/gameplay_controller.h"
#include "core/coin_wallet.h"
#include "ground/fare_dialog_switch.h"
#include "ground/fare_dialog.h"
#include "ground/driving_bot.h"
#include "ground/vehicle_parking.h"
#include "ground/parking_panel.h"

namespace {

// Walks up from the working directory until a folder holds assets/templates/car.json, so the tests
// run from a build folder inside the tree as well as from its top. An empty path means nothing was
// found, and SetUp stops on it.
std::filesystem::path assetRoot() {
    for (auto p = std::filesystem::current_path(); !p.empty(); p = p.parent_path()) {
        if (std::filesystem::exists(p / "assets/templates/car.json")) return p / "assets";
        // The root directory is its own parent, so p does not become empty there; without this
        // break the search would loop forever.
        if (p == p.parent_path()) break;
    }
    return {};
}

class DrivingBotTest : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 50;

    void SetUp() override {
        sky::log::setQuiet(true);
        // The hand-over list is static and outlives a test, so it is emptied before the next one
        // starts.
        VehicleParking::passengerHandOver.clear();
        ASSERT_FALSE(assetRoot().empty()) << "run from inside the source tree";
        library = std::make_unique<sky::data::AssetLibrary>(assetRoot());
        store = sky::SettingsStore::openInMemory();
        // Level 4 ties the set-up together: it selects levelConfigs[4] below and, in the fare
        // test, the fourth reward.
        store->setInt("Selected_level", 4);
        world.provide(library.get());
        world.provide(store.get());
        world.provide(&input);
        // The bot's keys, sticks and taps are device events: a headless platform queues them
        // and each frame hands them to the input and the interface, as the runtime does.
        sky::PlatformConfig pc;
        pc.dataDir = std::filesystem::temp_directory_path();
        platform = sky::createHeadlessPlatform(pc).platform;
        ASSERT_NE(platform, nullptr);
        world.provide(platform.get());
        sky::SceneObject& ground = world.createObject("Ground");
        // The box is 1 thick and centred at -0.5, which puts its top face at y = 0. Vehicles spawn
        // 0.2 above that.
        ground.transform().setPosition({0, -0.5f, 0});
        ground.addComponent<sky::Collider>().size = {600, 1, 600};

        controller = &world.createObject("Controller").addComponent<GameplayController>();
        controller->topBar = &world.createObject("gp_1");
        controller->levelCompleteDialog = &world.createObject("LevelComplete");
        controller->levelCompleteDialog->setActive(false);
        spotPlace = &world.createObject("ParkingPos1");
        // Configurations are indexed by the level number itself, so 13 entries cover levels 1 to
        // 12 and leave slot 0 spare.
        controller->levelConfigs.resize(13);
        controller->levelConfigs[4].spotPosition1 = spotPlace;

        sky::SceneObject& ui = world.createObject("ParkingUI");
        auto& display = ui.addComponent<ParkingPanel>();
        sky::SceneObject& holder = world.createObject("FillHolder", &ui);
        fill = &world.createObject("Fill", &holder).addComponent<sky::ui::Image>();
        fill->fillAmount = 0;
        notice = &world.createObject("Notice", &ui).addComponent<sky::ui::Text>();
        display.fillImage = fill;
        display.notificationText = notice;
        world.frame(kFrame);
    }
    sky::SceneObject& spawn(const char* templ, glm::vec3 at, float yawDegrees) {
        sky::SceneObject* v = sky::instantiate(world, {templ}, at,
                                               sky::eulerDegreesToQuat({0, yawDegrees, 0}));
        EXPECT_NE(v, nullptr);
        controller->playerVehicle = v;
        controller->player = v;
        return *v;
    }
    // Steps the world until done() holds or the given time is used up; the result tells which. The
    // seconds count unscaled frame time, so 90 means about 4500 frames at 1/50 s. done() is asked
    // after the frame and sees what that frame changed.
    bool runUntil(double seconds, const std::function<bool()>& done) {
        for (double t = 0; t < seconds; t += kFrame) {
            std::vector<sky::InputEvent> events;
            platform->pollEvents(events);
            // Events go to the input and the interface before the world steps, so components act
            // on them in the same frame.
            input.update(events, static_cast<float>(kFrame));
            if (ui) ui->handleEvents(world, events);
            world.frame(kFrame);
            if (done()) return true;
        }
        return false;
    }

    // Declaration order matters: members are destroyed in reverse, so the library, store, platform
    // and input outlive the world that was given plain pointers to them. The physics system refers
    // to the world and goes before it.
    std::unique_ptr<sky::data::AssetLibrary> library;
    std::unique_ptr<sky::SettingsStore> store;
    std::unique_ptr<sky::Platform> platform;
    // Not owned, and null in the driving tests; the fare test points it at its own interface so
    // that taps are delivered.
    sky::ui::UiSystem* ui = nullptr;
    sky::input::InputState input{sky::game::gameBindings()};
    sky::World world;
    sky::PhysicsSystem physics{world};
    GameplayController* controller = nullptr;
    sky::SceneObject* spotPlace = nullptr;
    sky::ui::Image* fill = nullptr;
    sky::ui::Text* notice = nullptr;
};

TEST_F(DrivingBotTest, DrivesTheCarIntoTheSpotAndCompletesTheLevel) {
    // The spot lies 12 to the right, 40 ahead and turned by 30 degrees, so driving straight on
    // cannot reach it.
    spotPlace->transform().setPosition({12, 0, 40});
    spotPlace->transform().setLocalEulerDegrees({0, 30, 0});
    spawn("car", {0, 0.2f, 0}, 0);
    auto& bot = world.createObject("Bot").addComponent<DrivingBot>();
    bool done = runUntil(90, [&] { return controller->levelEnded; });
    // On a timeout the bot's phase and the fill amount show how far the parking got.
    EXPECT_TRUE(done) << "bot phase " << static_cast<int>(bot.phase()) << ", fill "
                      << fill->fillAmount;
}

TEST_F(DrivingBotTest, BacksTheCamperIntoTheSpotBackEndFirst) {
    spotPlace->transform().setPosition({0, 0, 45});
    spawn("car_trailer", {0, 0.2f, 0}, 0);
    auto& bot = world.createObject("Bot").addComponent<DrivingBot>();
    bot.reverse = true;
    // This stage ends with the next instruction and not with the end of the level, which is why
    // levelEnded must still be false afterwards. The notice is compared letter for letter,
    // spelling included.
    bool done = runUntil(120, [&] { return notice->text == "Now take camper trailor to the Forest"; });
    EXPECT_TRUE(done) << "bot phase " << static_cast<int>(bot.phase()) << ", fill "
                      << fill->fillAmount << ", notice '" << notice->text << "'";
    EXPECT_FALSE(controller->levelEnded);
}

}  // namespace

namespace {

TEST_F(DrivingBotTest, AnswersTheFareDialogByTappingTheCoinsThatAddUp) {
    sky::ui::UiSystem interface(world);
    world.provide(&interface);
    ui = &interface;
    auto& wallet = world.createObject("Wallet").addComponent<CoinWallet>();
    // Rewards are indexed by level minus one: level 4 takes entry 3, so the fare and the expected
    // earnings are 200.
    wallet.levelRewards = {100, 125, 150, 200, 250, 300, 350, 400, 450, 500, 550, 600};
    sky::SceneObject* fare = sky::instantiate(world, {"fare_dialog"}, {0, 0, 0}, {1, 0, 0, 0});
    ASSERT_NE(fare, nullptr);
    world.createObject("Bot").addComponent<DrivingBot>().waitSeconds = 0.3f;
    // Showing the dialog changes the time scale at once, without a frame in between, as the next
    // check requires.
    fare->component<FareDialogSwitch>()->setFareDialogShown(true);
    EXPECT_DOUBLE_EQ(world.timeScale(), FareDialog::kOpenTimeScale);
    // Five seconds of frames move the game clock by a tiny fraction of a second while the dialog
    // is open, so the bot's 0.3 s wait has to run on unscaled time to finish here.
    bool done = runUntil(5, [&] { return controller->levelEnded; });
    EXPECT_TRUE(done);
    EXPECT_EQ(store->getInt("EarnedCoins", 0), 200);
    EXPECT_FALSE(fare->child(0).activeSelf());
    EXPECT_DOUBLE_EQ(world.timeScale(), 1.0);
}

}  // namespace

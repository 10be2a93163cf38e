// The driven levels as shipped, played by the bots through the player's inputs: the parking
// bar shows at every stop, the marker over a bay is gone by the time the vehicle stands in it,
// and the vehicle camera looks back while the camper reverses into its bay.
// SKY_GROUND_SHOTS=DIR also draws the game and writes screenshots of these moments there.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "app/packages/vehicle/vehicle_camera.h"
#include "app/runtime/harness.h"
#include "app/runtime/runtime.h"
#include "gameplay/gameplay_controller.h"
#include "ground/parking_panel.h"
#include "ground/spot_marker_fade.h"
#include "tests/e2e/skyport_game.h"

using sky::test::skyportGame;

namespace sky::test {
namespace {

const char* shotsDir() {
    const char* dir = std::getenv("SKY_GROUND_SHOTS");
    return dir && *dir ? dir : nullptr;
}

HarnessOptions options() {
    HarnessOptions o;
    o.seed = 7;
    o.drawing = shotsDir() != nullptr;
    return o;
}

// Takes each named screenshot once, when SKY_GROUND_SHOTS is set.
struct Shots {
    Harness& h;
    std::set<std::string> taken;
    void take(const std::string& name) {
        const char* dir = shotsDir();
        if (!dir || !taken.insert(name).second) return;
        std::filesystem::create_directories(dir);
        h.screenshot(std::filesystem::path(dir) / (name + ".png"));
        std::printf("%s.png at frame %lld\n", name.c_str(),
                    static_cast<long long>(h.world().time().frameCount));
    }
};

/// The marker shown over the current bay; nullptr when none is.
const SpotMarkerFade* shownMarker(World& w) {
    for (const SpotMarkerFade* m : w.findComponents<SpotMarkerFade>())
        if (m->object().activeInHierarchy()) return m;
    return nullptr;
}

bool playLevel(Harness& h, int level, const std::function<void()>& eachFrame) {
    BotRequest request;
    request.levels = {level};
    if (!h.boot(0)) return false;
    skyportGame().startBots(h.runtime(), request);
    return h.runUntil([&] {
        eachFrame();
        return h.world().quitRequested();
    }, 400.0) && h.runtime().exitCode() == 0;
}

TEST(ShippedParking, EveryBusStopShowsItsBarAndNoMarkerOverTheBus) {
    Harness h(skyportGame(), options());
    Shots shots{h, {}};
    std::set<int> barSeenAt, markerOverVehicleAt;
    bool hinted = false;
    const bool completed = playLevel(h, 3, [&] {
        GameplayController* gsh = GameplayController::instance.get();
        ParkingPanel* panel = ParkingPanel::instance.get();
        ui::Image* fill = panel ? panel->fillImage.get() : nullptr;
        ui::Text* notice = panel ? panel->notificationText.get() : nullptr;
        const SceneObject* bus = gsh ? gsh->playerVehicle.get() : nullptr;
        if (!bus || !fill || !fill->enabled()) return;  // not in a bay
        // Stop A or B: the nearer of the level's two bay places.
        const LevelConfig& record = gsh->levelConfig();
        const SceneObject* a = record.spotPosition1.get();
        const SceneObject* b = record.spotPosition2.get();
        if (!a || !b) return;
        const glm::vec3 p = bus->transform().position();
        const int stop = glm::length(p - a->transform().position()) <
                                 glm::length(p - b->transform().position()) ? 1 : 2;
        if (notice && (notice->text == "MOVE FORWARD" || notice->text == "BACK UP" ||
                       notice->text == "STRAIGHTEN UP")) {
            hinted = true;
            shots.take("level3_hint_stop_" + std::to_string(stop));
        }
        if (fill->fillAmount <= 0.f) return;
        if (fill->object().activeInHierarchy()) barSeenAt.insert(stop);
        if (const SpotMarkerFade* m = shownMarker(h.world()); m && m->opacity() > 0.f)
            markerOverVehicleAt.insert(stop);
        if (fill->fillAmount > 0.5f) shots.take("level3_stop_" + std::to_string(stop));
    });
    EXPECT_TRUE(completed);
    EXPECT_EQ(barSeenAt, (std::set<int>{1, 2})) << "the fill bar shows at stop A and at stop B";
    EXPECT_TRUE(markerOverVehicleAt.empty()) << "a marker still showed while the bus filled its bar";
    EXPECT_TRUE(hinted) << "driving into a bay, the bar says what to do until both ends are in";
}

TEST(ShippedParking, TheCameraLooksBackWhileTheCamperReverses) {
    Harness h(skyportGame(), options());
    Shots shots{h, {}};
    bool lookedBack = false;
    float closest = 1e9f;  // m across the ground from the car, while the camera follows
    const bool completed = playLevel(h, 8, [&] {
        const VehicleCamera* cam = h.world().findComponent<VehicleCamera>();
        GameplayController* gsh = GameplayController::instance.get();
        const SceneObject* v = gsh ? gsh->playerVehicle.get() : nullptr;
        if (!cam || !v || !cam->usable) return;
        glm::vec3 across = cam->transform().position() - v->transform().position();
        across.y = 0;
        closest = std::min(closest, glm::length(across));
        if (!cam->reversing()) return;
        // Looking back: the camera stands ahead of the car's nose, facing the way it backs.
        const glm::vec3 toCamera = cam->transform().position() - v->transform().position();
        if (glm::dot(toCamera, v->transform().forward()) > 0.f &&
            glm::dot(cam->transform().forward(), v->transform().forward()) < 0.f) {
            lookedBack = true;
            shots.take("level8_reversing");
        }
    });
    EXPECT_TRUE(completed);
    EXPECT_TRUE(lookedBack);
    // Turning round, the camera swings about the car at its distance, never over its roof.
    EXPECT_GT(closest, 6.f);
}

}  // namespace
}  // namespace sky::test

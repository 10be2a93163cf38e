// A gameplay scene built in C++: the controller with its dialogs, button groups, level
// objects with start points, cameras, minimap, parking display and respawn point, plus the
// wallet and sound manager that the main menu would have left behind. Templates for the
// aeroplanes and vehicles are written to a temporary asset folder. Scene 2 is this scene;
// scene 1 is a one-object stand-in for the main menu.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/engine/engine.h"
#include "app/input/input.h"
#include "app/scenedata/scenedata.h"
#include "app/store/store.h"
#include "app/ui/ui.h"
#include "gameplay/gameplay_controller.h"
#include "ground/parking_panel.h"
#include "core/game_services.h"
#include "core/coin_wallet.h"
#include "core/sound_manager.h"
#include "tests/gameplay/fakes.h"

class GameplayFixture : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60;

    void SetUp() override;
    void TearDown() override;

    /// Stores the selection the menu would write, loads scene 2 and runs its first frame.
    void startLevel(int level, int plane = 0);
    /// Loads scene 2 with whatever the store holds and runs its first frame.
    void loadGameplay();
    /// Runs frames of kFrame real seconds for about `seconds` of real time.
    void run(double seconds);
    void frames(int n);

    GameplayController& gsh() { return *GameplayController::instance; }
    FakeFlightModel* flight() {
        auto* p = gsh().player.get();
        return p ? p->component<FakeFlightModel>() : nullptr;
    }
    sky::SceneObject& obj(const std::string& path) {
        if (auto* o = world.findByPath(path))
            return *o;
        ADD_FAILURE() << "no object at " << path;
        return world.createObject("missing " + path);  // keeps the test running
    }
    bool active(const std::string& path) { return obj(path).activeSelf(); }
    std::string text(const std::string& path) {
        auto* t = obj(path).component<sky::ui::Text>();
        return t ? t->text : "(no text)";
    }
    int storedInt(const char* key, int def = -999) { return store->getInt(key, def); }
    int count(const std::string& service) { return calls[service]; }

    std::filesystem::path assets;
    std::unique_ptr<sky::SettingsStore> store;
    std::unique_ptr<sky::data::AssetLibrary> library;
    std::unique_ptr<sky::input::InputState> input;
    /// The services the controller calls, each recording its calls (declared before the world
    /// so it outlives the scene's last hooks).
    sky::GameServices services;
    sky::World world;
    /// Records each service call by slot name ("showInterstitial", "logDesignEvent:...").
    std::map<std::string, int> calls;
    std::vector<std::string> designEvents;

    /// The records the next gameplay load uses; index = level number, all aeroplane levels.
    std::vector<LevelConfig> configs;
    bool testMode = false;
    int testLevel = 1;
    std::vector<int> rewards{100, 125, 150, 200, 250, 300, 350, 400, 450, 500, 550, 600};

private:
    void writeTemplates();
    bool buildScene(int index);
    void buildGameplay();
    void buildMenuLeftovers();
};

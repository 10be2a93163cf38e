// A bare gameplay controller (no level record) with its objective and level-fail dialogs,
// enough for the cutscene and the roadside characters to call into.
#pragma once

#include <memory>

#include <gtest/gtest.h>

#include "app/engine/engine.h"
#include "app/store/store.h"
#include "gameplay/gameplay_controller.h"

class ControllerOnlyFixture : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60;

    void SetUp() override {
        sky::log::setQuiet(true);
        store = sky::SettingsStore::openInMemory();
        world.provide(store.get());
        sky::SceneObject& ctl = world.createObject("Controller");
        controller = &ctl.addComponent<GameplayController>();
        objective = &world.createObject("Objective");
        objective->setActive(false);
        controller->objectiveDialog = objective;
        levelFail = &world.createObject("LevelFail");
        levelFail->setActive(false);
        controller->levelFailDialog = levelFail;
        // The controller opens the objective dialog itself after its loading screen; let that
        // pass and close the dialog so each test sees only its own openings.
        run(0.5);
        objective->setActive(false);
    }
    void run(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += kFrame) world.frame(kFrame);
    }

    std::unique_ptr<sky::SettingsStore> store;
    sky::World world;
    GameplayController* controller = nullptr;
    sky::SceneObject* objective = nullptr;
    sky::SceneObject* levelFail = nullptr;
};

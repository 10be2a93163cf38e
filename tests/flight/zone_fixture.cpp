/*
 * Builds the world the zone tests run in and moves objects through it. The constructor writes the
 * chosen level into the store, sets up the controller on a detached object and only then attaches
 * it, so dialogs and configs are in place when the level starts. Every helper that lets time pass
 * goes through steps().
 */
#include "tests/flight/zone_fixture.h"

#include "core/stored_keys.h"

namespace sky::test {

ZoneWorld::ZoneWorld(ZoneLevel lv) : store(SettingsStore::openInMemory()) {
    log::setQuiet(true);
    world.random().seed(11);
    // The world gets a plain pointer. The store is declared before the world, so it is destroyed
    // after it.
    world.provide(store.get());
    keys::write(*store, keys::kSelectedLevel, lv.number);
    keys::write(*store, keys::kTutorialState, lv.tutorialState);
    completeDialog = &object("level_complete");
    completeDialog->setActive(false);
    failDialog = &object("level_fail");
    failDialog->setActive(false);

    SceneObject& holder = world.createDetached("Gameplay");
    level = &holder.addComponent<GameplayController>();
    level->levelCompleteDialog = completeDialog;
    level->levelFailDialog = failDialog;
    // One extra record makes every index from 0 to kLevelCount valid, and all of them get the same
    // vehicle kind.
    level->levelConfigs.resize(GameplayController::kLevelCount + 1);
    for (auto& record : level->levelConfigs) {
        record.flightLevel = lv.airplane;
        record.groundVehicleLevel = !lv.airplane;
    }
    world.attach(holder);
    steps(1);  // the controller starts its level
}

ZoneWorld::~ZoneWorld() { log::setQuiet(false); }

void ZoneWorld::steps(int n) {
    for (int i = 0; i < n; ++i) world.frame(Time::kFixedStep);
}

// Adding 0.5 rounds to the nearest step; a quotient of 49.999 would otherwise be cut to 49.
void ZoneWorld::seconds(double s) { steps(static_cast<int>(s / Time::kFixedStep + 0.5)); }

SceneObject& ZoneWorld::object(const std::string& name, glm::vec3 pos, const std::string& tag,
                               SceneObject* parent) {
    SceneObject& o = world.createObject(name, parent);
    o.transform().setPosition(pos);
    o.setTag(tag);
    return o;
}

Collider& ZoneWorld::trigger(SceneObject& o, glm::vec3 size) {
    auto& c = o.addComponent<Collider>();
    c.size = size;
    c.isTrigger = true;
    return c;
}

SceneObject& ZoneWorld::mover(const std::string& name, glm::vec3 pos, const std::string& tag) {
    SceneObject& o = object(name, pos, tag);
    auto& body = o.addComponent<Rigidbody>();
    // Kinematic and without gravity, so the body stays where a test puts it.
    body.isKinematic = true;
    body.useGravity = false;
    o.addComponent<Collider>().size = {2, 2, 2};
    return o;
}

void ZoneWorld::moveTo(SceneObject& o, glm::vec3 pos) {
    if (auto* body = o.component<Rigidbody>()) {
        body->teleport(pos, o.transform().rotation());
    } else {
        o.transform().setPosition(pos);
    }
    steps(1);
}

}  // namespace sky::test

/*
 * Builds the scenes the flight tests fly through, inside one World that moves on only when a test
 * steps it. The constructor provides the services, hides both result dialogs and starts a gameplay
 * controller; the helpers then add ground, rings, zones and aeroplanes. Rings and zones are
 * assembled detached and attached once complete, while the aeroplane helpers also register what
 * they build as the controller's player.
 */
#include "flight_world.h"

#include "app/render/components.h"
#include "core/stored_keys.h"

namespace sky::test {

FlightWorld::FlightWorld(int levelNumber)
    : store(SettingsStore::openInMemory()), assets(SKY_TEST_ASSET_DIR) {
    log::setQuiet(true);
    // A fixed seed makes the random draws the same on every run.
    world.random().seed(7);
    world.provide(store.get());
    world.provide(&input);
    world.provide(&assets);
    // Stored before the controller exists, so the level number is in place when its first frame
    // runs.
    keys::write(*store, keys::kSelectedLevel, levelNumber);
    completeDialog = &object("level_complete", {0, 0, 0});
    // completed() and failed() read these active flags, so a dialog left showing would report an
    // ended level from the start.
    completeDialog->setActive(false);
    failDialog = &object("level_fail", {0, 0, 0});
    failDialog->setActive(false);
    SceneObject& holder = world.createDetached("Gameplay");
    level = &holder.addComponent<GameplayController>();
    level->levelCompleteDialog = completeDialog;
    level->levelFailDialog = failDialog;
    world.attach(holder);
    steps(1);  // the controller starts its level
}

FlightWorld::~FlightWorld() { log::setQuiet(false); }

void FlightWorld::steps(int n) {
    for (int i = 0; i < n; ++i) world.frame(Time::kFixedStep);
}

// Adding a half rounds to the nearest step, so a quotient that falls just short of a whole number
// does not lose a frame.
void FlightWorld::seconds(double s) { steps(static_cast<int>(s / Time::kFixedStep + 0.5)); }

SceneObject& FlightWorld::object(const std::string& name, glm::vec3 pos, SceneObject* parent) {
    SceneObject& o = world.createObject(name, parent);
    o.transform().setPosition(pos);
    return o;
}

Collider& FlightWorld::box(SceneObject& o, glm::vec3 size, bool trigger) {
    auto& c = o.addComponent<Collider>();
    c.size = size;
    c.isTrigger = trigger;
    return c;
}

SceneObject& FlightWorld::ground(glm::vec2 size, const std::string& tag) {
    // A box 10 high centred at -5 spans y from -10 to 0.
    SceneObject& g = object("Ground", {0, -5, 0});
    g.setTag(tag);
    box(g, {size.x, 10, size.y});
    return g;
}

SceneObject& FlightWorld::ring(const std::string& name, glm::vec3 pos, bool active, float size) {
    SceneObject& r = world.createDetached(name);
    r.transform().setPosition(pos);
    r.setTag("Ring");
    r.setActive(active);
    auto& c = r.addComponent<Collider>();
    c.size = {size, size, 4};
    c.isTrigger = true;
    r.addComponent<Ring>();
    world.attach(r);
    return r;
}

SceneObject& FlightWorld::zone(const std::string& name, glm::vec3 pos, glm::vec3 size, bool active) {
    SceneObject& z = world.createDetached(name);
    z.transform().setPosition(pos);
    z.setTag("LevelComplete_Call");
    z.setActive(active);
    auto& c = z.addComponent<Collider>();
    c.size = size;
    c.isTrigger = true;
    z.addComponent<MeshRenderer>();
    SceneObject& cam = world.createDetached("Zone Camera");
    cam.setActive(false);
    SceneObject& marker = world.createDetached("Marker");
    marker.addComponent<MeshRenderer>();
    world.attach(z);
    // The order of attaching sets the child index: the camera must come first to be child 0.
    world.attach(cam, &z);
    world.attach(marker, &z);
    return z;
}

SceneObject& FlightWorld::bareAeroplane(glm::vec3 pos, bool gravity, bool kinematic) {
    SceneObject& p = object("Aeroplane", pos);
    p.setTag("Player");
    auto& rb = p.addComponent<Rigidbody>();
    rb.useGravity = gravity;
    rb.isKinematic = kinematic;
    // Without angular drag, a spin given to the body is not damped away.
    rb.angularDrag = 0;
    SceneObject& hull = object("Hull", pos, &p);
    hull.setTag("Body");
    box(hull, {2, 2, 8});
    level->player = &p;
    return p;
}

SceneObject& FlightWorld::templateAeroplane(const std::string& name, glm::vec3 pos, glm::quat rot) {
    SceneObject* p = sky::instantiate(world, data::TemplateRef{name}, pos, rot);
    // Stops here with the template's name instead of letting a null player fail later in the test.
    if (!p) throw std::runtime_error("no template " + name);
    level->player = p;
    return *p;
}

}  // namespace sky::test

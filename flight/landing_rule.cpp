/*
 * Watches the trigger contacts of its object and ends the level through one of two sequences,
 * chosen by requiresLanding. Both handlers share completionStarted and set it before starting a
 * sequence, so later contacts are ignored; nothing here clears it. Each sequence hides the
 * buttons, points the zone's camera at the aeroplane, waits, and only then requests completion.
 */
#include "flight/landing_rule.h"

#include "app/render/components.h"
#include "app/scenedata/registry.h"
#include "flight/level_link.h"

namespace flight = sky::flight;

namespace {

void disableRenderer(sky::SceneObject& obj) {
    if (auto* r = obj.component<sky::MeshRenderer>()) r->setEnabled(false);
}

// Without a known player the camera watches the object that carries this rule.
sky::SceneObject* playerOr(sky::SceneObject& fallback) {
    sky::SceneObject* p = flight::player();
    return p ? p : &fallback;
}

}  // namespace

void LandingRule::onTriggerEnter(sky::Collider& other) {
    sky::SceneObject& zone = other.object();
    if (!zone.compareTag("LevelComplete_Call") || completionStarted || requiresLanding) return;
    completionStarted = true;
    startSequence(flyThrough(&zone));
}

void LandingRule::onTriggerStay(sky::Collider& other) {
    sky::SceneObject& zone = other.object();
    if (!zone.compareTag("LevelComplete_Call") || completionStarted || !requiresLanding) return;
    auto* body = object().component<sky::Rigidbody>();
    if (!body) return;
    glm::vec3 v = body->velocity();
    // Both sides are squared, which spares a square root: level 5 needs a speed below 10, level 6
    // one below about 7.07. Tested on each stay, because the aeroplane may enter fast and slow
    // down inside.
    if (glm::dot(v, v) < landingSpeedLimitSquared(flight::levelNumber())) {
        completionStarted = true;
        startSequence(landing(&zone));
    }
}

sky::Sequence LandingRule::flyThrough(sky::Ref<sky::SceneObject> zoneRef) {
    sky::SceneObject& zone = *zoneRef;
    flight::hideGameplayButtons();
    // A zone with "Ring" in its name has its own renderer switched off; for others it is the one
    // on child 1. Child 0 is the camera in both cases.
    if (zone.name().find("Ring") != std::string::npos) {
        disableRenderer(zone);
    } else {
        disableRenderer(zone.child(1));
    }
    sky::SceneObject* plane = playerOr(object());
    sky::SceneObject& camera = zone.child(0);
    flight::setLookAtTarget(camera, plane);
    camera.setActive(true);
    int shift = world().random().range(30, 70);
    camera.transform().setPosition(plane->transform().position() + glm::vec3(float(shift), 0, 0));
    zone.child(1).setActive(false);
    co_await sky::waitSeconds(5);
    flight::requestLevelComplete();
}

sky::Sequence LandingRule::landing(sky::Ref<sky::SceneObject> zoneRef) {
    sky::SceneObject& zone = *zoneRef;
    flight::hideGameplayButtons();
    disableRenderer(zone);
    sky::SceneObject& camera = zone.child(0);
    flight::setLookAtTarget(camera, playerOr(object()));
    camera.setActive(true);
    co_await sky::waitSeconds(7);
    flight::requestLevelComplete();
}

SKY_REGISTER_COMPONENT(LandingRule,
                       [](sky::data::TypeBuilder<LandingRule>& t) {
                           t.field("completionStarted", &LandingRule::completionStarted);
                           t.field("requiresLanding", &LandingRule::requiresLanding);
                       });

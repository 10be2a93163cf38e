#include "ambience/bezier_flight.h"

#include <cmath>
#include <string>

#include <glm/gtc/constants.hpp>

#include "app/scenedata/registry.h"
#include "app/tween/tween.h"

void BezierFlight::onStart() { moveObject(); }

void BezierFlight::moveObject() {
    const std::string who = "BezierAnimationCustom on '" + object().name() + "': ";
    if (pathPoints.size() != 4) {
        sky::log::error(who + "pathpoints needs 4 objects, it has " +
                        std::to_string(pathPoints.size()) + "; the object stays put");
        return;
    }
    glm::vec3 p[4];
    for (std::size_t i = 0; i < 4; ++i) {
        if (!pathPoints[i]) {
            sky::log::error(who + "pathpoints/" + std::to_string(i) +
                            " is empty; the object stays put");
            return;
        }
        p[i] = pathPoints[i]->transform().position();
    }
    auto* tweens = world().service<sky::tween::TweenSystem>();
    if (!tweens) {
        sky::log::error(who + "no tween system; the object stays put");
        return;
    }
    // The markers are listed end-first for the control points: 2 leaves the start, 1 arrives
    // at the end.
    sky::tween::BezierPath path;
    path.start = p[0];
    path.segments.push_back({p[2], p[1], p[3]});

    sky::Ref<BezierFlight> self(this);
    sky::tween::TweenDef def;
    def.duration = flightSeconds;
    def.target = object().id().key();
    def.alive = [self] { return static_cast<bool>(self); };
    def.onComplete = [self] {
        if (self) self->destroyObject();
    };
    tweens->tweenPath(
        path,
        [self](glm::vec3 position, glm::vec3 direction) {
            if (!self) return;
            self->transform().setPosition(position);
            self->faceAlong(direction);
        },
        def);
}

// Turns about the z axis only, so the object's x axis points along the path as seen on the
// x-y plane; a direction straight along z keeps the last heading.
void BezierFlight::faceAlong(const glm::vec3& direction) {
    if (std::abs(direction.x) < 1e-6f && std::abs(direction.y) < 1e-6f) return;
    glm::vec3 euler = transform().localEulerDegrees();
    euler.z = glm::degrees(std::atan2(direction.y, direction.x));
    transform().setLocalEulerDegrees(euler);
}

void BezierFlight::destroyObject() { world().destroy(object(), kRemoveAfter); }

SKY_REGISTER_COMPONENT(BezierFlight, [](sky::data::TypeBuilder<BezierFlight>& t) {
    t.field("pathPoints", &BezierFlight::pathPoints);
    t.field("flightSeconds", &BezierFlight::flightSeconds);
});

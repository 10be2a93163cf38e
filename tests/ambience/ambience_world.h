// A bare world for the ambience tests: the engine, a tween system driven in the tween phase
// of every frame, and helpers to step whole physics steps of game time.
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "app/engine/engine.h"
#include "app/tween/tween.h"

namespace sky::test {

class AmbienceWorld : public EngineSystem {
public:
    AmbienceWorld() {
        log::setQuiet(true);
        world.provide(&tweens);
        world.addSystem(this);
    }
    ~AmbienceWorld() override {
        world.removeSystem(this);
        log::setQuiet(false);
    }
    void advanceTweens(World& w) override {
        tweens.update(static_cast<float>(w.time().deltaTime),
                      static_cast<float>(w.time().unscaledDeltaTime));
    }

    /// One frame of one physics step.
    void step() { world.frame(Time::kFixedStep); }
    void steps(int n) {
        for (int i = 0; i < n; ++i) step();
    }
    /// Steps until game time reaches `t` (to the nearest step).
    void until(double t) {
        while (world.time().time + Time::kFixedStep / 2 < t) step();
    }
    SceneObject& object(const std::string& name, glm::vec3 pos = {0, 0, 0},
                        SceneObject* parent = nullptr) {
        SceneObject& o = world.createObject(name, parent);
        o.transform().setPosition(pos);
        return o;
    }

    tween::TweenSystem tweens;
    World world;
};

/// An angle in degrees brought into (-180, 180].
inline float signedDegrees(float d) {
    while (d > 180.f) d -= 360.f;
    while (d <= -180.f) d += 360.f;
    return d;
}

}  // namespace sky::test

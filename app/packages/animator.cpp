/*
 * Blends objects between two poses according to named parameters. Every update asks holds()
 * whether a motion is on, moves its phase and writes the resulting local pose to its target.
 * phase_ matches motions by index, so reordering motions while running would swap their phases.
 * Motions apply in list order: if two write the same channel of one target, the later one wins.
 */
#include "app/packages/animator.h"

#include <cmath>

namespace sky {

void AnimatorMotion::describe(data::RecordBuilder<AnimatorMotion>& b) {
    b.field("parameter", &AnimatorMotion::parameter);
    b.field("value", &AnimatorMotion::value);
    b.field("target", &AnimatorMotion::target);
    b.field("offPosition", &AnimatorMotion::offPosition);
    b.field("onPosition", &AnimatorMotion::onPosition);
    b.field("offRotation", &AnimatorMotion::offRotation);
    b.field("onRotation", &AnimatorMotion::onRotation);
    b.field("offScale", &AnimatorMotion::offScale);
    b.field("onScale", &AnimatorMotion::onScale);
    b.field("speed", &AnimatorMotion::speed);
    b.field("loop", &AnimatorMotion::loop);
    b.field("usePosition", &AnimatorMotion::usePosition);
    b.field("useRotation", &AnimatorMotion::useRotation);
    b.field("useScale", &AnimatorMotion::useScale);
}

bool Animator::getBool(const std::string& name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}

int Animator::getInteger(const std::string& name) const {
    auto it = ints_.find(name);
    return it == ints_.end() ? 0 : it->second;
}

bool Animator::holds(const AnimatorMotion& m) const {
    if (m.parameter.empty()) return true;  // a motion without a parameter always plays
    // An integer set under this name hides a bool of the same name; a name never set counts as
    // false.
    if (auto it = ints_.find(m.parameter); it != ints_.end()) return it->second == m.value;
    return getBool(m.parameter);
}

// Each motion keeps a phase in [0, 1] between its off and on poses and moves it towards the
// pose its parameter asks for; a looping motion instead swings back and forth while on.
void Animator::onUpdate() {
    // New entries start at 0, the off pose, so a motion that is already on eases in rather than
    // jumping.
    phase_.resize(motions.size(), 0.f);
    float dt = static_cast<float>(world().time().deltaTime);
    double t = world().time().time;
    for (std::size_t i = 0; i < motions.size(); ++i) {
        const AnimatorMotion& m = motions[i];
        SceneObject* target = m.target ? m.target.get() : &object();
        bool on = holds(m);
        float k;
        if (m.loop) {
            // For a loop the phase is the strength of the swing, fading fully in or out in a
            // quarter of a second whatever the speed.
            phase_[i] = on ? std::min(1.f, phase_[i] + dt * 4.f) : std::max(0.f, phase_[i] - dt * 4.f);
            // The sine is shifted to 0..2 and halved, so k stays between 0 and the phase; speed 2
            // gives two swings per second.
            k = phase_[i] * 0.5f * (1.f + static_cast<float>(std::sin(t * m.speed * 6.2831853)));
        } else {
            float goal = on ? 1.f : 0.f;
            float step = dt * m.speed;
            // The clamp prevents overshoot: with a step of 0.2, a phase of 0.9 moves only 0.1 and
            // lands on 1.
            phase_[i] += std::clamp(goal - phase_[i], -step, step);
            k = phase_[i];
        }
        Transform& tr = target->transform();
        if (m.usePosition) tr.setLocalPosition(glm::mix(m.offPosition, m.onPosition, k));
        if (m.useRotation) {
            tr.setLocalRotation(glm::slerp(eulerDegreesToQuat(m.offRotation), eulerDegreesToQuat(m.onRotation), k));
        }
        if (m.useScale) tr.setLocalScale(glm::mix(m.offScale, m.onScale, k));
    }
}

SKY_REGISTER_COMPONENT(Animator, [](data::TypeBuilder<Animator>& t) { t.field("motions", &Animator::motions); });

void registerAnimationComponents(data::Registry& registry) {
    registry.add<Animator>();
}

}  // namespace sky

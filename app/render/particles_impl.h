// Internal state of the particle system, shared with the GL drawing code.
#pragma once

#include <cstdint>
#include <vector>

#include "app/render/handles.h"
#include "app/render/particles.h"

namespace sky::gfx {

// Holds the simulation's state: reusable emitter slots that own their particles, with one budget
// scale and one random stream shared by them all.
struct EmitterState {
    EmitterDesc desc;
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    float rate = 0.0f;
    float accumulator = 0.0f;
    bool emitting = true;
    bool alive = false;
    // Starts at 1 because find rejects generation 0.
    std::uint32_t generation = 1;
    std::vector<Particle> particles;
};

struct ParticleSystem::Impl {
    std::vector<EmitterState> emitters;
    float budgetScale = 1.0f;
    // Must not be 0, a state xorshift never leaves.
    std::uint32_t rng = 0x9E3779B9u;

    float random01();
    EmitterState* find(EmitterHandle h);
    const EmitterState* find(EmitterHandle h) const;
    int budget(const EmitterState& e) const;
    void spawn(EmitterState& e, int count, const glm::vec3& origin);
};

}  // namespace sky::gfx

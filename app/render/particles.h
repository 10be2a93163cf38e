// CPU particles: emitter descriptions, presets and the simulation the renderer draws.
#pragma once

#include <cstddef>
#include <memory>

#include <glm/glm.hpp>

#include "app/render/handles.h"

namespace sky::gfx {

enum class ParticlePreset : std::uint8_t { Explosion, SmokeTrail, Rain, SpeedStreaks };

struct EmitterDesc {
    float rate = 20.0f;                   ///< particles per second while emitting
    int burst = 0;                        ///< particles released at creation
    int maxParticles = 200;               ///< at quality 5; lower levels scale it down
    float lifeMin = 1.0f, lifeMax = 2.0f; ///< seconds
    glm::vec3 velocity{0.0f, 1.0f, 0.0f}; ///< base velocity in m/s
    float speedJitter = 0.5f;             ///< random speed added in any direction, m/s
    glm::vec3 spawnExtent{0.0f};          ///< half-size of the spawn box
    glm::vec3 gravity{0.0f};
    float drag = 0.0f;                    ///< 1/s
    float sizeStart = 0.5f, sizeEnd = 1.5f;
    glm::vec4 colourStart{1.0f};
    glm::vec4 colourEnd{1.0f, 1.0f, 1.0f, 0.0f};
    float additive = 0.0f;                ///< 0 alpha blended .. 1 glowing
    float stretch = 0.0f;                 ///< > 0: streaks along velocity, length factor
    bool followCamera = false;            ///< the spawn box moves with the camera (rain)
};
EmitterDesc emitterPreset(ParticlePreset preset);

struct Particle {
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    float age = 0.0f;
    float life = 1.0f;
};

/// CPU particle simulation; the renderer draws it as camera-facing billboards.
class ParticleSystem {
public:
    ParticleSystem();
    ~ParticleSystem();
    ParticleSystem(const ParticleSystem&) = delete;
    ParticleSystem& operator=(const ParticleSystem&) = delete;

    EmitterHandle createEmitter(const EmitterDesc& desc, const glm::vec3& position);
    EmitterHandle createEmitter(ParticlePreset preset, const glm::vec3& position);
    bool isValid(EmitterHandle h) const;
    void setPosition(EmitterHandle h, const glm::vec3& position);
    /// Emitter velocity, inherited by new particles (smoke left behind a moving aeroplane).
    void setVelocity(EmitterHandle h, const glm::vec3& velocity);
    void setRate(EmitterHandle h, float perSecond);
    void burst(EmitterHandle h, int count);
    /// Stops emitting; the emitter goes away by itself once its particles have died.
    void stop(EmitterHandle h);
    /// Removes the emitter and its particles at once.
    void destroy(EmitterHandle h);
    void clear();

    /// Scales every emitter's particle budget (0..1); set from the quality level.
    void setBudgetScale(float scale);
    float budgetScale() const;
    /// Advances the simulation by dt seconds; cameraPosition places camera-following emitters.
    void update(float dt, const glm::vec3& cameraPosition);

    std::size_t emitterCount() const;
    std::size_t liveParticles() const;
    std::size_t liveParticles(EmitterHandle h) const;

    struct Impl;
    const Impl& impl() const { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace sky::gfx

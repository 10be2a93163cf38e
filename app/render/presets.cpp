// Tuned looks: the weather presets, the quality table and the particle presets.
#include <algorithm>

#include "app/render/environment.h"
#include "app/render/particles.h"
#include "app/render/quality.h"

namespace sky::gfx {

Environment environmentPreset(EnvironmentPreset preset) {
    Environment e;
    switch (preset) {
        case EnvironmentPreset::Day: break;  // the defaults are the clear day
        case EnvironmentPreset::Thunder:
            e.light.direction = glm::normalize(glm::vec3(-0.2f, -1.0f, -0.3f));
            e.light.colour = {0.62f, 0.66f, 0.78f};
            e.light.intensity = 0.45f;
            // Storm light is dim and flat, but the ground keeps its colours: the ambient term
            // carries what the clouds take from the sun.
            e.light.ambientSky = {0.5f, 0.54f, 0.62f};
            e.light.ambientGround = {0.3f, 0.3f, 0.3f};
            e.light.ambientIntensity = 0.8f;
            e.sky.zenith = {0.13f, 0.14f, 0.18f};
            e.sky.horizon = {0.33f, 0.35f, 0.4f};
            e.sky.ground = {0.2f, 0.21f, 0.23f};
            e.sky.sunSize = 0.0f;
            e.sky.sunGlow = 0.0f;
            e.sky.cloudCover = 0.92f;
            e.sky.cloudHeight = 380.0f;
            e.sky.cloudWind = {22.0f, 9.0f};
            e.sky.cloudLit = {0.42f, 0.44f, 0.5f};
            e.sky.cloudShade = {0.14f, 0.15f, 0.18f};
            // Rain haze, not a wall: the runway, the city and the coast stay readable past a
            // kilometre (about a third hidden at 1 km, fully only at 3 km).
            e.fog = {FogMode::Linear, {0.34f, 0.36f, 0.4f}, 120.0f, 3000.0f, 0.0f};
            e.water.deep = {0.1f, 0.19f, 0.25f};
            e.water.shallow = {0.22f, 0.33f, 0.36f};
            e.water.waveHeight = 0.6f;
            e.water.waveSpeed = 2.4f;
            break;
        case EnvironmentPreset::ThickCloud:
            e.light.direction = glm::normalize(glm::vec3(-0.3f, -0.9f, -0.2f));
            e.light.colour = {0.85f, 0.87f, 0.9f};
            e.light.intensity = 0.6f;
            e.light.ambientSky = {0.62f, 0.65f, 0.7f};
            e.light.ambientGround = {0.33f, 0.33f, 0.32f};
            e.light.ambientIntensity = 0.75f;
            e.sky.zenith = {0.5f, 0.54f, 0.6f};
            e.sky.horizon = {0.74f, 0.76f, 0.79f};
            e.sky.sunSize = 0.0f;
            e.sky.sunGlow = 0.12f;
            e.sky.cloudCover = 0.8f;
            e.sky.cloudHeight = 450.0f;
            e.sky.cloudLit = {0.9f, 0.91f, 0.93f};
            e.sky.cloudShade = {0.55f, 0.57f, 0.62f};
            e.fog = {FogMode::Linear, {0.72f, 0.74f, 0.77f}, 100.0f, 2600.0f, 0.0f};
            e.water.deep = {0.12f, 0.25f, 0.3f};
            e.water.shallow = {0.3f, 0.45f, 0.46f};
            break;
    }
    return e;
}

QualitySettings qualityForLevel(int level) {
    QualitySettings q;
    q.level = std::clamp(level, 0, 5);
    static constexpr struct {
        int shadow;
        bool soft;
        float particles;
        int octaves;
        bool water;
        bool msaa;
    } kTable[6] = {
        {0, false, 0.25f, 0, false, false},    {0, false, 0.4f, 2, false, false},
        {1024, false, 0.6f, 2, true, false},   {1024, true, 0.75f, 3, true, false},
        {2048, true, 0.9f, 4, true, true},     {2048, true, 1.0f, 4, true, true},
    };
    const auto& row = kTable[q.level];
    q.shadowMapSize = row.shadow;
    q.softShadows = row.soft;
    q.particleScale = row.particles;
    q.cloudOctaves = row.octaves;
    q.waterDetail = row.water;
    q.msaa = row.msaa;
    // Without shadows there is nothing per pixel that per-vertex lighting would lose but
    // the facets of flat shading and sharper highlights.
    q.vertexLighting = row.shadow == 0;
    return q;
}

EmitterDesc emitterPreset(ParticlePreset preset) {
    EmitterDesc d;
    switch (preset) {
        case ParticlePreset::Explosion:
            d.rate = 0.0f;
            d.burst = 90;
            d.maxParticles = 120;
            d.lifeMin = 0.5f;
            d.lifeMax = 1.4f;
            d.velocity = {0.0f, 3.0f, 0.0f};
            d.speedJitter = 9.0f;
            d.spawnExtent = glm::vec3(0.6f);
            d.gravity = {0.0f, -2.0f, 0.0f};
            d.drag = 2.2f;
            d.sizeStart = 1.4f;
            d.sizeEnd = 4.5f;
            d.colourStart = {1.0f, 0.78f, 0.3f, 1.0f};
            d.colourEnd = {0.25f, 0.22f, 0.2f, 0.0f};
            d.additive = 0.7f;
            break;
        case ParticlePreset::SmokeTrail:
            d.rate = 70.0f;
            d.maxParticles = 240;
            d.lifeMin = 1.5f;
            d.lifeMax = 2.5f;
            d.velocity = {0.0f, 0.5f, 0.0f};
            d.speedJitter = 0.4f;
            d.drag = 0.6f;
            d.sizeStart = 0.4f;
            d.sizeEnd = 2.4f;
            d.colourStart = {0.92f, 0.92f, 0.94f, 0.45f};
            d.colourEnd = {0.85f, 0.86f, 0.9f, 0.0f};
            break;
        case ParticlePreset::Rain:
            d.rate = 900.0f;
            d.maxParticles = 1500;
            d.lifeMin = d.lifeMax = 0.9f;
            d.velocity = {1.5f, -24.0f, 0.5f};
            d.speedJitter = 0.8f;
            d.spawnExtent = {30.0f, 2.0f, 30.0f};
            // Thin drops: a couple of centimetres wide and about half a metre long, faint, so
            // the ones passing close to the camera read as streaks, not bars.
            d.sizeStart = d.sizeEnd = 0.018f;
            d.colourStart = d.colourEnd = {0.7f, 0.75f, 0.82f, 0.4f};
            d.stretch = 0.022f;
            d.followCamera = true;
            break;
        case ParticlePreset::SpeedStreaks:
            d.rate = 60.0f;
            d.maxParticles = 120;
            d.lifeMin = 0.25f;
            d.lifeMax = 0.45f;
            d.velocity = {0.0f, 0.0f, 40.0f};  // the game points it against the flight
            d.speedJitter = 0.0f;
            d.spawnExtent = {6.0f, 4.0f, 6.0f};
            d.sizeStart = d.sizeEnd = 0.04f;
            d.colourStart = {1.0f, 1.0f, 1.0f, 0.6f};
            d.colourEnd = {1.0f, 1.0f, 1.0f, 0.0f};
            d.additive = 1.0f;
            d.stretch = 0.06f;
            d.followCamera = true;
            break;
    }
    return d;
}

}  // namespace sky::gfx

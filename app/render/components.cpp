// Registration of the render components and the small pieces of logic they carry.
#include "app/render/components.h"

#include <cmath>

namespace sky {

void ModelPartDef::describe(data::RecordBuilder<ModelPartDef>& b) {
    b.field("mesh", &ModelPartDef::mesh);
    b.field("position", &ModelPartDef::position);
    b.field("rotation", &ModelPartDef::rotation);
    b.field("scale", &ModelPartDef::scale);
    b.field("color", &ModelPartDef::color);
    b.field("emissive", &ModelPartDef::emissive);
}

namespace {

// Maps a lattice point to a repeatable value from 0 to 1. The arithmetic is unsigned so that
// negative coordinates and overflow wrap in a defined way; changing a constant changes the shape
// of existing terrain.
float hash2(int x, int z, int seed) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(z) * 668265263u +
                      static_cast<std::uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>(h ^ (h >> 16)) / 4294967295.f;
}

float valueNoise(float x, float z, int seed) {
    // floor rather than a plain cast keeps cells even across zero: x = -0.5 falls in cell -1 with
    // fraction 0.5, where a cast would give cell 0 and a negative fraction.
    int xi = static_cast<int>(std::floor(x)), zi = static_cast<int>(std::floor(z));
    float fx = x - xi, fz = z - zi;
    // The smoothstep weights have zero slope at both ends, so neighbouring cells meet without a
    // crease. A fraction of 0.25 becomes 0.156.
    float ux = fx * fx * (3 - 2 * fx), uz = fz * fz * (3 - 2 * fz);
    float a = hash2(xi, zi, seed), b = hash2(xi + 1, zi, seed);
    float c = hash2(xi, zi + 1, seed), d = hash2(xi + 1, zi + 1, seed);
    // Blends along x on the two z edges of the cell, then between those two results along z.
    return (a + (b - a) * ux) + ((c + (d - c) * ux) - (a + (b - a) * ux)) * uz;
}

}  // namespace

// Layered noise, raised towards the edges of the map and flattened inside the flat rectangle
// with a soft margin, so airfields and towns sit on level ground among hills.
float TerrainRenderer::heightAt(float x, float z) const {
    glm::vec3 origin = object().transform().position();
    // Noise, edge and flat area are all measured from the object's position, so moving the object
    // carries the whole landscape along. Its rotation and scale play no part here.
    float lx = x - origin.x, lz = z - origin.z;
    float h = 0, amp = 1, freq = noiseScale, norm = 0;
    // Four layers with weights 1, 0.5, 0.25 and 0.125. Dividing by their sum, 1.875, brings h back
    // to 0..1 whatever the weights. The seed offset gives each layer its own lattice, and the
    // factor 2.1 keeps the lattices from lining up.
    for (int o = 0; o < 4; ++o) {
        h += amp * valueNoise(lx * freq, lz * freq, seed + o * 17);
        norm += amp;
        amp *= 0.5f;
        freq *= 2.1f;
    }
    h = h / norm;
    // Noise up to 0.35 becomes level ground and the rest is stretched over 0..1 again, so 0.675
    // gives 0.5.
    h = std::max(0.f, h - 0.35f) / 0.65f;
    // 0 at the centre and 1 on the border, taken from whichever axis is nearer its edge, so the
    // rise follows the rectangular map.
    float edge = std::max(std::abs(lx) / (size.x * 0.5f), std::abs(lz) / (size.y * 0.5f));
    // Hills have 0.4 of their height up to edge 0.3 and all of it from 0.9 outwards; at 0.6 the
    // factor is 0.7.
    float lift = 0.4f + 0.6f * std::clamp((edge - 0.3f) / 0.6f, 0.f, 1.f);
    // Distance outside the flat rectangle along each axis, 0 within it. The y of flatCentre and
    // flatSize holds the z axis.
    float dx = std::max(0.f, std::abs(lx - flatCentre.x) - flatSize.x * 0.5f);
    float dz = std::max(0.f, std::abs(lz - flatCentre.y) - flatSize.y * 0.5f);
    // Hills come back over 250 units beyond the rectangle. The blend is squared below for a gentle
    // start: 125 units out, it is 0.5 and the height factor 0.25.
    float blend = std::clamp(std::sqrt(dx * dx + dz * dz) / 250.f, 0.f, 1.f);
    return origin.y + h * hillHeight * lift * blend * blend;
}

Camera* Camera::current(World& world) {
    Camera* best = nullptr;
    for (Camera* c : world.findComponents<Camera>()) {
        if (!c->isActiveAndEnabled()) continue;
        // The comparison is strict, so among equal depths the first camera found stays. The result
        // is null when no camera is active and enabled.
        if (!best || c->depth > best->depth) best = c;
    }
    return best;
}

RenderSettings* RenderSettings::current(World& world) { return world.findComponent<RenderSettings>(); }

// meshKey and visible are not described here: they are run-time state that rendering sets, not
// scene data.
SKY_REGISTER_COMPONENT(MeshRenderer, [](data::TypeBuilder<MeshRenderer>& t) {
    t.field("mesh", &MeshRenderer::mesh);
    t.field("color", &MeshRenderer::color);
    t.field("emissive", &MeshRenderer::emissive);
    t.field("smooth", &MeshRenderer::smooth);
    t.field("parts", &MeshRenderer::parts);
    t.field("castShadow", &MeshRenderer::castShadow);
});

SKY_REGISTER_COMPONENT(TerrainRenderer, [](data::TypeBuilder<TerrainRenderer>& t) {
    t.field("size", &TerrainRenderer::size);
    t.field("resolution", &TerrainRenderer::resolution);
    t.field("hillHeight", &TerrainRenderer::hillHeight);
    t.field("noiseScale", &TerrainRenderer::noiseScale);
    t.field("seed", &TerrainRenderer::seed);
    t.field("flatCentre", &TerrainRenderer::flatCentre);
    t.field("flatSize", &TerrainRenderer::flatSize);
    t.field("grass", &TerrainRenderer::grass);
    t.field("rock", &TerrainRenderer::rock);
});

SKY_REGISTER_COMPONENT(WaterSurface, [](data::TypeBuilder<WaterSurface>& t) {
    t.field("size", &WaterSurface::size);
    t.field("shallow", &WaterSurface::shallow);
    t.field("deep", &WaterSurface::deep);
});

SKY_REGISTER_COMPONENT(Camera, [](data::TypeBuilder<Camera>& t) {
    t.field("fieldOfView", &Camera::fieldOfView);
    t.field("nearClip", &Camera::nearClip);
    t.field("farClip", &Camera::farClip);
    t.field("depth", &Camera::depth);
});

SKY_REGISTER_COMPONENT(Light, [](data::TypeBuilder<Light>& t) {
    t.field("intensity", &Light::intensity);
    t.field("color", &Light::color);
});

// lightning is left out because it is a momentary value set while the game runs.
SKY_REGISTER_COMPONENT(RenderSettings, [](data::TypeBuilder<RenderSettings>& t) {
    t.field("sky", &RenderSettings::sky);
    t.field("fogDensity", &RenderSettings::fogDensity);
    t.field("ambient", &RenderSettings::ambient);
});

void ParticleEmitter::play() { playing_ = true; }
void ParticleEmitter::stop() { playing_ = false; }
// With playOnEnable off, an emitter stays stopped after being enabled again, even if it was
// playing before, because onDisabled() clears the flag.
void ParticleEmitter::onEnabled() {
    if (playOnEnable) play();
}
void ParticleEmitter::onDisabled() { stop(); }

SKY_REGISTER_COMPONENT(ParticleEmitter, [](data::TypeBuilder<ParticleEmitter>& t) {
    t.field("preset", &ParticleEmitter::preset);
    t.field("playOnEnable", &ParticleEmitter::playOnEnable);
    t.field("rate", &ParticleEmitter::rate);
    t.op("play", &ParticleEmitter::play);
    t.op("stop", &ParticleEmitter::stop);
});

void registerRenderComponents(data::Registry& registry) {
    registry.add<MeshRenderer>();
    registry.add<TerrainRenderer>();
    registry.add<WaterSurface>();
    registry.add<Camera>();
    registry.add<Light>();
    registry.add<RenderSettings>();
    registry.add<ParticleEmitter>();
}

}  // namespace sky

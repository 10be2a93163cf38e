// Rendering as components: what scene data puts on objects so they are drawn. The
// RenderSystem (render_system.h) turns them into the renderer's frame description.
#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "app/engine/engine.h"
#include "app/scenedata/registry.h"

namespace sky {

/// One coloured primitive of a model, in the object's local frame.
struct ModelPartDef {
    std::string mesh = "box";  ///< box, sphere, cylinder, cone, capsule, torus, plane
    glm::vec3 position{0.f};
    glm::vec3 rotation{0.f};   ///< Euler degrees
    glm::vec3 scale{1.f};
    data::Color color;
    float emissive = 0.f;
    static void describe(data::RecordBuilder<ModelPartDef>& b);
};

/// Draws a primitive or a composite model of coloured primitives. Visibility events of the
/// object's components follow whether any camera sees it.
class MeshRenderer : public Component {
    SKY_COMPONENT(MeshRenderer)
public:
    std::string mesh = "box";           ///< a primitive, unless parts are given
    data::Color color;
    float emissive = 0.f;
    bool smooth = true;
    std::vector<ModelPartDef> parts;    ///< composite model; merged into one mesh
    bool castShadow = true;
    bool wantsUpdate() const override { return false; }

    std::uint64_t meshKey = 0;          ///< renderer cache key, set by the render system
    bool visible = false;               ///< seen by a camera in the last rendered frame
};

/// A terrain height field: hills from layered noise, flattened where `flatRadius` says.
class TerrainRenderer : public Component {
    SKY_COMPONENT(TerrainRenderer)
public:
    glm::vec2 size{2000.f, 2000.f};
    int resolution = 128;
    float hillHeight = 60.f;
    float noiseScale = 0.004f;
    int seed = 1;
    glm::vec2 flatCentre{0.f};
    glm::vec2 flatSize{300.f, 1500.f};  ///< flat rectangle (airfield, town) around flatCentre
    data::Color grass{0.36f, 0.58f, 0.28f, 1};
    data::Color rock{0.55f, 0.52f, 0.48f, 1};
    /// Height of the terrain at a world x/z (used for placing things and by colliders).
    float heightAt(float x, float z) const;
    bool wantsUpdate() const override { return false; }
    std::uint64_t meshKey = 0;
};

class WaterSurface : public Component {
    SKY_COMPONENT(WaterSurface)
public:
    glm::vec2 size{400.f, 400.f};
    data::Color shallow{0.2f, 0.55f, 0.65f, 0.85f};
    data::Color deep{0.05f, 0.2f, 0.35f, 0.95f};
    bool wantsUpdate() const override { return false; }
};

class Camera : public Component {
    SKY_COMPONENT(Camera)
public:
    float fieldOfView = 60.f;  ///< vertical, degrees
    float nearClip = 0.3f;
    float farClip = 4000.f;
    int depth = 0;             ///< the enabled camera with the highest depth renders
    bool wantsUpdate() const override { return false; }
    /// The camera that renders this frame (highest depth among active, enabled cameras).
    static Camera* current(World& world);
};

class Light : public Component {
    SKY_COMPONENT(Light)
public:
    float intensity = 1.f;
    data::Color color{1.f, 0.97f, 0.9f, 1};
    bool wantsUpdate() const override { return false; }
};

/// Scene-wide look: the sky material and fog. One per scene; the gameplay sets the sky.
class RenderSettings : public Component {
    SKY_COMPONENT(RenderSettings)
public:
    std::string sky = "day";   ///< "day", "thunder", "thickcloud"
    float fogDensity = 0.0012f;
    data::Color ambient{0.45f, 0.5f, 0.6f, 1};
    float lightning = 0.f;     ///< 0..1 brightness of a lightning flash, set by the weather
    bool wantsUpdate() const override { return false; }
    static RenderSettings* current(World& world);
};

/// Particles: "explosion", "smoke", "rain", "speed".
class ParticleEmitter : public Component {
    SKY_COMPONENT(ParticleEmitter)
public:
    std::string preset = "smoke";
    bool playOnEnable = true;
    float rate = -1.f;          ///< particles per second; below 0 keeps the preset's rate
    void play();
    void stop();
    bool playing() const { return playing_; }
    void onEnabled() override;
    void onDisabled() override;
    bool wantsUpdate() const override { return false; }
    std::uint64_t emitterKey = 0;

private:
    bool playing_ = false;
};

/// Registers this library's component types with the scene-data registry.
void registerRenderComponents(data::Registry& registry);

}  // namespace sky

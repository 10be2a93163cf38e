// The light, fog, sky and water styling of a frame, and the presets the levels use.
#pragma once

#include <cstdint>

#include <glm/glm.hpp>

namespace sky::gfx {

/// One directional light plus hemispheric ambient.
struct Light {
    glm::vec3 direction = glm::normalize(glm::vec3(-0.4f, -0.8f, -0.35f));  ///< travel direction
    glm::vec3 colour{1.0f, 0.97f, 0.9f};
    float intensity = 1.0f;                 ///< set by the game (storms dim it)
    glm::vec3 ambientSky{0.55f, 0.62f, 0.75f};
    glm::vec3 ambientGround{0.35f, 0.32f, 0.28f};
    float ambientIntensity = 0.6f;
};

enum class FogMode : std::uint8_t { Off, Linear, Exponential };
struct Fog {
    FogMode mode = FogMode::Exponential;
    glm::vec3 colour{0.75f, 0.84f, 0.93f};
    float start = 50.0f;      ///< linear: distance where fog begins
    float end = 900.0f;       ///< linear: distance of full fog
    float density = 0.0015f;  ///< exponential: per metre
};

struct Sky {
    glm::vec3 zenith{0.22f, 0.46f, 0.86f};
    glm::vec3 horizon{0.72f, 0.85f, 0.97f};
    glm::vec3 ground{0.55f, 0.6f, 0.62f};
    glm::vec3 sunColour{1.0f, 0.95f, 0.8f};
    float sunSize = 1.2f;            ///< angular radius in degrees; 0 hides the disc
    float sunGlow = 0.35f;           ///< halo strength
    float cloudCover = 0.35f;        ///< 0 clear .. 1 overcast
    float cloudHeight = 600.0f;      ///< metres above the camera of the cloud layer
    float cloudScale = 1.0f;         ///< bigger: larger clouds
    glm::vec2 cloudWind{6.0f, 2.0f}; ///< drift in metres per second
    glm::vec3 cloudLit{1.0f, 1.0f, 1.0f};
    glm::vec3 cloudShade{0.7f, 0.75f, 0.82f};
    float flash = 0.0f;              ///< lightning brightness 0..1 the game pulses
};

/// Styling of every Shading::Water draw in the frame.
struct WaterStyle {
    glm::vec3 deep{0.05f, 0.28f, 0.42f};
    glm::vec3 shallow{0.18f, 0.62f, 0.66f};
    glm::vec3 foam{0.92f, 0.97f, 1.0f};
    float waveHeight = 0.25f;   ///< metres
    float waveLength = 9.0f;    ///< metres
    float waveSpeed = 1.2f;     ///< metres per second
};

/// Light, fog, sky and water styling that belong together.
struct Environment {
    Light light;
    Fog fog;
    Sky sky;
    WaterStyle water;
};
enum class EnvironmentPreset : std::uint8_t { Day, Thunder, ThickCloud };
Environment environmentPreset(EnvironmentPreset preset);

}  // namespace sky::gfx

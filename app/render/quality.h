// The quality levels: shadows, particle budget, cloud and water detail, lighting rate.
#pragma once

namespace sky::gfx {

struct QualitySettings {
    int level = 3;
    int shadowMapSize = 0;     ///< 0: no shadows
    bool softShadows = false;  ///< 4-tap filtered
    float particleScale = 1.0f;
    int cloudOctaves = 3;      ///< 0: flat cloud tint, no noise
    bool waterDetail = true;   ///< second wave set and glints
    bool msaa = false;         ///< multisampled anti-aliasing on
    bool vertexLighting = false;  ///< lit and fogged per vertex, not per pixel (no shadows)
};
/// Settings for a level 0..5 (clamped). The menu's presets use 1, 3 and 5.
QualitySettings qualityForLevel(int level);

}  // namespace sky::gfx

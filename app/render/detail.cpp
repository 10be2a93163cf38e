#include "app/render/detail.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace sky::gfx {

DetailView detailViewFor(float fovYDegrees, int windowHeight, const Fog& fog) {
    DetailView v;
    const float fov = std::clamp(fovYDegrees, 1.0f, 179.0f);
    v.pixelsPerRadian =
        static_cast<float>(std::max(windowHeight, 1)) / (2.0f * std::tan(glm::radians(fov) * 0.5f));
    v.fog = fog;
    return v;
}

// The same fog the mesh program applies, so the choice fades detail exactly as the picture
// does: what the fog hides may be coarser.
float fogVisibility(const Fog& fog, float distance) {
    switch (fog.mode) {
        case FogMode::Off: return 1.0f;
        case FogMode::Linear:
            return 1.0f - std::clamp((distance - fog.start) / std::max(fog.end - fog.start, 0.01f),
                                     0.0f, 1.0f);
        case FogMode::Exponential: return std::exp(-std::max(fog.density, 0.0f) * distance);
    }
    return 1.0f;
}

int chooseDetail(std::span<const DetailLevel> levels, float distance, const DetailView& view,
                 float tolerancePixels) {
    assert(!levels.empty() && "a mesh has at least its full level");
    // Inside the nearest point the error is taken at one metre: close meshes keep full detail.
    const float d = std::max(distance, 1.0f);
    const float scale = view.pixelsPerRadian / d * fogVisibility(view.fog, d);
    int chosen = 0;
    for (std::size_t i = 1; i < levels.size(); ++i) {
        if (distance < levels[i].nearest || levels[i].error * scale > tolerancePixels) break;
        chosen = static_cast<int>(i);
    }
    return chosen;
}

}  // namespace sky::gfx

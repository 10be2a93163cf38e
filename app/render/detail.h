// Choosing how much detail a far mesh needs: each coarser version of a mesh knows how far
// (in metres) it strays from the full one, and a version is good enough when that error, seen
// from the camera and faded by the fog, covers less than a fraction of a window pixel.
#pragma once

#include <span>

#include "app/render/environment.h"

namespace sky::gfx {

/// What the choice needs to know about the view: how large a metre looks and the fog.
struct DetailView {
    float pixelsPerRadian = 600.0f;  ///< the window's height over the vertical field of view
    Fog fog;
};
/// A camera of `fovYDegrees` shown over `windowHeight` pixels, in the given fog.
DetailView detailViewFor(float fovYDegrees, int windowHeight, const Fog& fog);

/// The share of a surface's own colour left after the fog at `distance` (1 without fog).
float fogVisibility(const Fog& fog, float distance);

/// One version of a mesh, from the full one (level 0) to the coarsest.
struct DetailLevel {
    float error = 0.0f;    ///< how far it strays from the full mesh, metres (rising by level)
    float nearest = 0.0f;  ///< the least distance it is ever drawn at, metres
};
/// The coarsest level that may be drawn at `distance` (the nearest the mesh comes to the
/// camera) and whose error shows as at most `tolerancePixels` of a pixel's worth of change.
int chooseDetail(std::span<const DetailLevel> levels, float distance, const DetailView& view,
                 float tolerancePixels);

}  // namespace sky::gfx

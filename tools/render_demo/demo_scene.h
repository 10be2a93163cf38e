// A test scene for the renderer: coast, hills, runway, airport buildings, trees, an aeroplane,
// rings, water, smoke and the game's interface widgets. Shared by the demo and the bench.
#pragma once

#include <vector>

#include "app/render/render.h"

namespace sky::demo {

struct DemoScene {
    std::vector<gfx::MeshDraw> statics;   ///< ground, runway, buildings, trees, rings, water
    gfx::MeshHandle plane;
    gfx::MeshHandle propeller;
    gfx::TextureHandle disc;              ///< white disc for radial progress widgets
    gfx::EmitterHandle smoke;
    gfx::EmitterHandle streaks;
    int coins = 1250;
};

/// Builds meshes and emitters. `extraTrees` adds trees so benches reach a mesh count.
DemoScene buildDemoScene(gfx::Renderer& renderer, int extraTrees = 0);

/// Fills the frame for time t (seconds) at the given window size.
void describeFrame(const DemoScene& scene, gfx::Renderer& renderer, float t, int width,
                   int height, gfx::EnvironmentPreset preset, gfx::FrameDesc& frame);

/// Draws the interface widgets of a flight level over the scene.
void describeUi(const DemoScene& scene, const gfx::Renderer& renderer, float t, int width,
                int height, gfx::UiList& ui);

/// Height of the demo ground at (x, z), metres.
float groundHeight(float x, float z);

}  // namespace sky::demo

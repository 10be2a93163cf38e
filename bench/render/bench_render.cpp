// bench_render: frame time of the test scene with 300 extra meshes and the full interface,
// 1280x720, on whatever GL the machine offers (Mesa llvmpipe on servers).
//
//   bench_render [--frames N] [--quality Q] [--window]
//   taskset -c 0,1 bench_render ...     # the same, pinned to two cores
//
// Prints the mean, median and 95th-percentile frame time, CPU submission included and the GPU
// finished (glFinish) so software GL's real cost is counted.
#include <GL/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "app/engine/log.h"
#include "app/platform/platform.h"
#include "app/render/render.h"
#include "tools/render_demo/demo_scene.h"

namespace {

using namespace sky;

/// 300 models laid out around the runway where the camera sees most of them.
void addModelField(gfx::Renderer& r, std::vector<gfx::MeshDraw>& out) {
    const gfx::MeshHandle kinds[3] = {
        r.createMesh(gfx::makeCylinder(16)), r.createMesh(gfx::makeSphere(16, 10)),
        r.createMesh(gfx::makeBox())};
    for (int i = 0; i < 300; ++i) {
        const float x = (i % 2 == 0 ? -1.0f : 1.0f) * (30.0f + (i / 2 % 5) * 9.0f);
        const float z = 380.0f - (i / 10) * 14.0f;
        gfx::MeshDraw d;
        d.mesh = kinds[i % 3];
        d.transform = glm::scale(glm::translate(glm::mat4(1.0f), {x, 2.0f, z}), glm::vec3(4.0f));
        d.material.colour = {0.3f + 0.2f * (i % 4), 0.5f, 0.9f - 0.15f * (i % 5), 1.0f};
        d.material.shading = i % 2 ? gfx::Shading::Flat : gfx::Shading::Smooth;
        d.visibilityKey = 10000 + i;
        out.push_back(d);
    }
}

}  // namespace

int main(int argc, char** argv) {
    int frames = 120, quality = 3;
    bool window = false;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--frames") && i + 1 < argc) frames = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--quality") && i + 1 < argc) quality = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--window")) window = true;
    }
    log::setMinLevel(log::Level::Warn);
    PlatformConfig pc;
    pc.vsync = false;
    pc.headlessGl = true;
    pc.dataDir = std::filesystem::temp_directory_path() / "skyport-bench";
    PlatformResult pr = window ? createDesktopPlatform(pc) : createHeadlessPlatform(pc);
    if (!pr.platform || !pr.platform->hasGl()) {
        std::fprintf(stderr, "bench_render: no GL context (%s%s)\n", pr.error.c_str(),
                     pr.platform ? pr.platform->glUnavailableReason().c_str() : "");
        return 1;
    }
    gfx::RendererConfig rc;
    rc.fontDirectory = std::filesystem::path(SKY_ASSET_DIR) / "fonts";
    rc.quality = quality;
    auto renderer = gfx::Renderer::create(rc);
    if (!renderer) return 1;
    demo::DemoScene scene = demo::buildDemoScene(*renderer);
    addModelField(*renderer, scene.statics);

    gfx::FrameDesc frame;
    std::vector<double> ms;
    const int warmup = 10;
    for (int n = 0; n < frames + warmup; ++n) {
        const auto start = std::chrono::steady_clock::now();
        const float t = n / 30.0f;
        demo::describeFrame(scene, *renderer, t, 1280, 720, gfx::EnvironmentPreset::Day, frame);
        renderer->particles().update(1.0f / 30.0f, frame.cameras[0].camera.position);
        renderer->render(frame);
        glFinish();
        pr.platform->swapBuffers();
        const auto end = std::chrono::steady_clock::now();
        if (n >= warmup) ms.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    }
    std::vector<double> sorted = ms;
    std::sort(sorted.begin(), sorted.end());
    double mean = 0;
    for (double v : ms) mean += v;
    mean /= static_cast<double>(ms.size());
    const gfx::FrameStats& st = renderer->stats();
    std::printf("bench_render: quality %d, 1280x720, %d frames\n", quality, frames);
    std::printf("  meshes submitted %d, drawn %d, triangles %d, draw calls %d, ui draws %d\n",
                st.meshesSubmitted, st.meshesDrawn, st.triangles, st.drawCalls, st.uiDraws);
    std::printf("  frame ms: mean %.2f  median %.2f  p95 %.2f  (%.1f fps mean)\n", mean,
                sorted[sorted.size() / 2], sorted[sorted.size() * 95 / 100], 1000.0 / mean);
    return 0;
}

// render_demo: draws the renderer's test scene in a window, or renders N frames and saves a
// screenshot (--screenshot FILE --frames N). Options: --quality 0-5, --weather
// day|thunder|cloud, --headless (no window), --size WxH.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/engine/log.h"
#include "app/platform/platform.h"
#include "app/render/render.h"
#include "tools/render_demo/demo_scene.h"

#ifndef SKY_ASSET_DIR
// Fallback for builds that don't define the path. Being relative, it resolves against the working
// directory, so the program then has to start where assets/fonts can be found.
#define SKY_ASSET_DIR "assets"
#endif

namespace {

struct Options {
    std::string screenshot;
    // Zero or less means no limit: the loop then runs until a quit event or Escape.
    int frames = 0;
    int quality = 3;
    bool headless = false;
    int width = 1280, height = 720;
    sky::gfx::EnvironmentPreset weather = sky::gfx::EnvironmentPreset::Day;
};

// Returns false on an unknown option, an unknown weather name or a malformed size. An option that
// needs a value but comes last fails its hasValue test and falls through to the final else, so it
// is rejected too.
bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "--screenshot" && hasValue) {
            o.screenshot = argv[++i];
        } else if (a == "--frames" && hasValue) {
            o.frames = std::atoi(argv[++i]);
        } else if (a == "--quality" && hasValue) {
            o.quality = std::atoi(argv[++i]);
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--size" && hasValue) {
            // Both numbers must convert: "800x600" yields 2 and passes, while "800" yields 1 and
            // is refused.
            if (std::sscanf(argv[++i], "%dx%d", &o.width, &o.height) != 2) return false;
        } else if (a == "--weather" && hasValue) {
            const std::string w = argv[++i];
            if (w == "day") o.weather = sky::gfx::EnvironmentPreset::Day;
            else if (w == "thunder") o.weather = sky::gfx::EnvironmentPreset::Thunder;
            else if (w == "cloud") o.weather = sky::gfx::EnvironmentPreset::ThickCloud;
            else return false;
        } else {
            return false;
        }
    }
    // A screenshot is taken on the last frame of a counted run, so an unlimited run would never
    // reach it. With 60 frames the picture shows the scene at t = 59/30, about 1.97 seconds.
    if (!o.screenshot.empty() && o.frames <= 0) o.frames = 60;
    return true;
}

// Tries a desktop window first unless headless was asked for, and falls back to the headless
// platform when no window can be made. The caller still has to check hasGl().
std::unique_ptr<sky::Platform> openPlatform(const Options& o) {
    sky::PlatformConfig config;
    config.title = "Skyport render demo";
    config.width = o.width;
    config.height = o.height;
    config.headlessGl = true;
    config.dataDir = std::filesystem::temp_directory_path() / "skyport-render-demo";
    if (!o.headless) {
        sky::PlatformResult desktop = sky::createDesktopPlatform(config);
        // The platform is a member of a local, which a return statement doesn't move by itself,
        // and a unique_ptr can't be copied.
        if (desktop.platform) return std::move(desktop.platform);
    }
    return std::move(sky::createHeadlessPlatform(config).platform);
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parse(argc, argv, o)) {
        std::fprintf(stderr,
                     "usage: render_demo [--screenshot FILE] [--frames N] [--quality 0-5]\n"
                     "                   [--weather day|thunder|cloud] [--headless] [--size WxH]\n");
        return 2;
    }
    // Declared before the renderer so that it is destroyed after it.
    auto platform = openPlatform(o);
    if (!platform->hasGl()) {
        sky::log::error("no GL context: " + platform->glUnavailableReason());
        return 1;
    }
    sky::gfx::RendererConfig rc;
    rc.fontDirectory = std::filesystem::path(SKY_ASSET_DIR) / "fonts";
    rc.quality = o.quality;
    std::string error;
    auto renderer = sky::gfx::Renderer::create(rc, &error);
    if (!renderer) return 1;

    sky::demo::DemoScene scene = sky::demo::buildDemoScene(*renderer);
    sky::gfx::FrameDesc frame;
    std::vector<sky::InputEvent> events;
    const float dt = 1.0f / 30.0f;
    bool running = true;
    // A quit event doesn't cut the current pass short: that frame is still drawn and the loop ends
    // at the next test. Quitting a counted run early therefore leaves no screenshot.
    for (int n = 0; running && (o.frames <= 0 || n < o.frames); ++n) {
        events.clear();
        platform->pollEvents(events);
        for (const sky::InputEvent& e : events) {
            if (e.type == sky::InputEvent::Type::Quit ||
                (e.type == sky::InputEvent::Type::KeyDown && e.key == sky::Key::Escape)) {
                running = false;
            }
        }
        // Fixed steps keep screenshots identical from run to run.
        const float t = o.frames > 0 ? n * dt : static_cast<float>(platform->realSeconds());
        const sky::PixelSize size = platform->drawableSize();
        sky::demo::describeFrame(scene, *renderer, t, size.width, size.height, o.weather, frame);
        // Needs the frame already described, because the camera position comes from it; front()
        // requires at least one camera.
        renderer->particles().update(dt, frame.cameras.front().camera.position);
        renderer->render(frame);
        // Pixels are read before the swap, since the back buffer's contents are not guaranteed
        // afterwards.
        if (!o.screenshot.empty() && n == o.frames - 1) {
            if (!sky::writePng(o.screenshot, platform->readPixels(), &error)) {
                sky::log::error(error);
                return 1;
            }
            sky::log::info("screenshot written to " + o.screenshot);
        }
        platform->swapBuffers();
    }
    const sky::gfx::FrameStats& st = renderer->stats();
    sky::log::info("last frame: " + std::to_string(st.meshesDrawn) + " of " +
                   std::to_string(st.meshesSubmitted) + " meshes, " +
                   std::to_string(st.triangles) + " triangles, " +
                   std::to_string(st.drawCalls) + " draw calls, " +
                   std::to_string(st.particles) + " particles");
    return 0;
}

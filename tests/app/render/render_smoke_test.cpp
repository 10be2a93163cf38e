// Renders the demo scene through the real GL back end and checks the picture has content.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "app/engine/log.h"
#include "app/platform/platform.h"
#include "app/render/render.h"
#include "tools/render_demo/demo_scene.h"

namespace sky::gfx {
namespace {

/// Variance of the pixels' brightness; a blank or single-colour frame gives about 0.
double brightnessVariance(const Image& image) {
    double sum = 0, sumSq = 0;
    const std::size_t n = static_cast<std::size_t>(image.width) * image.height;
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint8_t* p = &image.rgba[i * 4];
        const double v = 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
        sum += v;
        sumSq += v * v;
    }
    const double mean = sum / n;
    return sumSq / n - mean * mean;
}

std::unique_ptr<Platform> openGlPlatform(std::string* why) {
    PlatformConfig config;
    config.width = 640;
    config.height = 360;
    config.headlessGl = true;
    config.dataDir = std::filesystem::temp_directory_path() / "sky_render_smoke";
    if (std::getenv("DISPLAY")) {
        PlatformResult desktop = createDesktopPlatform(config);
        if (desktop.platform) return std::move(desktop.platform);
        *why = desktop.error;
    }
    PlatformResult headless = createHeadlessPlatform(config);
    if (headless.platform->hasGl()) return std::move(headless.platform);
    *why += "; " + headless.platform->glUnavailableReason();
    return nullptr;
}

TEST(RenderSmoke, DemoSceneDrawsAPictureWithContent) {
    log::setQuiet(true);
    std::string why;
    std::unique_ptr<Platform> platform = openGlPlatform(&why);
    if (!platform) GTEST_SKIP() << "no GL context can be made here: " << why;

    RendererConfig rc;
    rc.fontDirectory = std::filesystem::path(SKY_ASSET_DIR) / "fonts";
    std::string error;
    auto renderer = Renderer::create(rc, &error);
    ASSERT_TRUE(renderer) << error;
    ASSERT_FALSE(renderer->isNull());

    demo::DemoScene scene = demo::buildDemoScene(*renderer);
    FrameDesc frame;
    // Each level takes another path: per-vertex lighting (0, 1), a reduced off-screen view
    // with shadows (3), a multisampled view at full size (5). A path that cannot be made
    // falls back with a logged warning or error, which this test does not accept.
    log::startCapture();
    for (int quality : {0, 1, 3, 5}) {
        renderer->setQuality(quality);
        const PixelSize size = platform->drawableSize();
        demo::describeFrame(scene, *renderer, 1.0f, size.width, size.height,
                            EnvironmentPreset::Day, frame);
        renderer->particles().update(1.0f / 30.0f, frame.cameras[0].camera.position);
        renderer->render(frame);
        const Image image = platform->readPixels();
        ASSERT_EQ(image.width, size.width);
        ASSERT_EQ(image.height, size.height);
        EXPECT_GT(brightnessVariance(image), 200.0) << "quality " << quality;
        EXPECT_GT(renderer->stats().meshesDrawn, 10);
        EXPECT_LT(renderer->stats().meshesDrawn, renderer->stats().meshesSubmitted);

        const auto png = std::filesystem::temp_directory_path() / "sky_render_smoke.png";
        ASSERT_TRUE(writePng(png, image, &error)) << error;
        EXPECT_GT(std::filesystem::file_size(png), 10000u);
        std::filesystem::remove(png);
        platform->swapBuffers();
        EXPECT_TRUE(log::captured(log::Level::Warn).empty())
            << "quality " << quality << ": " << log::captured(log::Level::Warn).front();
    }
    log::stopCapture();
    log::setQuiet(false);
}

}  // namespace
}  // namespace sky::gfx

// Renders the demo scene through the real GL back end and checks the picture has content.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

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

/// A GL platform and a renderer on it for each test; the test is skipped where no GL context
/// can be made.
class RenderSmoke : public ::testing::Test {
protected:
    void SetUp() override {
        log::setQuiet(true);
        std::string why;
        platform = openGlPlatform(&why);
        if (!platform) GTEST_SKIP() << "no GL context can be made here: " << why;
        RendererConfig rc;
        rc.fontDirectory = std::filesystem::path(SKY_ASSET_DIR) / "fonts";
        std::string error;
        renderer = Renderer::create(rc, &error);
        ASSERT_TRUE(renderer) << error;
    }
    /// Draws `frame` seen straight down from 120 m over the origin (the camera's right is +x)
    /// and returns the picture.
    Image renderFromAbove(FrameDesc& frame) {
        CameraView view;
        view.camera = Camera::lookAt({0.0f, 120.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {0, 0, -1}, 60.0f);
        view.camera.farPlane = 2000.0f;
        return renderSeenBy(frame, view);
    }
    /// Draws `frame` through `view`, filling the window, and returns the picture.
    Image renderSeenBy(FrameDesc& frame, const CameraView& view) {
        frame.cameras.assign(1, view);
        const PixelSize size = platform->drawableSize();
        frame.framebufferWidth = size.width;
        frame.framebufferHeight = size.height;
        renderer->render(frame);
        Image image = platform->readPixels();
        platform->swapBuffers();
        return image;
    }
    /// Ground metres per window pixel in renderFromAbove's picture (a 60° view from 120 m).
    double metresPerPixelFromAbove() const {
        return 2.0 * 120.0 * std::tan(glm::radians(30.0)) / platform->drawableSize().height;
    }
    std::unique_ptr<Platform> platform;
    std::unique_ptr<Renderer> renderer;  // after the platform: its GL objects go first
};

TEST_F(RenderSmoke, DemoSceneDrawsAPictureWithContent) {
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
        std::string error;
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

/// Mean brightness of a 5 x 5 block of pixels centred on (x, y).
double brightnessAt(const Image& image, int x, int y) {
    double sum = 0;
    for (int dy = -2; dy <= 2; ++dy) {
        for (int dx = -2; dx <= 2; ++dx) {
            const std::uint8_t* p = &image.rgba[((y + dy) * image.width + (x + dx)) * 4];
            sum += 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
        }
    }
    return sum / 25.0;
}

// A bar 1 km long and 10 m wide hangs 60 m above flat ground, and the camera looks straight
// down from 120 m. The sun, slanted along the bar's width, throws its shadow 30 m to one side.
// The shadow must darken the ground in the middle, where the map covers it, and must stop at
// the map's edge (90 m from its centre): ground under the bar's ends, outside the map, is as
// bright as the open ground beside it. A lookup that clamped onto the bar's own depth at the
// edge would stretch its shadow out to both ends.
TEST_F(RenderSmoke, ShadowsDarkenTheGroundInsideTheMapAndNothingBeyondIt) {
    renderer->setQuality(3);

    FrameDesc frame;
    frame.environment = environmentPreset(EnvironmentPreset::Day);
    frame.environment.light.direction = glm::normalize(glm::vec3(0.0f, -1.0f, -0.5f));
    frame.environment.fog.mode = FogMode::Off;
    MeshDraw ground;
    ground.mesh = renderer->createMesh(makePlane(8));
    ground.transform = glm::scale(glm::mat4(1.0f), glm::vec3(2000.0f, 1.0f, 2000.0f));
    ground.material.colour = glm::vec4(0.6f, 0.6f, 0.6f, 1.0f);
    ground.material.specular = 0.0f;
    MeshDraw bar = ground;
    bar.mesh = renderer->createMesh(makeBox());
    bar.transform = glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, 60.0f, 0.0f)) *
                    glm::scale(glm::mat4(1.0f), glm::vec3(1000.0f, 1.0f, 10.0f));
    bar.material.colour = glm::vec4(0.8f, 0.2f, 0.2f, 1.0f);
    frame.meshes = {ground, bar};
    const Image image = renderFromAbove(frame);
    const PixelSize size = platform->drawableSize();
    ASSERT_EQ(image.width, size.width);
    // Ground metres per pixel from 120 m with a 60° view; the shadow's middle lies 30 m off
    // the centre row and open ground 54 m off it, on one side or the other depending on the
    // row order, so each check takes the darker (shadow) and the brighter (open) side.
    const double metresPerPixel = metresPerPixelFromAbove();
    const int cy = size.height / 2;
    const int shadowRow = static_cast<int>(30.0 / metresPerPixel);
    const int openRow = static_cast<int>(54.0 / metresPerPixel);
    auto at = [&](double x, int row, bool darker) {
        const int col = size.width / 2 + static_cast<int>(x / metresPerPixel);
        const double a = brightnessAt(image, col, cy + row), b = brightnessAt(image, col, cy - row);
        return darker ? std::min(a, b) : std::max(a, b);
    };
    for (double x : {-40.0, 40.0}) {
        EXPECT_LT(at(x, shadowRow, true), 0.85 * at(x, openRow, false))
            << "the bar's shadow at x = " << x << " m";
    }
    for (double x : {-110.0, 110.0}) {
        EXPECT_NEAR(at(x, shadowRow, true), at(x, openRow, false), 3.0)
            << "ground under the bar outside the map at x = " << x << " m";
    }
    log::setQuiet(false);
}

// Ground that is kept out of the shadow map must still show the shadows that fall on it.
// A plateau 40 m high ends in a ramp at x = -40..-30 m; the sun, slanted along x, throws its
// edge's shadow over the flat terrain to x = -16 m. Only the terrain's casting triangles go
// into the map, so drawing the wrong ones loses that shadow. A flat slab (a runway) lies on the
// flat terrain and casts nothing, and a bar 30 m over it must still shadow it.
TEST_F(RenderSmoke, FlatGroundOutOfTheShadowMapStillReceivesShadows) {
    renderer->setQuality(3);

    FrameDesc frame;
    frame.environment = environmentPreset(EnvironmentPreset::Day);
    frame.environment.light.direction = glm::normalize(glm::vec3(0.6f, -1.0f, 0.0f));
    frame.environment.fog.mode = FogMode::Off;
    constexpr int kCells = 40;  // of 10 m
    std::vector<float> heights((kCells + 1) * (kCells + 1), 0.0f);
    for (int i = 0; i <= kCells; ++i) {
        for (int j = 0; j <= kCells; ++j) {
            if (-200.0f + 10.0f * j <= -40.0f) heights[i * (kCells + 1) + j] = 40.0f;
        }
    }
    MeshData field = makeTerrainFromHeights(heights, kCells, kCells, 400.0f, 400.0f);
    MeshDraw terrain;
    terrain.shadowIndexCount = castersFirst(field, 0.0f, {-200.0f, -200.0f}, {200.0f, 200.0f});
    ASSERT_GT(terrain.shadowIndexCount, 0u);
    ASSERT_LT(terrain.shadowIndexCount, field.indices.size());
    terrain.mesh = renderer->createMesh(field);
    terrain.material.colour = glm::vec4(0.6f, 0.6f, 0.6f, 1.0f);
    terrain.material.shading = Shading::Flat;
    terrain.material.specular = 0.0f;
    MeshDraw slab = terrain;
    slab.shadowIndexCount = 0;
    slab.mesh = renderer->createMesh(makeBox());
    slab.transform = glm::translate(glm::mat4(1.0f), glm::vec3(40.0f, 0.05f, 0.0f)) *
                     glm::scale(glm::mat4(1.0f), glm::vec3(40.0f, 0.1f, 300.0f));
    slab.material.castShadow = false;
    MeshDraw bar = slab;
    bar.transform = glm::translate(glm::mat4(1.0f), glm::vec3(15.0f, 30.0f, 0.0f)) *
                    glm::scale(glm::mat4(1.0f), glm::vec3(10.0f, 1.0f, 300.0f));
    bar.material.colour = glm::vec4(0.8f, 0.2f, 0.2f, 1.0f);
    bar.material.castShadow = true;
    frame.meshes = {terrain, slab, bar};
    const Image image = renderFromAbove(frame);
    const PixelSize size = platform->drawableSize();
    ASSERT_EQ(image.width, size.width);
    // Ground metres per pixel from 120 m with a 60° view; the camera's right is +x.
    const double metresPerPixel = metresPerPixelFromAbove();
    auto at = [&](double x) {
        return brightnessAt(image, size.width / 2 + static_cast<int>(x / metresPerPixel),
                            size.height / 2);
    };
    EXPECT_LT(at(-23.0), 0.85 * at(5.0)) << "the plateau's shadow on the flat terrain";
    EXPECT_LT(at(33.0), 0.85 * at(50.0)) << "the bar's shadow on the slab";
    EXPECT_NEAR(at(5.0), at(50.0), 3.0) << "open terrain and open slab are lit alike";
    log::setQuiet(false);
}

// Broken clouds over a clear sky: with half the sky covered, some parts of the view must be
// cloud (whiter than the same sky without clouds) and others still open sky. A cloud noise that
// reads nothing, or one value everywhere, gives no clouds at all or one even veil. Each
// quality level with cloud noise has a sky program of its own, made when the level changes.
TEST_F(RenderSmoke, CloudsAreBrokenPatchesOverTheOpenSky) {
    const PixelSize size = platform->drawableSize();
    auto draw = [&](float cover) {
        FrameDesc frame;
        frame.environment = environmentPreset(EnvironmentPreset::Day);
        frame.environment.sky.cloudCover = cover;
        frame.time = 12.0f;
        CameraView view;
        view.camera = Camera::lookAt({30.0f, 2.0f, -40.0f}, {30.0f, 60.0f, -140.0f}, {0, 1, 0},
                                     60.0f);
        return renderSeenBy(frame, view);
    };
    log::startCapture();
    for (int quality : {3, 1, 5}) {
        renderer->setQuality(quality);
        const Image clear = draw(0.0f), cloudy = draw(0.5f);
        ASSERT_EQ(clear.width, cloudy.width);
        int cloud = 0, open = 0, samples = 0;
        for (int y = 4; y < size.height - 4; y += 8) {
            for (int x = 4; x < size.width - 4; x += 8) {
                const double gain = brightnessAt(cloudy, x, y) - brightnessAt(clear, x, y);
                if (gain > 12.0) ++cloud;
                if (std::abs(gain) < 2.0) ++open;
                ++samples;
            }
        }
        EXPECT_GT(cloud, samples / 10) << "quality " << quality << ": cloud in " << cloud
                                       << " of " << samples << " places";
        EXPECT_GT(open, samples / 10) << "quality " << quality << ": open sky in " << open
                                      << " of " << samples << " places";
    }
    EXPECT_TRUE(log::captured(log::Level::Warn).empty())
        << log::captured(log::Level::Warn).front();
    log::stopCapture();
    log::setQuiet(false);
}

// The window has no depth buffer, so at full resolution without anti-aliasing (the one case
// that used to draw straight into the window) the view must still go through a target with
// one: a near red box in front of a far blue one stays red in the middle of the picture at
// every such setting.
TEST_F(RenderSmoke, NearMeshesHideFarOnesAtEveryResolution) {
    const PixelSize size = platform->drawableSize();
    FrameDesc frame;
    frame.environment = environmentPreset(EnvironmentPreset::Day);
    frame.environment.fog.mode = FogMode::Off;
    MeshDraw nearBox;
    nearBox.mesh = renderer->createMesh(makeBox());
    nearBox.transform = glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, 0.0f, -10.0f));
    nearBox.material.colour = glm::vec4(0.9f, 0.1f, 0.1f, 1.0f);
    nearBox.material.shading = Shading::Unlit;
    MeshDraw farBox = nearBox;
    farBox.transform = glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, 0.0f, -40.0f)) *
                       glm::scale(glm::mat4(1.0f), glm::vec3(30.0f));
    farBox.material.colour = glm::vec4(0.1f, 0.1f, 0.9f, 1.0f);
    CameraView view;
    view.camera = Camera::lookAt({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, -1.0f}, {0, 1, 0}, 60.0f);
    frame.cameras.assign(1, view);
    frame.framebufferWidth = size.width;
    frame.framebufferHeight = size.height;
    struct Setting {
        int quality;
        bool antiAliasing;
    };
    for (const Setting s : {Setting{3, false}, Setting{5, false}, Setting{5, true}}) {
        renderer->setQuality(s.quality);
        renderer->setAntiAliasing(s.antiAliasing);
        // Both orders: whichever the renderer draws first, the near box must win.
        for (const bool farFirst : {false, true}) {
            frame.meshes = farFirst ? std::vector<MeshDraw>{farBox, nearBox}
                                    : std::vector<MeshDraw>{nearBox, farBox};
            renderer->render(frame);
            const Image image = platform->readPixels();
            platform->swapBuffers();
            const std::uint8_t* p =
                &image.rgba[(static_cast<std::size_t>(size.height / 2) * size.width + size.width / 2) * 4];
            EXPECT_GT(p[0], 150) << "quality " << s.quality << ", anti-aliasing " << s.antiAliasing;
            EXPECT_LT(p[2], 80) << "quality " << s.quality << ", anti-aliasing " << s.antiAliasing;
        }
    }
    log::setQuiet(false);
}

TEST_F(RenderSmoke, MeshesBeyondSixteenBitIndicesDrawLikeSmallOnes) {
    // Meshes of up to 65,536 vertices go up with 16-bit indices, larger ones with 32-bit; a
    // plane of 301 x 301 vertices and one of 9 x 9 must give the same picture, tilted so that
    // the packed normals' lighting shows too.
    renderer->setQuality(0);
    const PixelSize size = platform->drawableSize();
    auto draw = [&](int cells) {
        FrameDesc frame;
        frame.environment = environmentPreset(EnvironmentPreset::Day);
        frame.environment.fog.mode = FogMode::Off;
        MeshDraw plane;
        plane.mesh = renderer->createMesh(makePlane(cells));
        plane.transform = glm::rotate(glm::mat4(1.0f), glm::radians(25.0f), glm::vec3(1, 0, 0)) *
                          glm::scale(glm::mat4(1.0f), glm::vec3(100.0f, 1.0f, 100.0f));
        plane.material.colour = glm::vec4(0.7f, 0.5f, 0.3f, 1.0f);
        plane.material.shading = Shading::Smooth;
        frame.meshes = {plane};
        CameraView view;
        view.camera = Camera::lookAt({0.0f, 120.0f, 1.0f}, {0.0f, 0.0f, 0.0f}, {0, 0, -1}, 60.0f);
        view.camera.farPlane = 1000.0f;
        frame.cameras.assign(1, view);
        frame.framebufferWidth = size.width;
        frame.framebufferHeight = size.height;
        renderer->render(frame);
        Image image = platform->readPixels();
        platform->swapBuffers();
        renderer->destroyMesh(plane.mesh);
        return image;
    };
    const Image small = draw(8), large = draw(300);
    ASSERT_EQ(small.width, large.width);
    int covered = 0;
    for (int y = size.height / 8; y < size.height; y += size.height / 8) {
        for (int x = size.width / 8; x < size.width; x += size.width / 8) {
            const double a = brightnessAt(small, x, y), b = brightnessAt(large, x, y);
            EXPECT_NEAR(a, b, 2.0) << "at pixel " << x << ", " << y;
            if (std::abs(a - brightnessAt(small, 2, 2)) > 10.0) ++covered;
        }
    }
    EXPECT_GT(covered, 12) << "the plane fills the middle of the view";
    log::setQuiet(false);
}

}  // namespace
}  // namespace sky::gfx

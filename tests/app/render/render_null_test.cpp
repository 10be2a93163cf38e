/*
 * Checks the renderer on its null back end: which keyed draws it reports as gained or lost, how
 * handles go stale and how bad input is refused. The fixture makes the renderer, one box mesh and
 * a frame with a single camera at the origin looking along -z. Its tests fill in the frame's
 * draws, render it and read the results back, while the quality test needs no renderer and calls
 * qualityForLevel directly.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "app/engine/log.h"
#include "app/render/render.h"

namespace sky::gfx {
namespace {

class NullRenderer : public ::testing::Test {
protected:
    void SetUp() override {
        log::setQuiet(true);
        log::startCapture();
        RendererConfig config;
        config.nullBackend = true;
        config.fontDirectory = std::filesystem::path(SKY_ASSET_DIR) / "fonts";
        renderer = Renderer::create(config);
        ASSERT_TRUE(renderer);
        box = renderer->createMesh(makeBox());
        CameraView view;
        view.camera = Camera::lookAt({0, 0, 0}, {0, 0, -1});
        frame.cameras.push_back(view);
    }
    // Quiet mode and log capture outlive the fixture, so both are switched back for the tests that
    // follow.
    void TearDown() override {
        log::stopCapture();
        log::setQuiet(false);
    }

    MeshDraw boxAt(glm::vec3 p, std::uint64_t key, std::uint32_t layer = 0) {
        MeshDraw d;
        d.mesh = box;
        d.transform = glm::translate(glm::mat4(1.0f), p);
        d.visibilityKey = key;
        d.layer = layer;
        return d;
    }
    // Sorted by key so that tests can index the result whatever order the renderer reports in.
    // Tests call this several times after one render, so reading the changes must not use them up.
    std::vector<VisibilityChange> changes() {
        auto c = renderer->visibilityChanges();
        std::sort(c.begin(), c.end(), [](auto& a, auto& b) { return a.key < b.key; });
        return c;
    }

    std::unique_ptr<Renderer> renderer;
    MeshHandle box;
    FrameDesc frame;
};

TEST_F(NullRenderer, ReportsKeysThatBecomeVisibleAndInvisible) {
    EXPECT_TRUE(renderer->isNull());
    // Key 1 is ahead of the camera and key 2 behind it. The box with key 0 is drawn as well, which
    // brings meshesDrawn to 2, but it gets no entry in the changes.
    frame.meshes = {boxAt({0, 0, -10}, 1), boxAt({0, 0, 10}, 2), boxAt({0, 0, -20}, 0)};
    renderer->render(frame);
    ASSERT_EQ(changes().size(), 1u);
    EXPECT_EQ(changes()[0].key, 1u);
    EXPECT_TRUE(changes()[0].visible);
    EXPECT_EQ(renderer->stats().meshesDrawn, 2);

    renderer->render(frame);  // nothing changed
    EXPECT_TRUE(changes().empty());

    // Boxes 1 and 2 trade sides, so a single frame must report one loss and one gain.
    frame.meshes[0].transform = glm::translate(glm::mat4(1.0f), {0, 0, 10});
    frame.meshes[1].transform = glm::translate(glm::mat4(1.0f), {0, 0, -10});
    renderer->render(frame);
    const auto c = changes();
    ASSERT_EQ(c.size(), 2u);
    EXPECT_EQ(c[0].key, 1u);
    EXPECT_FALSE(c[0].visible);
    EXPECT_EQ(c[1].key, 2u);
    EXPECT_TRUE(c[1].visible);

    frame.meshes.clear();  // a draw that is no longer submitted is no longer seen
    renderer->render(frame);
    ASSERT_EQ(changes().size(), 1u);
    EXPECT_FALSE(changes()[0].visible);
}

TEST_F(NullRenderer, AnyCameraCountsAndCullingMasksApply) {
    CameraView back;
    back.camera = Camera::lookAt({0, 0, 0}, {0, 0, 1});
    // Bit 3 admits layer 3 alone, so this camera accepts key 5 and rejects key 6 on layer 0. Key 7
    // is behind it and counts through the first camera.
    back.cullingMask = 1u << 3;
    frame.cameras.push_back(back);
    frame.meshes = {boxAt({0, 0, 10}, 5, 3), boxAt({0, 0, 12}, 6, 0), boxAt({0, 0, -10}, 7, 3)};
    renderer->render(frame);
    EXPECT_TRUE(renderer->isVisible(5));   // behind the first camera, on the second's layer
    EXPECT_FALSE(renderer->isVisible(6));  // seen only by a camera that masks its layer out
    EXPECT_TRUE(renderer->isVisible(7));
}

TEST_F(NullRenderer, HandlesGoStaleAndBadResourcesAreRefusedWithAMessage) {
    renderer->destroyMesh(box);
    EXPECT_FALSE(renderer->isValid(box));
    const MeshHandle again = renderer->createMesh(makeBox());  // may reuse the slot
    EXPECT_TRUE(renderer->isValid(again));
    EXPECT_FALSE(renderer->isValid(box));
    frame.meshes = {boxAt({0, 0, -10}, 9)};  // stale handle: skipped, not drawn
    renderer->render(frame);
    EXPECT_FALSE(renderer->isVisible(9));

    MeshData broken = makeBox();
    // A box has 24 vertices, so 23 is the highest index that refers to one.
    broken.indices.back() = 999;
    EXPECT_FALSE(renderer->isValid(renderer->createMesh(broken)));
    EXPECT_TRUE(log::capturedContains("out of range"));

    EXPECT_FALSE(renderer->isValid(renderer->loadTexture("no/such/picture.png")));
    EXPECT_TRUE(log::capturedContains("no/such/picture.png"));
    // These 16 bytes fill a 2 x 2 picture at four bytes a pixel; 3 x 2 would need 24 and is
    // refused.
    const std::vector<std::uint8_t> pixels(2 * 2 * 4, 255);
    EXPECT_FALSE(renderer->isValid(renderer->createTexture(3, 2, pixels)));
    const TextureHandle t = renderer->createTexture(2, 2, pixels);
    EXPECT_EQ(renderer->textureSize(t), glm::ivec2(2, 2));
    renderer->destroyTexture(t);
    EXPECT_EQ(renderer->textureSize(t), glm::ivec2(0, 0));
}

TEST(RenderQuality, LevelsScaleEffectsAndClamp) {
    EXPECT_EQ(qualityForLevel(0).shadowMapSize, 0);
    EXPECT_EQ(qualityForLevel(1).shadowMapSize, 0);
    EXPECT_GT(qualityForLevel(3).shadowMapSize, 0);
    EXPECT_GE(qualityForLevel(5).shadowMapSize, qualityForLevel(3).shadowMapSize);
    EXPECT_TRUE(qualityForLevel(5).msaa);
    EXPECT_FALSE(qualityForLevel(1).msaa);
    // Starts at 1 because each level is compared with the one below it.
    for (int level = 1; level <= 5; ++level) {
        EXPECT_GE(qualityForLevel(level).particleScale, qualityForLevel(level - 1).particleScale);
    }
    EXPECT_EQ(qualityForLevel(-4).level, 0);
    EXPECT_EQ(qualityForLevel(99).level, 5);
}

}  // namespace
}  // namespace sky::gfx

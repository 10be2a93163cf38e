/*
 * Backs resource handles with slot pools and turns a frame description into culled views for a
 * derived back end to draw. Creation checks its input, lets the back end upload it and stores the
 * returned id in a record, which the handle leads back to for queries, culling and release. A
 * render() call resets the statistics, culls the meshes against each camera while collecting
 * visibility keys, compares those keys with the previous frame's and then calls drawFrame(). The
 * spheres, views and key sets are members refilled per frame, so they describe the last render()
 * only.
 */
#include "app/render/renderer_core.h"

#include <cmath>

#include "app/engine/log.h"

namespace sky::gfx {

// Without GL the icon pictures are never drawn, so they are not made.
RendererCore::RendererCore(const RendererConfig& config)
    : icons_(config.nullBackend ? IconAtlas{} : buildIconAtlas()) {
    setQuality(config.quality);
    // The order must match font(), which picks index 1 for bold and 0 for anything else.
    const char* files[2] = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"};
    // Without GL nothing is drawn, so the glyphs' distance fields are not made at all.
    Font::LoadOptions options;
    options.metricsOnly = config.nullBackend;
    if (!options.metricsOnly) options.cacheDirectory = userCacheDirectory();
    for (int i = 0; i < 2; ++i) {
        std::string error;
        // A face that fails to load is logged and the loop goes on, so construction still
        // succeeds; fontsLoaded() then reports false even if the other face loaded.
        if (!fonts_[i].load(config.fontDirectory / files[i], &error, options)) {
            log::error("renderer: " + error + "; text will not be drawn");
        }
    }
}

MeshHandle RendererCore::createMesh(const MeshData& data) {
    if (data.indices.empty() || data.vertices.empty() || data.indices.size() % 3 != 0) {
        log::error("renderer: mesh with " + std::to_string(data.vertices.size()) +
                   " vertices and " + std::to_string(data.indices.size()) +
                   " indices is not a triangle list; not created");
        return {};
    }
    // One bad index rejects the whole mesh before anything is uploaded, so a failure leaves no
    // back-end resource behind. With 4 vertices, index 3 passes and index 4 fails.
    for (std::uint32_t i : data.indices) {
        if (i >= data.vertices.size()) {
            log::error("renderer: mesh index " + std::to_string(i) + " out of range; not created");
            return {};
        }
    }
    MeshRecord r;
    MeshData bounded = data;
    bounded.computeBounds();
    r.boundsMin = bounded.boundsMin;
    r.boundsMax = bounded.boundsMax;
    r.indexCount = static_cast<std::uint32_t>(data.indices.size());
    r.backendId = uploadMesh(data);
    return meshes_.insert(r);
}

void RendererCore::destroyMesh(MeshHandle h) {
    if (const MeshRecord* r = meshes_.get(h)) {
        // The record lives in the pool, so its back-end id has to be used before erase() removes
        // it.
        releaseMesh(r->backendId);
        meshes_.erase(h);
    }
}

bool RendererCore::isValid(MeshHandle h) const { return mesh(h) != nullptr; }

TextureHandle RendererCore::loadTexture(const std::filesystem::path& path) {
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgba;
    std::string error;
    if (!decodeImageFile(path, &w, &h, &rgba, &error)) {
        log::error("renderer: " + error);
        return {};
    }
    return createTexture(w, h, rgba);
}

TextureHandle RendererCore::createTexture(int width, int height,
                                          std::span<const std::uint8_t> rgba) {
    // Width is widened first so that the product is worked out in size_t rather than int. A 2x2
    // texture needs exactly 16 bytes.
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<std::size_t>(width) * height * 4) {
        log::error("renderer: texture " + std::to_string(width) + "x" + std::to_string(height) +
                   " with " + std::to_string(rgba.size()) + " bytes is malformed; not created");
        return {};
    }
    TextureRecord r{width, height, uploadTexture(width, height, rgba.data())};
    return textures_.insert(r);
}

void RendererCore::destroyTexture(TextureHandle h) {
    if (const TextureRecord* r = textures_.get(h)) {
        releaseTexture(r->backendId);
        textures_.erase(h);
    }
}

bool RendererCore::isValid(TextureHandle h) const { return texture(h) != nullptr; }

glm::ivec2 RendererCore::textureSize(TextureHandle h) const {
    const TextureRecord* r = texture(h);
    return r ? glm::ivec2(r->width, r->height) : glm::ivec2(0);
}

glm::vec2 RendererCore::measureText(std::string_view text, float size, FontFace face) const {
    return font(face).measure(text, size);
}

void RendererCore::setQuality(int level) {
    // The whole settings row is replaced, so an earlier setAntiAliasing() choice is lost and has
    // to be made again after this call.
    quality_ = qualityForLevel(level);
    particles_.setBudgetScale(quality_.particleScale);
}

void RendererCore::dropUploadedPixels() {
    // Swapped with an empty vector: assigning {} keeps the capacity.
    decltype(icons_.rgba)().swap(icons_.rgba);
    for (Font& f : fonts_) f.dropAtlasPixels();
}

// The release calls are virtual, so this has to run while the derived back end still exists; by
// the time this base class is destroyed they can no longer reach it.
void RendererCore::releaseAll() {
    meshes_.forEach([this](MeshRecord& r) { releaseMesh(r.backendId); });
    textures_.forEach([this](TextureRecord& r) { releaseTexture(r.backendId); });
    meshes_ = {};
    textures_ = {};
}

void RendererCore::cull(const FrameDesc& frame) {
    spheres_.resize(frame.meshes.size());
    for (std::size_t i = 0; i < frame.meshes.size(); ++i) {
        const MeshRecord* r = mesh(frame.meshes[i].mesh);
        // A negative radius marks a stale handle. The entry is kept so that spheres_ stays index
        // for index in step with frame.meshes.
        spheres_[i] = r ? boundingSphere(r->boundsMin, r->boundsMax, frame.meshes[i].transform)
                        : Sphere{glm::vec3(0.0f), -1.0f};
    }
    views_.resize(frame.cameras.size());
    const float fw = static_cast<float>(frame.framebufferWidth);
    const float fh = static_cast<float>(frame.framebufferHeight);
    for (std::size_t v = 0; v < frame.cameras.size(); ++v) {
        const CameraView& cv = frame.cameras[v];
        CulledView& out = views_[v];
        // Points into the caller's frame, so the view is usable only while that frame lives.
        out.view = &cv;
        out.x = static_cast<int>(std::lround(cv.viewport.x * fw));
        out.width = std::max(1, static_cast<int>(std::lround(cv.viewport.z * fw)));
        out.height = std::max(1, static_cast<int>(std::lround(cv.viewport.w * fh)));
        // The viewport counts y from the top as a fraction, the framebuffer from the bottom in
        // pixels. With a height of 720, y = 0.25 and a view height of 0.5, the top edge is at 720
        // - 180 = 540 and the bottom at 540 - 360 = 180.
        out.y = static_cast<int>(std::lround(fh - cv.viewport.y * fh)) - out.height;
        out.viewMatrix = cv.camera.viewMatrix();
        out.projection = cv.camera.projectionMatrix(static_cast<float>(out.width) / out.height);
        out.viewProjection = out.projection * out.viewMatrix;
        const Frustum frustum(out.viewProjection);
        out.visible.clear();
        for (std::size_t i = 0; i < frame.meshes.size(); ++i) {
            const MeshDraw& d = frame.meshes[i];
            if (spheres_[i].radius < 0.0f) continue;
            // The range check comes first because shifting a 32-bit value by 32 or more is
            // undefined.
            if (d.layer >= 32 || (cv.cullingMask & (1u << d.layer)) == 0) continue;
            if (!frustum.containsSphere(spheres_[i].centre, spheres_[i].radius)) continue;
            out.visible.push_back(static_cast<std::uint32_t>(i));
            // The set is shared by the cameras, so a key counts as visible when at least one
            // camera or one mesh carrying it passes. Key 0 means the mesh is not tracked.
            if (d.visibilityKey != 0) seen_.insert(d.visibilityKey);
            stats_.triangles += static_cast<int>(mesh(d.mesh)->indexCount / 3);
        }
        stats_.meshesDrawn += static_cast<int>(out.visible.size());
    }
}

void RendererCore::updateVisibility() {
    changes_.clear();
    for (std::uint64_t key : seen_) {
        // If keys 1 and 2 were visible and 2 and 3 are seen now, the changes are 3 appearing and 1
        // disappearing; 2 is not reported.
        if (!visible_.count(key)) changes_.push_back({key, true});
    }
    for (std::uint64_t key : visible_) {
        if (!seen_.count(key)) changes_.push_back({key, false});
    }
    visible_.swap(seen_);
    seen_.clear();
}

void RendererCore::render(const FrameDesc& frame) {
    stats_ = {};
    stats_.meshesSubmitted = static_cast<int>(frame.meshes.size());
    stats_.uiDraws = static_cast<int>(frame.ui.items().size());
    stats_.particles = static_cast<int>(particles_.liveParticles());
    // Culling fills seen_, which updateVisibility() consumes and empties, so the two must stay in
    // this order.
    cull(frame);
    updateVisibility();
    drawFrame(frame, views_);
}

}  // namespace sky::gfx

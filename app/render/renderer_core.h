// What every back end shares: resource handles, fonts, icons, particles, quality, culling and
// visibility reports. A back end only uploads resources and draws the culled views.
#pragma once

#include <unordered_set>
#include <vector>

#include "app/engine/slot_pool.h"
#include "app/render/camera.h"
#include "app/render/font.h"
#include "app/render/frame.h"
#include "app/render/handles.h"
#include "app/render/icons.h"
#include "app/render/mesh_data.h"
#include "app/render/particles.h"
#include "app/render/quality.h"
#include "app/render/renderer.h"
#include "app/render/ui_list.h"

namespace sky::gfx {

struct MeshRecord {
    glm::vec3 boundsMin{0.0f}, boundsMax{0.0f};
    std::uint32_t indexCount = 0;
    std::uint32_t backendId = 0;
};

struct TextureRecord {
    int width = 0, height = 0;
    std::uint32_t backendId = 0;
};

/// One camera view after culling.
struct CulledView {
    const CameraView* view = nullptr;
    int x = 0, y = 0, width = 0, height = 0;  ///< framebuffer pixels, bottom-left origin
    glm::mat4 viewMatrix{1.0f}, projection{1.0f}, viewProjection{1.0f};
    std::vector<std::uint32_t> visible;       ///< indices into FrameDesc::meshes
};

class RendererCore : public Renderer {
public:
    explicit RendererCore(const RendererConfig& config);

    MeshHandle createMesh(const MeshData& data) override;
    void destroyMesh(MeshHandle mesh) override;
    bool isValid(MeshHandle mesh) const override;
    TextureHandle loadTexture(const std::filesystem::path& path) override;
    TextureHandle createTexture(int width, int height,
                                std::span<const std::uint8_t> rgba) override;
    void destroyTexture(TextureHandle texture) override;
    bool isValid(TextureHandle texture) const override;
    glm::ivec2 textureSize(TextureHandle texture) const override;
    glm::vec2 measureText(std::string_view text, float size, FontFace font) const override;
    bool fontsLoaded() const override { return fonts_[0].loaded() && fonts_[1].loaded(); }
    void setQuality(int level) override;
    void setAntiAliasing(bool on) override { quality_.msaa = on; }
    const QualitySettings& quality() const override { return quality_; }
    ParticleSystem& particles() override { return particles_; }
    void render(const FrameDesc& frame) override;
    const std::vector<VisibilityChange>& visibilityChanges() const override { return changes_; }
    bool isVisible(std::uint64_t key) const override { return visible_.count(key) != 0; }
    const FrameStats& stats() const override { return stats_; }

protected:
    virtual std::uint32_t uploadMesh(const MeshData& data) = 0;
    virtual void releaseMesh(std::uint32_t backendId) = 0;
    virtual std::uint32_t uploadTexture(int width, int height, const std::uint8_t* rgba) = 0;
    virtual void releaseTexture(std::uint32_t backendId) = 0;
    virtual void drawFrame(const FrameDesc& frame, const std::vector<CulledView>& views) = 0;

    const MeshRecord* mesh(MeshHandle h) const { return meshes_.get(h); }
    const TextureRecord* texture(TextureHandle h) const {
        return textures_.get(h);
    }
    const Font& font(FontFace face) const { return fonts_[face == FontFace::Bold ? 1 : 0]; }
    const IconAtlas& icons() const { return icons_; }
    FrameStats& mutableStats() { return stats_; }
    /// World bounding sphere of frame.meshes[i], worked out once per frame by the culling
    /// (radius < 0 when the mesh handle is stale).
    const Sphere& meshSphere(std::size_t i) const { return spheres_[i]; }
    /// Frees the CPU copies of the icon and glyph atlases once the back end has its own.
    void dropUploadedPixels();
    /// Releases every resource through the back end (call from the back end's destructor).
    void releaseAll();

private:
    void cull(const FrameDesc& frame);
    void updateVisibility();

    QualitySettings quality_;
    SlotPool<MeshRecord, MeshHandle> meshes_;
    SlotPool<TextureRecord, TextureHandle> textures_;
    Font fonts_[2];
    IconAtlas icons_;
    ParticleSystem particles_;
    std::vector<CulledView> views_;
    std::vector<Sphere> spheres_;
    std::unordered_set<std::uint64_t> visible_, seen_;
    std::vector<VisibilityChange> changes_;
    FrameStats stats_;
};

/// Decodes an image file to RGBA8; false with *error set when it cannot.
bool decodeImageFile(const std::filesystem::path& path, int* width, int* height,
                     std::vector<std::uint8_t>* rgba, std::string* error);

std::unique_ptr<Renderer> createNullRenderer(const RendererConfig& config);
std::unique_ptr<Renderer> createGlRenderer(const RendererConfig& config, std::string* error);

}  // namespace sky::gfx

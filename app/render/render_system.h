// The render system: each frame it turns the live scene's render components (cameras, light,
// render settings, mesh renderers, terrain, water, particle emitters) and the interface's
// draw list into one frame for the renderer, and reports visibility changes back to the
// objects' components.
#pragma once

#include <functional>
#include <memory>
#include <unordered_map>
#include <unordered_set>

#include "app/engine/engine.h"
#include "app/render/components.h"
#include "app/render/detail.h"
#include "app/render/render.h"

namespace sky {

namespace ui {
struct UiDrawCmd;
}

class RenderSystem : public EngineSystem {
public:
    /// Renders with `renderer` (a null renderer draws nothing but keeps the bookkeeping).
    RenderSystem(std::unique_ptr<gfx::Renderer> renderer, std::filesystem::path assetRoot);
    ~RenderSystem() override;

    /// Supplies the interface's draws for a screen size (the UI system plugs in here).
    using UiSource = std::function<void(std::vector<ui::UiDrawCmd>&, int width, int height)>;
    void setUiSource(UiSource source) { uiSource_ = std::move(source); }
    /// Extra 2D draws after the interface (advert placeholders, overlays).
    using OverlaySource = std::function<void(gfx::UiList&, int width, int height)>;
    void addOverlaySource(OverlaySource source) { overlays_.push_back(std::move(source)); }
    void setFramebufferSize(int width, int height, float uiScale = 1.f);

    void render(World& world) override;
    void objectDestroyed(World& world, SceneObject& object) override;

    gfx::Renderer& renderer() { return *renderer_; }
    /// Whether 3D drawing happens at all (false for a headless run without GL).
    bool drawing() const { return !renderer_->isNull(); }

private:
    gfx::MeshHandle meshFor(const std::string& primitive);
    /// One piece of a large model: its meshes from the full one to the coarsest (one for
    /// water), what each costs in accuracy, and its bounding sphere in the model's own frame.
    struct Tile {
        std::vector<gfx::MeshHandle> meshes;
        std::vector<gfx::DetailLevel> levels;
        glm::vec3 centre{0.f};
        float radius = 0.f;
        glm::vec3 halfSize{0.f};  // of its bounding box, which `centre` is the middle of
        /// For terrain, per level: the shadow map draws the mesh's first this many indices,
        /// and a level with none casts nothing (the flat floor of a terrain). Empty: the whole
        /// mesh casts.
        std::vector<std::uint32_t> shadowIndexCounts;
        void addLevel(gfx::MeshHandle mesh, gfx::DetailLevel level = {}) {
            meshes.push_back(mesh);
            levels.push_back(level);
        }
    };
    using Tiles = std::vector<Tile>;
    const Tiles& meshForParts(const MeshRenderer& r);
    static Tile tileFor(const gfx::MeshData& bounds);
    Tiles upload(const gfx::MeshData& mesh);
    Tiles uploadTerrain(const gfx::MeshData& grid, int cellsX, int cellsZ, float cellSize);
    void releaseTiles(const Tiles& tiles);
    void addTiles(const Tiles& tiles, gfx::MeshDraw draw, gfx::FrameDesc& frame) const;
    void collect(World& world, gfx::FrameDesc& frame);
    void buildEnvironment(World& world, gfx::FrameDesc& frame);
    void buildUi(gfx::FrameDesc& frame);
    void updateParticles(World& world, const glm::vec3& cameraPos);
    void deliverVisibility(World& world);
    void trackHiddenRenderers(const gfx::FrameDesc& frame);
    void logStats();
    void dropModelsOfOldScenes();

    std::unique_ptr<gfx::Renderer> renderer_;
    std::filesystem::path assetRoot_;
    UiSource uiSource_;
    std::vector<OverlaySource> overlays_;
    std::unordered_map<std::string, gfx::MeshHandle> primitives_;
    // Composite models by content hash, terrain and water by component key; large ones are
    // cut into tiles so culling can drop what a view does not see.
    std::unordered_map<std::uint64_t, Tiles> models_;
    std::unordered_map<std::uint64_t, std::uint64_t> rendererModel_; // component key -> hash
    std::unordered_set<std::uint64_t> compositeModels_;  // the keys of models_ that are hashes
    int sceneLoadsSeen_ = 0;
    std::unordered_map<std::uint64_t, gfx::EmitterHandle> emitters_;
    std::unordered_map<std::string, gfx::TextureHandle> textures_;
    std::unordered_map<std::uint64_t, Ref<Component>> visibilityOwners_;
    std::vector<Ref<MeshRenderer>> hidden_;                 // switched-off renderers this frame
    std::vector<gfx::VisibilityChange> hiddenChanges_;
    int width_ = 1280, height_ = 720;
    float uiScale_ = 1.f;
    struct UiSize {
        int width, height;
    };
    /// The interface's size in window pixels.
    UiSize uiSize() const;
    double lastTime_ = 0;
    glm::vec3 cameraPosition_{0.f};
    gfx::DetailView detailView_;  // the current camera's, for choosing far tiles' meshes
    int framesSinceStats_ = 540;  // the first line comes after 60 frames
};

}  // namespace sky

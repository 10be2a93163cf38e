// The renderer interface: resources by handle, text measuring, quality, particles, and one
// render() per frame with visibility reports. A GL back end draws; the null back end does
// everything else without GL for headless runs.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "app/render/frame.h"
#include "app/render/handles.h"
#include "app/render/mesh_data.h"
#include "app/render/particles.h"
#include "app/render/quality.h"
#include "app/render/ui_list.h"

namespace sky::gfx {

struct RendererConfig {
    bool nullBackend = false;             ///< no GL at all: nothing drawn, everything else works
    std::filesystem::path fontDirectory;  ///< holds DejaVuSans.ttf and DejaVuSans-Bold.ttf
    int quality = 3;
};

/// Visibility change of one visibility key since the previous frame.
struct VisibilityChange {
    std::uint64_t key = 0;
    bool visible = false;
};

struct FrameStats {
    int meshesSubmitted = 0;
    int meshesDrawn = 0;        ///< summed over cameras, after culling
    int triangles = 0;
    int shadowTriangles = 0;    ///< drawn into the shadow map
    int uiDraws = 0;
    int drawCalls = 0;
    int particles = 0;
};

class Renderer {
public:
    /// GL back end needs a current 3.3 core context. Null when it cannot start (logged with
    /// the reason in *error).
    static std::unique_ptr<Renderer> create(const RendererConfig& config,
                                            std::string* error = nullptr);
    virtual ~Renderer() = default;

    virtual bool isNull() const = 0;

    /// Uploads a mesh once; draw it any number of times by handle.
    virtual MeshHandle createMesh(const MeshData& data) = 0;
    virtual void destroyMesh(MeshHandle mesh) = 0;
    virtual bool isValid(MeshHandle mesh) const = 0;

    /// Loads a PNG (or any stb_image format); an invalid handle and a logged error on failure.
    virtual TextureHandle loadTexture(const std::filesystem::path& path) = 0;
    /// RGBA8 pixels, rows top to bottom.
    virtual TextureHandle createTexture(int width, int height,
                                        std::span<const std::uint8_t> rgba) = 0;
    virtual void destroyTexture(TextureHandle texture) = 0;
    virtual bool isValid(TextureHandle texture) const = 0;
    /// Size in pixels (0, 0 for an invalid handle).
    virtual glm::ivec2 textureSize(TextureHandle texture) const = 0;

    /// Width and height in pixels of a single line of text (height: the font's line height).
    virtual glm::vec2 measureText(std::string_view text, float size,
                                  FontFace font = FontFace::Regular) const = 0;
    /// False when the fonts could not be loaded (text then draws nothing and measures 0).
    virtual bool fontsLoaded() const = 0;

    /// Sets the level's settings, anti-aliasing included (`msaa` of its row).
    virtual void setQuality(int level) = 0;
    /// Switches multisampled anti-aliasing on or off from the next frame (where the window
    /// was created with multisampling; elsewhere only the setting changes).
    virtual void setAntiAliasing(bool on) = 0;
    virtual const QualitySettings& quality() const = 0;

    virtual ParticleSystem& particles() = 0;

    /// Culls, draws every camera view, then particles and the interface; reports visibility.
    virtual void render(const FrameDesc& frame) = 0;
    /// Keys that became visible or invisible during the last render().
    virtual const std::vector<VisibilityChange>& visibilityChanges() const = 0;
    virtual bool isVisible(std::uint64_t key) const = 0;
    virtual const FrameStats& stats() const = 0;
};

}  // namespace sky::gfx

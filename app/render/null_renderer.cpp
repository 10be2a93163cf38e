// The renderer without GL: resources are bookkept, frames are culled and reported, nothing is
// drawn. Headless tests and bots use it so game code never checks for a display.
#include "app/render/renderer_core.h"

namespace sky::gfx {
namespace {

class NullRenderer final : public RendererCore {
public:
    explicit NullRenderer(const RendererConfig& config) : RendererCore(config) {}
    bool isNull() const override { return true; }

protected:
    std::uint32_t uploadMesh(const MeshData&) override { return 0; }
    void releaseMesh(std::uint32_t) override {}
    std::uint32_t uploadTexture(int, int, const std::uint8_t*) override { return 0; }
    void releaseTexture(std::uint32_t) override {}
    void drawFrame(const FrameDesc&, const std::vector<CulledView>&) override {}
};

}  // namespace

std::unique_ptr<Renderer> createNullRenderer(const RendererConfig& config) {
    return std::make_unique<NullRenderer>(config);
}

std::unique_ptr<Renderer> Renderer::create(const RendererConfig& config, std::string* error) {
    if (config.nullBackend) return createNullRenderer(config);
    return createGlRenderer(config, error);
}

}  // namespace sky::gfx

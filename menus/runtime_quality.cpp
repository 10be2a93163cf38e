// The quality switches of the settings dialog, applied to the renderer and the window:
// the menu writes the wanted values into the GraphicsQuality service and this system carries
// them out at the start of the next frame. Until the player picks a preset the renderer keeps
// the quality it started with (`--quality N` or the default).
#include "app/engine/engine.h"
#include "app/platform/platform.h"
#include "app/render/render_system.h"
#include "menus/graphics_quality.h"

#include <memory>

namespace sky {
namespace {

class QualityApplier : public EngineSystem {
public:
    GraphicsQuality wanted;

    /// Takes the renderer's current settings as both wanted and applied.
    void startFrom(World& world) {
        if (auto* r = world.service<RenderSystem>()) {
            wanted.qualityLevel = r->renderer().quality().level;
            wanted.antiAliasing = r->renderer().quality().msaa ? 1 : 0;
        }
        applied_ = wanted;
        applied_.vSyncCount = -1;  // the first frame sets the presets' vertical sync (off)
    }

    void beginFrame(World& world) override {
        if (wanted.qualityLevel == applied_.qualityLevel && wanted.vSyncCount == applied_.vSyncCount &&
            wanted.antiAliasing == applied_.antiAliasing) {
            return;
        }
        if (auto* r = world.service<RenderSystem>()) {
            r->renderer().setQuality(wanted.qualityLevel);
            r->renderer().setAntiAliasing(wanted.antiAliasing > 0);
        }
        if (wanted.vSyncCount != applied_.vSyncCount) {
            if (auto* p = world.service<Platform>(); p && !p->isHeadless()) {
                if (!p->setVsync(wanted.vSyncCount > 0) && wanted.vSyncCount > 0) {
                    log::info("vertical sync was refused by the driver");
                }
            }
        }
        log::info("quality level " + std::to_string(wanted.qualityLevel) + ", anti-aliasing " +
                  (wanted.antiAliasing > 0 ? "on" : "off"));
        applied_ = wanted;
    }

private:
    GraphicsQuality applied_;
};

}  // namespace

std::shared_ptr<EngineSystem> installGraphicsQuality(World& world) {
    auto applier = std::make_shared<QualityApplier>();
    applier->startFrom(world);
    world.addSystem(applier.get());
    world.provide<GraphicsQuality>(&applier->wanted);
    return applier;
}

}  // namespace sky

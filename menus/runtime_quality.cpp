// The quality switches of the settings dialog, applied to the renderer and the window:
// the menu writes the wanted values into the GraphicsQuality service and this system carries
// them out at the start of the next frame.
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
    void beginFrame(World& world) override {
        if (wanted.qualityLevel == applied_.qualityLevel && wanted.vSyncCount == applied_.vSyncCount &&
            wanted.antiAliasing == applied_.antiAliasing && started_) {
            return;
        }
        started_ = true;
        if (auto* r = world.service<RenderSystem>()) r->renderer().setQuality(wanted.qualityLevel);
        if (auto* p = world.service<Platform>(); p && !p->isHeadless()) {
            if (!p->setVsync(wanted.vSyncCount > 0) && wanted.vSyncCount > 0) {
                log::info("vertical sync was refused by the driver");
            }
        }
        if (wanted.antiAliasing != applied_.antiAliasing && started_) {
            log::info("anti-aliasing " + std::to_string(wanted.antiAliasing) + " applies from the next start");
        }
        applied_ = wanted;
    }

private:
    GraphicsQuality applied_;
    bool started_ = false;
};

}  // namespace

std::shared_ptr<EngineSystem> installGraphicsQuality(World& world) {
    auto applier = std::make_shared<QualityApplier>();
    world.addSystem(applier.get());
    world.provide<GraphicsQuality>(&applier->wanted);
    return applier;
}

}  // namespace sky

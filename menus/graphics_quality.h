// The engine's quality switches the settings dialog sets: a quality level (an index into the
// renderer's table of presets), the vertical-sync count and the anti-aliasing level. The
// renderer provides one as a world service and applies it; without one the choice is logged.
#pragma once

#include <memory>

namespace sky {

class EngineSystem;
class World;

struct GraphicsQuality {
    int qualityLevel = 5;
    int vSyncCount = 0;
    int antiAliasing = 0;
    /// False: the level takes effect without applying expensive changes at once.
    bool expensiveChangesApplied = true;

    void setQualityLevel(int level, bool applyExpensiveChanges) {
        qualityLevel = level;
        expensiveChangesApplied = applyExpensiveChanges;
    }
};

/// Adds the system that applies the wanted quality to the renderer and the window at the start
/// of each frame, and provides its GraphicsQuality as a world service. The caller keeps the
/// returned system alive as long as the world runs.
std::shared_ptr<EngineSystem> installGraphicsQuality(World& world);

}  // namespace sky

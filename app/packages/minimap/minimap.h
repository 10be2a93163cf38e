// The minimap: a top-down view in a corner of the interface that follows a target the game
// sets and shows map items (parking spots, stops, the player) as coloured markers. Items are
// components anywhere in the scene; removing one takes its marker off the map.
#pragma once

#include <vector>

#include "app/engine/engine.h"
#include "app/scenedata/registry.h"

namespace sky {

namespace gfx {
class UiList;
}
namespace ui {
class UiSystem;
}

class MinimapItem : public Component {
    SKY_COMPONENT(MinimapItem)
public:
    data::Color color{0.2f, 0.8f, 1.f, 1.f};
    float size = 14.f;        ///< marker size in pixels
    bool removed = false;
    /// Takes the marker off the map; with `destroyObject`, its object goes too.
    void DestroyItem(bool destroyObject);
    bool wantsUpdate() const override { return false; }
};

class Minimap : public Component {
    SKY_COMPONENT(Minimap)
public:
    Ref<SceneObject> target;
    float worldRadius = 120.f;  ///< metres from the centre to the edge of the map
    bool rotateWithTarget = true;
    data::Color background{0.08f, 0.12f, 0.18f, 0.78f};
    data::Color frame{1.f, 1.f, 1.f, 0.85f};

    void setTarget(SceneObject* t) { target = t; }
    /// Where an item at a world position sits on the map, in [-1, 1] on each axis (may lie
    /// outside when the item is off the map).
    glm::vec2 mapPosition(const glm::vec3& world) const;
    bool wantsUpdate() const override { return false; }
};

/// Draws every active minimap of the world with its items (the runtime plugs this into the
/// render system's overlays).
void drawMinimaps(World& world, ui::UiSystem& ui, gfx::UiList& out);

/// Registers this library's component types with the scene-data registry.
void registerMinimapComponents(data::Registry& registry);

}  // namespace sky

#include "app/packages/minimap/minimap.h"

#include <cmath>
#include <limits>

#include "app/render/render.h"
#include "app/ui/ui.h"

namespace sky {

void MinimapItem::DestroyItem(bool destroyObject) {
    removed = true;
    if (destroyObject) world().destroy(object());
}

glm::vec2 Minimap::mapPosition(const glm::vec3& world) const {
    SceneObject* t = target.get();
    glm::vec3 centre = t ? t->transform().position() : glm::vec3(0.f);
    glm::vec2 d(world.x - centre.x, world.z - centre.z);
    if (rotateWithTarget && t) {
        glm::vec3 f = t->transform().forward();
        float heading = std::atan2(f.x, f.z);
        float c = std::cos(heading), s = std::sin(heading);
        d = glm::vec2(c * d.x - s * d.y, s * d.x + c * d.y);
    }
    // Screen y grows downwards, so "ahead" (+z) is up on the map.
    return glm::vec2(d.x, -d.y) / worldRadius;
}

namespace {

// The outermost canvas an interface object is drawn with; nullptr when none.
const ui::Canvas* rootCanvas(const SceneObject& object) {
    const ui::Canvas* canvas = nullptr;
    for (const SceneObject* o = &object; o; o = o->parent()) {
        if (auto* c = o->component<ui::Canvas>()) canvas = c;
    }
    return canvas;
}

// The map is drawn after the whole interface, so where a canvas drawn above its own (a
// dialog, a loading screen) lies over it, it steps aside instead of showing through.
bool underHigherCanvas(ui::UiSystem& ui, const Minimap& m, const ui::UiRect& r) {
    const ui::Canvas* own = rootCanvas(m.object());
    int order = own ? own->sortingOrder : std::numeric_limits<int>::min();
    const float inset = 4.f;
    const glm::vec2 probes[] = {r.centre(),
                                {r.x + inset, r.y + inset},
                                {r.x + r.w - inset, r.y + inset},
                                {r.x + inset, r.y + r.h - inset},
                                {r.x + r.w - inset, r.y + r.h - inset}};
    for (glm::vec2 p : probes) {
        SceneObject* hit = ui.hitTest(p);
        const ui::Canvas* c = hit ? rootCanvas(*hit) : nullptr;
        if (c && c != own && c->sortingOrder > order) return true;
    }
    return false;
}

}  // namespace

void drawMinimaps(World& world, ui::UiSystem& ui, gfx::UiList& out) {
    auto items = world.findComponents<MinimapItem>();
    for (Minimap* m : world.findComponents<Minimap>()) {
        if (!m->isActiveAndEnabled()) continue;
        ui::UiRect r = ui.screenRect(m->object());
        if (r.empty() || underHigherCanvas(ui, *m, r)) continue;
        gfx::Rect rect{r.x, r.y, r.w, r.h};
        float radius = std::min(r.w, r.h) * 0.5f;
        out.panel(rect, radius, m->background.vec(), m->background.vec() * 0.9f, 3.f, m->frame.vec());
        glm::vec2 c = r.centre();
        for (MinimapItem* it : items) {
            if (it->removed || !it->isActiveAndEnabled()) continue;
            glm::vec2 p = m->mapPosition(it->transform().position());
            float len = glm::length(p);
            if (len > 0.9f) p *= 0.9f / len;  // off-map items sit on the rim
            glm::vec2 s = c + p * radius;
            float h = it->size;
            out.roundedRect({s.x - h / 2, s.y - h / 2, h, h}, h / 2, it->color.vec());
        }
        // The target itself: a bright arrow-like dot in the middle.
        out.roundedRect({c.x - 7, c.y - 7, 14, 14}, 7, {1.f, 0.85f, 0.2f, 1.f});
        out.roundedRect({c.x - 3, c.y - 12, 6, 8}, 3, {1.f, 0.85f, 0.2f, 1.f});
    }
}

SKY_REGISTER_COMPONENT(MinimapItem, [](data::TypeBuilder<MinimapItem>& t) {
    t.field("color", &MinimapItem::color);
    t.field("size", &MinimapItem::size);
    t.op("DestroyItem", &MinimapItem::DestroyItem);
});

SKY_REGISTER_COMPONENT(Minimap, [](data::TypeBuilder<Minimap>& t) {
    t.field("target", &Minimap::target);
    t.field("worldRadius", &Minimap::worldRadius);
    t.field("rotateWithTarget", &Minimap::rotateWithTarget);
    t.field("background", &Minimap::background);
    t.field("frame", &Minimap::frame);
});

void registerMinimapComponents(data::Registry& registry) {
    registry.add<MinimapItem>();
    registry.add<Minimap>();
}

}  // namespace sky

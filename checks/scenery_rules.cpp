// The 3-D set dressing of the scenes: the aeroplanes parked side by side in the menu's hangar
// stand apart with room between the wingtips, so from no angle does a wing or tail seem to
// pass through another aeroplane. Each drawn part counts with its box in the world.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include <glm/gtc/matrix_transform.hpp>

#include "app/render/components.h"
#include "checks/scene_names.h"
#include "checks/shipped_data_checks.h"

namespace sky::checks {
namespace {

using namespace names;

/// Metres kept free between two parked aeroplanes' parts, seen from above.
constexpr float kWingtipClearance = 0.3f;

struct Box {
    glm::vec3 lo{1e30f}, hi{-1e30f};
    void add(const glm::vec3& p) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    /// Seen from above, the two boxes come closer than `clearance` (heights are ignored: a
    /// wing over another wing still reads as crossing it).
    bool crowds(const Box& o, float clearance) const {
        return lo.x < o.hi.x + clearance && o.lo.x < hi.x + clearance && lo.z < o.hi.z + clearance &&
               o.lo.z < hi.z + clearance;
    }
};

std::string clearanceText() {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f m", static_cast<double>(kWingtipClearance));
    return text;
}

/// Half extents of the unit primitives the renderer draws (all centred on the origin).
glm::vec3 halfExtent(const std::string& mesh) {
    if (mesh == "capsule") return {0.5f, 1.0f, 0.5f};
    if (mesh == "torus") return {0.65f, 0.15f, 0.65f};
    if (mesh == "plane") return {0.5f, 0.0f, 0.5f};
    return glm::vec3(0.5f);
}

Box worldBox(const glm::mat4& m, const glm::vec3& half) {
    Box b;
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 corner((i & 1 ? 1.f : -1.f) * half.x, (i & 2 ? 1.f : -1.f) * half.y,
                               (i & 4 ? 1.f : -1.f) * half.z);
        b.add(glm::vec3(m * glm::vec4(corner, 1.f)));
    }
    return b;
}

/// The world boxes of every drawn part at or below `o`.
std::vector<Box> partBoxes(const SceneObject& o) {
    std::vector<Box> boxes;
    for (Component* c : componentsBelow(o, kMeshRenderer)) {
        const auto* r = dynamic_cast<const MeshRenderer*>(c);
        if (!r) continue;
        const glm::mat4 world = r->transform().worldMatrix();
        if (r->parts.empty()) {
            boxes.push_back(worldBox(world, halfExtent(r->mesh)));
            continue;
        }
        for (const ModelPartDef& p : r->parts) {
            glm::mat4 m = glm::translate(world, p.position) * glm::mat4_cast(eulerDegreesToQuat(p.rotation));
            boxes.push_back(worldBox(glm::scale(m, p.scale), halfExtent(p.mesh)));
        }
    }
    return boxes;
}

void parkedAeroplanesApart(const SceneView& view, std::vector<std::string>& errors) {
    std::vector<const SceneObject*> parked;
    for (const SceneObject* o : view.objects()) {
        if (o->name().rfind(kParkedPrefix, 0) == 0) parked.push_back(o);
    }
    if (parked.size() < 2) {
        errors.push_back(view.message(nullptr, "fewer than two parked aeroplanes ('" + std::string(kParkedPrefix) +
                                                   "...') in the hangar", "scenery/parked-apart"));
        return;
    }
    std::vector<std::vector<Box>> boxes;
    for (const SceneObject* o : parked) boxes.push_back(partBoxes(*o));
    for (std::size_t a = 0; a < parked.size(); ++a) {
        for (std::size_t b = a + 1; b < parked.size(); ++b) {
            int touching = 0;
            for (const Box& x : boxes[a]) {
                for (const Box& y : boxes[b]) touching += x.crowds(y, kWingtipClearance) ? 1 : 0;
            }
            if (touching > 0) {
                errors.push_back(view.message(parked[a],
                                              "stands within " + clearanceText() + " of " + parked[b]->name() +
                                                  " seen from above (" + std::to_string(touching) +
                                                  " pairs of parts)",
                                              "scenery/parked-apart"));
            }
        }
    }
}

}  // namespace

std::vector<Rule> sceneryRules() {
    return {{"scenery/parked-apart", kMenuScene, parkedAeroplanesApart}};
}

}  // namespace sky::checks

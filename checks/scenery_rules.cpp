// The 3-D set dressing of the scenes: the aeroplanes parked side by side in the menu's hangar
// stand apart with room between the wingtips, so from no angle does a wing or tail seem to
// pass through another aeroplane, and in the menu camera's picture no aeroplane passes in
// front of another at the screen shapes the game is played on. Each drawn part counts with its
// box in the world (and, on screen, with the outline of that box's corners).
#include <algorithm>
#include <array>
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

using Corners = std::array<glm::vec3, 8>;

Corners worldCorners(const glm::mat4& m, const glm::vec3& half) {
    Corners out;
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 corner((i & 1 ? 1.f : -1.f) * half.x, (i & 2 ? 1.f : -1.f) * half.y,
                               (i & 4 ? 1.f : -1.f) * half.z);
        out[static_cast<std::size_t>(i)] = glm::vec3(m * glm::vec4(corner, 1.f));
    }
    return out;
}

/// The world corners of the box of every drawn part at or below `o`.
std::vector<Corners> partCorners(const SceneObject& o) {
    std::vector<Corners> parts;
    for (Component* c : componentsBelow(o, kMeshRenderer)) {
        const auto* r = dynamic_cast<const MeshRenderer*>(c);
        if (!r) continue;
        const glm::mat4 world = r->transform().worldMatrix();
        if (r->parts.empty()) {
            parts.push_back(worldCorners(world, halfExtent(r->mesh)));
            continue;
        }
        for (const ModelPartDef& p : r->parts) {
            glm::mat4 m = glm::translate(world, p.position) * glm::mat4_cast(eulerDegreesToQuat(p.rotation));
            parts.push_back(worldCorners(glm::scale(m, p.scale), halfExtent(p.mesh)));
        }
    }
    return parts;
}

/// The world boxes of every drawn part at or below `o`.
std::vector<Box> partBoxes(const SceneObject& o) {
    std::vector<Box> boxes;
    for (const Corners& corners : partCorners(o)) {
        Box b;
        for (const glm::vec3& p : corners) b.add(p);
        boxes.push_back(b);
    }
    return boxes;
}

std::vector<const SceneObject*> parkedAeroplanes(const SceneView& view) {
    std::vector<const SceneObject*> parked;
    for (const SceneObject* o : view.objects()) {
        if (o->name().rfind(kParkedPrefix, 0) == 0) parked.push_back(o);
    }
    return parked;
}

void parkedAeroplanesApart(const SceneView& view, std::vector<std::string>& errors) {
    const std::vector<const SceneObject*> parked = parkedAeroplanes(view);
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

// --- the menu camera's picture ------------------------------------------------------------------

/// Pixels kept free between two parked aeroplanes in the picture.
constexpr float kScreenClearance = 4.f;
/// The screen shapes the menu is laid out for: a desktop window and a phone's 19.5:9.
constexpr std::array<glm::ivec2, 2> kMenuScreens{{{1280, 720}, {1560, 720}}};

using Outline = std::vector<glm::vec2>;  ///< a convex outline, anticlockwise

float cross(const glm::vec2& o, const glm::vec2& a, const glm::vec2& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

Outline convexOutline(std::vector<glm::vec2> points) {
    std::sort(points.begin(), points.end(),
              [](const glm::vec2& a, const glm::vec2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    if (points.size() < 3) return points;
    Outline hull(2 * points.size());
    std::size_t k = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {  // lower side, then upper
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
        hull[k++] = points[i];
    }
    for (std::size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && cross(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
        hull[k++] = points[i];
    }
    hull.resize(k - 1);
    return hull;
}

/// Some edge of either outline has both on its two sides with `gap` between them.
bool apartOnScreen(const Outline& a, const Outline& b, float gap) {
    for (const Outline* edges : {&a, &b}) {
        for (std::size_t i = 0; i < edges->size(); ++i) {
            const glm::vec2 e = (*edges)[(i + 1) % edges->size()] - (*edges)[i];
            if (glm::dot(e, e) <= 0) continue;
            const glm::vec2 n = glm::normalize(glm::vec2(e.y, -e.x));
            float aLo = 1e30f, aHi = -1e30f, bLo = 1e30f, bHi = -1e30f;
            for (const glm::vec2& p : a) aLo = std::min(aLo, glm::dot(p, n)), aHi = std::max(aHi, glm::dot(p, n));
            for (const glm::vec2& p : b) bLo = std::min(bLo, glm::dot(p, n)), bHi = std::max(bHi, glm::dot(p, n));
            if (aHi + gap <= bLo || bHi + gap <= aLo) return true;
        }
    }
    return a.size() < 3 || b.size() < 3;  // a part seen edge-on covers nothing
}

/// Where the camera draws world points: window pixels at a screen size. Scene cameras look
/// along their +z with +y up; left and right do not matter for what overlaps.
struct Picture {
    glm::vec3 eye;
    glm::quat toCamera;  ///< world to camera axes
    float tanHalfFov;
    glm::vec2 size;
    bool inFront(const glm::vec3& p) const { return (toCamera * (p - eye)).z > 0.05f; }
    glm::vec2 at(const glm::vec3& p) const {
        const glm::vec3 c = toCamera * (p - eye);
        const float aspect = size.x / size.y;
        return {(0.5f + 0.5f * c.x / (c.z * tanHalfFov * aspect)) * size.x,
                (0.5f - 0.5f * c.y / (c.z * tanHalfFov)) * size.y};
    }
};

std::vector<Outline> outlines(const Picture& picture, const std::vector<Corners>& parts) {
    std::vector<Outline> out;
    for (const Corners& corners : parts) {
        std::vector<glm::vec2> points;
        for (const glm::vec3& p : corners) {
            if (picture.inFront(p)) points.push_back(picture.at(p));
        }
        out.push_back(convexOutline(points));
    }
    return out;
}

void parkedAeroplanesApartOnScreen(const SceneView& view, std::vector<std::string>& errors) {
    const char* rule = "scenery/parked-apart-on-screen";
    const Camera* camera = nullptr;  // the one that renders: the highest depth
    for (const SceneObject* o : view.objects()) {
        const Camera* c = o->component<Camera>();
        if (c && (!camera || c->depth > camera->depth)) camera = c;
    }
    if (!camera) return errors.push_back(view.message(nullptr, "no camera shows the hangar", rule));
    const std::vector<const SceneObject*> parked = parkedAeroplanes(view);
    std::vector<std::vector<Corners>> parts;
    for (const SceneObject* o : parked) parts.push_back(partCorners(*o));
    const Transform& eye = camera->transform();
    for (const glm::ivec2& screen : kMenuScreens) {
        const Picture picture{eye.position(), glm::inverse(eye.rotation()),
                              std::tan(glm::radians(camera->fieldOfView) / 2), glm::vec2(screen)};
        std::vector<std::vector<Outline>> drawn;
        for (const auto& p : parts) drawn.push_back(outlines(picture, p));
        for (std::size_t a = 0; a < parked.size(); ++a) {
            for (std::size_t b = a + 1; b < parked.size(); ++b) {
                int crossing = 0;
                for (const Outline& x : drawn[a]) {
                    for (const Outline& y : drawn[b]) crossing += apartOnScreen(x, y, kScreenClearance) ? 0 : 1;
                }
                if (crossing == 0) continue;
                errors.push_back(view.message(parked[a],
                                              "overlaps " + parked[b]->name() + " in the menu camera's picture at " +
                                                  std::to_string(screen.x) + "x" + std::to_string(screen.y) + " (" +
                                                  std::to_string(crossing) + " pairs of parts)",
                                              rule));
            }
        }
    }
}

}  // namespace

std::vector<Rule> sceneryRules() {
    return {{"scenery/parked-apart", kMenuScene, parkedAeroplanesApart},
            {"scenery/parked-apart-on-screen", kMenuScene, parkedAeroplanesApartOnScreen}};
}

}  // namespace sky::checks

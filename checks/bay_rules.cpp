// Every parking bay of the driven levels is painted on the road and sized to the vehicle it is
// for: the bay template's trigger volume has a surface under it and lines along both sides
// and across its end, flat on the ground where the chase camera sees them; the volume is
// longer and wider than the vehicle's ends reach, with a small margin and no more. The marker
// shown over a bay fades as the vehicle draws near, so it never hides the vehicle.
#include <algorithm>
#include <cmath>

#include "checks/scene_names.h"
#include "checks/shipped_data_checks.h"
#include "gameplay/gameplay_controller.h"

namespace sky::checks {
namespace {

using namespace names;

constexpr float kFlatTop = 0.25f;    ///< m: painted parts lie this close to the ground or closer
constexpr float kLineSlack = 0.25f;  ///< m a line may sit off the volume's edge

glm::vec3 vec3Of(const data::Json& j, glm::vec3 fallback) {
    if (!j.is_array() || j.size() != 3) return fallback;
    return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
}

const data::Json* componentOf(const data::Json& node, const char* type) {
    if (!node.contains("components")) return nullptr;
    for (const auto& c : node["components"])
        if (c.value("type", "") == type) return &c;
    return nullptr;
}

/// Walks a tree with each node's position relative to the root (no rotations in these trees).
template <typename Visit>
void walk(const data::Json& node, glm::vec3 offset, Visit visit) {
    const glm::vec3 at = offset + vec3Of(node.value("position", data::Json()), glm::vec3(0.f));
    visit(node, at);
    if (node.contains("children"))
        for (const auto& c : node["children"]) walk(c, at, visit);
}

/// The flat painted parts of the bay template's root model: centre and size on the ground.
struct Patch {
    glm::vec2 centre, size;
};
std::vector<Patch> paintedPatches(const data::Json& bay) {
    std::vector<Patch> out;
    const data::Json* model = componentOf(bay, "MeshRenderer");
    if (!model || !model->contains("parts")) return out;
    for (const auto& p : (*model)["parts"]) {
        const std::string mesh = p.value("mesh", "box");
        if (mesh != "box" && mesh != "plane") continue;
        const glm::vec3 pos = vec3Of(p.value("position", data::Json()), glm::vec3(0.f));
        const glm::vec3 scale = vec3Of(p.value("scale", data::Json()), glm::vec3(1.f));
        if (p.contains("rotation") || pos.y + 0.5f * scale.y > kFlatTop) continue;
        out.push_back({{pos.x, pos.z}, {scale.x, scale.z}});
    }
    return out;
}

}  // namespace

VehicleFootprint vehicleFootprint(const data::Json& vehicle) {
    VehicleFootprint f;
    float front = -1e9f, back = 1e9f;
    walk(vehicle, glm::vec3(0.f), [&](const data::Json& node, glm::vec3 at) {
        const data::Json* c = componentOf(node, "Collider");
        if (!c) return;
        const glm::vec3 size = vec3Of(c->value("size", data::Json()), glm::vec3(1.f));
        const std::string tag = node.value("tag", "");
        if (tag == "FrontTrigger") front = std::max(front, at.z + 0.5f * size.z);
        if (tag == "BackTrigger") back = std::min(back, at.z - 0.5f * size.z);
        // The body (and a camper's) is tagged like the vehicle; its width is the vehicle's.
        if (tag == "Player") f.width = std::max(f.width, size.x);
    });
    if (front > back) f.length = front - back;
    return f;
}

std::vector<std::string> bayFaults(const data::Json& bay, const VehicleFootprint& vehicle) {
    std::vector<std::string> faults;
    glm::vec3 volume{0.f}, volumeAt{0.f};
    bool found = false;
    walk(bay, glm::vec3(0.f), [&](const data::Json& node, glm::vec3 at) {
        const data::Json* c = componentOf(node, "Collider");
        if (found || !c || node.value("tag", "") != "ParkingSpot") return;
        found = true;
        volume = vec3Of(c->value("size", data::Json()), glm::vec3(1.f));
        volumeAt = at + vec3Of(c->value("center", data::Json()), glm::vec3(0.f));
    });
    if (!found) return {"no volume tagged ParkingSpot"};
    const float hw = 0.5f * volume.x, hl = 0.5f * volume.z;
    bool surface = false, left = false, right = false, end = false;
    for (const Patch& p : paintedPatches(bay)) {
        const glm::vec2 c = p.centre - glm::vec2(volumeAt.x, volumeAt.z);
        surface = surface || (p.size.x >= volume.x - 0.05f && p.size.y >= volume.z - 0.05f &&
                              std::abs(c.x) < 0.1f && std::abs(c.y) < 0.1f);
        const bool along = p.size.y >= 0.9f * volume.z && p.size.x <= 0.5f;
        left = left || (along && std::abs(c.x + hw) <= kLineSlack);
        right = right || (along && std::abs(c.x - hw) <= kLineSlack);
        end = end || (p.size.x >= 0.9f * volume.x && p.size.y <= 0.5f &&
                      std::abs(std::abs(c.y) - hl) <= kLineSlack);
    }
    if (!surface) faults.push_back("no painted surface covers the bay");
    if (!left || !right) faults.push_back("no painted line along each side of the bay");
    if (!end) faults.push_back("no painted line across the bay's end");
    if (vehicle.length <= 0.f || vehicle.width <= 0.f) {
        faults.push_back("the vehicle has no front and back end triggers and body to measure");
        return faults;
    }
    char text[160];
    if (volume.z < vehicle.length + 0.5f || volume.z > vehicle.length + 3.f) {
        std::snprintf(text, sizeof text, "the bay is %.1f m long for a vehicle of %.1f m (0.5 to 3 m more)",
                      volume.z, vehicle.length);
        faults.push_back(text);
    }
    if (volume.x < vehicle.width + 0.5f || volume.x > vehicle.width + 1.6f) {
        std::snprintf(text, sizeof text, "the bay is %.1f m wide for a vehicle of %.1f m (0.5 to 1.6 m more)",
                      volume.x, vehicle.width);
        faults.push_back(text);
    }
    return faults;
}

std::vector<Rule> bayRules() {
    std::vector<Rule> rules;
    rules.push_back({"ground/painted-bays", kGameplayScene, [](const SceneView& view, std::vector<std::string>& errors) {
        auto* gsh = view.world().findComponent<GameplayController>(true);
        auto* assets = view.world().service<data::AssetLibrary>();
        if (!gsh || !assets) {
            errors.push_back(view.message(nullptr, "no gameplay controller or asset library", "ground/painted-bays"));
            return;
        }
        for (std::size_t n = 1; n < gsh->levelConfigs.size(); ++n) {
            const LevelConfig& r = gsh->levelConfigs[n];
            if (!r.groundVehicleLevel) continue;
            const data::TemplateRef& which = r.usesBus ? gsh->busTemplate : r.usesTrailer ? gsh->trailerTemplate
                                                                                         : gsh->carTemplate;
            const std::string level = "level " + std::to_string(n);
            auto report = [&](const SceneObject* at, const std::string& text) {
                errors.push_back(view.message(at, level + ": " + text, "ground/painted-bays"));
            };
            const data::Json* vehicle = assets->templateTree(which.name);
            const data::Json* parking = vehicle ? componentOf(*vehicle, "VehicleParking") : nullptr;
            if (!parking) {
                report(&gsh->object(), "vehicle template '" + which.name + "' has no VehicleParking");
                continue;
            }
            const VehicleFootprint footprint = vehicleFootprint(*vehicle);
            for (const char* field : {"spotTemplate1", "spotTemplate2"}) {
                const std::string name = parking->value(field, "");
                const data::Json* bay = assets->templateTree(name);
                if (!bay) {
                    report(&gsh->object(), which.name + "." + field + " names no template '" + name + "'");
                    continue;
                }
                for (const std::string& f : bayFaults(*bay, footprint))
                    report(&gsh->object(), "bay '" + name + "' for '" + which.name + "': " + f);
            }
            for (const Ref<SceneObject>& marker : {r.spotMarker1, r.spotMarker2}) {
                if (const SceneObject* m = marker.get(); m && !componentNamed(*m, kSpotMarkerFade))
                    report(m, "the bay marker does not fade as the vehicle draws near");
            }
        }
    }});
    return rules;
}

}  // namespace sky::checks

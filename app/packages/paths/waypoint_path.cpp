/*
 * Resolves paths from the scene: a WaypointPath takes its vertices from its child objects, or from
 * its stored points when it has no children, and measures the line through them, while a
 * WaypointManager finds the path on a given child.
 */
#include <string>

#include "app/packages/paths/paths.h"

namespace sky {

std::vector<glm::vec3> WaypointPath::waypoints() const {
    const SceneObject& self = object();
    if (self.childCount() == 0) return points;
    std::vector<glm::vec3> out;
    out.reserve(self.childCount());
    for (const SceneObject* child : self.children()) out.push_back(child->transform().position());
    return out;
}

float WaypointPath::length() const {
    std::vector<glm::vec3> w = waypoints();
    float total = 0;
    for (std::size_t i = 1; i < w.size(); ++i) total += glm::length(w[i] - w[i - 1]);
    // Closing needs three points, as two would only count their segment twice: corners (0,0,0),
    // (3,0,0), (3,0,4) give 7 open and 12 looped.
    if (loop && w.size() > 2) total += glm::length(w.front() - w.back());
    return total;
}

WaypointPath* WaypointManager::path(std::size_t index) const {
    const SceneObject& self = object();
    if (index >= self.childCount()) {
        log::error("WaypointManager on '" + self.name() + "': no path at child " +
                   std::to_string(index) + " (it has " + std::to_string(self.childCount()) + ")");
        return nullptr;
    }
    // The index counts every child, so one without a path keeps its slot and yields null.
    WaypointPath* p = self.child(index).component<WaypointPath>();
    if (!p) log::error("WaypointManager on '" + self.name() + "': child " + std::to_string(index) +
                       " carries no WaypointPath");
    return p;
}

SKY_REGISTER_COMPONENT(WaypointPath, [](data::TypeBuilder<WaypointPath>& t) {
    t.field("points", &WaypointPath::points);
    t.field("loop", &WaypointPath::loop);
});

SKY_REGISTER_COMPONENT(WaypointManager, [](data::TypeBuilder<WaypointManager>&) {});

void registerPathComponents(data::Registry& registry) {
    registry.add<WaypointPath>();
    registry.add<WaypointManager>();
    registry.add<PathFollower>();
}

}  // namespace sky

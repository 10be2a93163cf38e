// Waypoint paths: a manager object whose children hold paths, paths whose children are the
// waypoints, and followers that walk (or drive) along a path at a speed. A follower can be
// paused (it stays paused until resumed), resumed, re-targeted to another path and switched
// on and off like any component; walkers turn to face along the path.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "app/engine/engine.h"
#include "app/scenedata/registry.h"

namespace sky {

/// A path: the world positions of its object's children in child order, or, for an object
/// without children, the `points` list (world positions).
class WaypointPath : public Component {
    SKY_COMPONENT(WaypointPath)
public:
    std::vector<glm::vec3> points;  ///< used only when the object has no children
    bool loop = false;              ///< after the last waypoint comes the first again

    /// The waypoints in world space, in order.
    std::vector<glm::vec3> waypoints() const;
    /// Total length in metres (including the closing leg of a loop).
    float length() const;
    bool wantsUpdate() const override { return false; }
};

/// The waypoint manager: marks the object whose children carry the paths of a level.
class WaypointManager : public Component {
    SKY_COMPONENT(WaypointManager)
public:
    /// The path on child `index` of the manager's object; nullptr (logged) when missing.
    WaypointPath* path(std::size_t index) const;
    bool wantsUpdate() const override { return false; }
};

/// Moves its object along a path at `speed` metres per game second, in the per-frame step.
/// Starting (enabling) a follower whose path was just set begins at the first waypoint; a
/// follower that reaches the end of an open path stops there and reports finished().
class PathFollower : public Component {
    SKY_COMPONENT(PathFollower)
public:
    Ref<WaypointPath> path;
    float speed = 1.5f;            ///< m per game second
    bool faceAlongPath = true;     ///< turn the object's +z along the direction of travel
    bool snapToStart = false;      ///< jump to the first waypoint when a path is assigned
    float turnRate = 540.f;        ///< degrees per second when facing along the path

    /// Follows `newPath` from its start (re-targeting a running follower).
    void setPath(WaypointPath* newPath);
    /// Follows `newPath` from the waypoint nearest to the object, without jumping.
    void retarget(WaypointPath* newPath);
    /// Stops moving until resume(); a paused follower never starts again by itself.
    void pause();
    void resume();
    bool paused() const { return paused_; }
    /// The end of an open path has been reached.
    bool finished() const { return finished_; }
    /// Index of the waypoint being walked towards.
    std::size_t target() const { return target_; }

    void onEnabled() override;
    void onUpdate() override;

private:
    void begin(std::size_t fromIndex, bool snap);
    void face(const glm::vec3& direction, float dt);
    std::size_t target_ = 0;
    bool paused_ = false;
    bool finished_ = false;
    bool started_ = false;  // the current path has been begun
};

/// Registers this library's component types with the scene-data registry.
void registerPathComponents(data::Registry& registry);

}  // namespace sky

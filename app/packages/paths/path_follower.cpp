/*
 * Walks an object along a list of waypoints, spending speed times frame time as a distance budget
 * in each update. Paths are started through begin(), which sets target_, the index of the waypoint
 * being approached. The waypoints are fetched again every update, so they may move during the
 * walk. Pausing is independent of starting: neither setPath() nor retarget() clears paused_.
 */
#include <cmath>
#include <limits>

#include <glm/gtc/quaternion.hpp>

#include "app/packages/paths/paths.h"

namespace sky {

namespace {

// Measures to the waypoints, not to the legs between them; the earlier index wins a tie and an
// empty list gives 0.
std::size_t nearestIndex(const std::vector<glm::vec3>& w, const glm::vec3& p) {
    std::size_t best = 0;
    float bestDist = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i < w.size(); ++i) {
        float d = glm::length(w[i] - p);
        if (d < bestDist) {
            bestDist = d;
            best = i;
        }
    }
    return best;
}

}  // namespace

void PathFollower::setPath(WaypointPath* newPath) {
    path = newPath;
    started_ = false;
    finished_ = false;
    // While inactive, started_ stays false, so onEnabled() begins the new path later.
    if (isActiveAndEnabled()) begin(0, snapToStart);
}

void PathFollower::retarget(WaypointPath* newPath) {
    path = newPath;
    finished_ = false;
    if (!newPath) return;
    begin(nearestIndex(newPath->waypoints(), transform().position()), false);
}

void PathFollower::pause() { paused_ = true; }

void PathFollower::resume() { paused_ = false; }

void PathFollower::onEnabled() {
    if (path && !started_) begin(0, snapToStart);
}

void PathFollower::begin(std::size_t fromIndex, bool snap) {
    started_ = true;
    target_ = fromIndex;
    if (!snap || !path) return;
    std::vector<glm::vec3> w = path->waypoints();
    if (fromIndex >= w.size()) return;
    transform().setPosition(w[fromIndex]);
    // The object already stands on fromIndex, so it heads for the next one; without a snap it
    // first walks to fromIndex itself.
    target_ = fromIndex + 1;
    if (target_ >= w.size()) {
        if (path->loop) {
            target_ = 0;
        } else {
            finished_ = true;
        }
    }
}

void PathFollower::onUpdate() {
    WaypointPath* p = path.get();
    if (!p || paused_ || finished_) return;
    if (!started_) begin(0, snapToStart);
    std::vector<glm::vec3> w = p->waypoints();
    // Also catches a path that has shrunk below target_ since the last update.
    if (w.empty() || target_ >= w.size()) {
        finished_ = true;
        return;
    }
    float dt = static_cast<float>(world().time().deltaTime);
    float budget = speed * dt;
    glm::vec3 pos = transform().position();
    glm::vec3 heading{0.f};
    // A bounded walk: a fast follower on a tiny loop must not spin here for ever.
    for (std::size_t guard = 0; budget > 0 && guard < w.size() * 2 + 2; ++guard) {
        glm::vec3 d = w[target_] - pos;
        float dist = glm::length(d);
        // A waypoint underfoot gives no direction; keeping the previous heading avoids dividing by
        // almost zero.
        if (dist > 1e-6f) heading = d / dist;
        if (dist > budget) {
            pos += heading * budget;
            budget = 0;
            break;
        }
        // Leftover distance carries into the next leg: a budget of 5 with the waypoint 2 away
        // leaves 3.
        pos = w[target_];
        budget -= dist;
        if (target_ + 1 < w.size()) {
            ++target_;
        } else if (p->loop && w.size() > 1) {
            target_ = 0;
        } else {
            // Reached at the end of an open path, and also by a loop with a single waypoint.
            finished_ = true;
            break;
        }
    }
    transform().setPosition(pos);
    if (faceAlongPath && glm::length(glm::vec2(heading.x, heading.z)) > 1e-4f) face(heading, dt);
}

void PathFollower::face(const glm::vec3& direction, float dt) {
    float yaw = std::atan2(direction.x, direction.z);
    glm::quat want = glm::angleAxis(yaw, glm::vec3(0, 1, 0));
    glm::quat have = transform().rotation();
    // A quaternion and its negative are the same rotation, so abs() picks the shorter turn; min()
    // keeps rounding errors out of acos().
    float cosAngle = std::min(1.f, std::abs(glm::dot(have, want)));
    float angle = glm::degrees(2.f * std::acos(cosAngle));
    float step = turnRate * dt;
    if (angle <= step || angle < 1e-3f) {
        transform().setRotation(want);
    } else {
        // At 540 degrees per second and dt 0.02 the step is 10.8, so with 90 degrees to go the
        // fraction is 0.12.
        transform().setRotation(glm::slerp(have, want, step / angle));
    }
}

SKY_REGISTER_COMPONENT(PathFollower, [](data::TypeBuilder<PathFollower>& t) {
    t.field("path", &PathFollower::path);
    t.field("speed", &PathFollower::speed);
    t.field("faceAlongPath", &PathFollower::faceAlongPath);
    t.field("snapToStart", &PathFollower::snapToStart);
    t.field("turnRate", &PathFollower::turnRate);
    t.op("pause", &PathFollower::pause);
    t.op("resume", &PathFollower::resume);
});

}  // namespace sky

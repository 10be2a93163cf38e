// Cubic Bézier paths travelled at constant speed: each segment is sampled into a table of
// distances, and progress is mapped to distance and back to a curve parameter through it.
#include <algorithm>
#include <cassert>
#include <cmath>

#include <glm/geometric.hpp>

#include "app/tween/tween.h"

namespace sky::tween {
namespace {

struct Controls {
    glm::vec3 p0, p1, p2, p3;
};

glm::vec3 pointAt(const Controls& c, float t) {
    const float u = 1 - t;
    return u * u * u * c.p0 + 3 * u * u * t * c.p1 + 3 * u * t * t * c.p2 + t * t * t * c.p3;
}

glm::vec3 derivativeAt(const Controls& c, float t) {
    const float u = 1 - t;
    return 3 * u * u * (c.p1 - c.p0) + 6 * u * t * (c.p2 - c.p1) + 3 * t * t * (c.p3 - c.p2);
}

Controls controlsOf(const BezierPath& path, int segment) {
    const BezierSegment& s = path.segments[static_cast<size_t>(segment)];
    const glm::vec3 from = segment == 0 ? path.start : path.segments[segment - 1].end;
    return {from, s.control1, s.control2, s.end};
}

constexpr float kTinyLength = 1e-6f;

}  // namespace

PathSampler::PathSampler(BezierPath path, int samplesPerSegment) : path_(std::move(path)) {
    assert(samplesPerSegment > 0);
    samples_.push_back({0.0f, 0, 0.0f});
    for (int s = 0; s < static_cast<int>(path_.segments.size()); ++s) {
        const Controls c = controlsOf(path_, s);
        glm::vec3 previous = c.p0;
        for (int i = 1; i <= samplesPerSegment; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(samplesPerSegment);
            const glm::vec3 p = pointAt(c, t);
            length_ += glm::length(p - previous);
            previous = p;
            samples_.push_back({length_, s, t});
        }
    }
}

void PathSampler::locate(float u, int* segment, float* t) const {
    if (path_.segments.empty()) {
        *segment = -1;
        *t = 0;
        return;
    }
    u = std::clamp(u, 0.0f, 1.0f);
    if (length_ < kTinyLength) {
        // A path that does not move: split progress evenly over the segments.
        const float scaled = u * static_cast<float>(path_.segments.size());
        *segment = std::min(static_cast<int>(scaled), static_cast<int>(path_.segments.size()) - 1);
        *t = scaled - static_cast<float>(*segment);
        return;
    }
    const float distance = u * length_;
    auto it = std::lower_bound(samples_.begin() + 1, samples_.end(), distance,
                               [](const Sample& s, float d) { return s.distance < d; });
    if (it == samples_.end())
        it = samples_.end() - 1;
    const Sample& hi = *it;
    const Sample& lo = *(it - 1);
    const float span = hi.distance - lo.distance;
    const float f = span > 0 ? (distance - lo.distance) / span : 1.0f;
    // The sample before the first of a segment carries t = 1 of the previous segment.
    const float loT = lo.segment == hi.segment ? lo.t : 0.0f;
    *segment = hi.segment;
    *t = loT + (hi.t - loT) * f;
}

glm::vec3 PathSampler::position(float u) const {
    int segment = 0;
    float t = 0;
    locate(u, &segment, &t);
    if (segment < 0)
        return path_.start;
    return pointAt(controlsOf(path_, segment), t);
}

glm::vec3 PathSampler::direction(float u) const {
    int segment = 0;
    float t = 0;
    locate(u, &segment, &t);
    if (segment < 0)
        return {0, 0, 1};
    const Controls c = controlsOf(path_, segment);
    glm::vec3 d = derivativeAt(c, t);
    if (glm::length(d) > kTinyLength)
        return glm::normalize(d);
    // A cusp or a control point on its end point: look a little back (or ahead at the very
    // start) along the path instead.
    const float step = 1e-3f;
    const float a = std::max(0.0f, u - step);
    const float b = std::min(1.0f, a + step);
    d = position(b) - position(a);
    if (glm::length(d) > kTinyLength)
        return glm::normalize(d);
    d = c.p3 - c.p0;
    return glm::length(d) > kTinyLength ? glm::normalize(d) : glm::vec3(0, 0, 1);
}

}  // namespace sky::tween

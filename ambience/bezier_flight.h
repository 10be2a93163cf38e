// Flies its object once along a cubic Bezier curve through four marker objects, turning it
// in the screen plane to face along the path, and removes the object when the flight ends.
#pragma once

#include <vector>

#include "app/engine/engine.h"

class BezierFlight : public sky::Component {
    SKY_COMPONENT(BezierFlight)
public:
    /// Start (0), control next to the end (1), control next to the start (2), end (3).
    std::vector<sky::Ref<sky::SceneObject>> pathPoints;
    float flightSeconds = 0;  ///< duration of the flight, game seconds

    /// How long the object stays after arriving, game seconds.
    static constexpr double kRemoveAfter = 0.1;

    void onStart() override;
    bool wantsUpdate() const override { return false; }

private:
    void moveObject();
    void destroyObject();
    void faceAlong(const glm::vec3& direction);
};

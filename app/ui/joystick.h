// An on-screen joystick that writes two virtual axes.
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "app/engine/component.h"
#include "app/ui/selectable.h"

namespace sky::ui {

/// An on-screen joystick: the first pointer that presses it steers; its offset from the centre
/// over the rect's half-width (times handleRange) gives the axes, clamped to the unit circle.
/// Lifting that pointer returns both axes to 0.
class Joystick : public Selectable {
    SKY_COMPONENT(Joystick)
public:
    std::string horizontalAxis = "Horizontal";
    std::string verticalAxis = "Vertical";
    Ref<SceneObject> knob;  ///< moved with the pointer; the first child when not set
    float handleRange = 1;  ///< travel as a fraction of the half-width
    float deadZone = 0;     ///< 0..1 of the travel in which the axes read 0

    /// x right, y up, each -1..1.
    glm::vec2 value() const { return value_; }

protected:
    void pointerDown(const PointerInput& in) override;
    void pointerDrag(const PointerInput& in) override;
    void pointerUp(const PointerInput& in, bool inside) override;
    void pointerLost(PointerId id) override;

private:
    void steer(const PointerInput& in);
    void write(glm::vec2 v, glm::vec2 knobUnits);
    SceneObject* knobObject() const;
    glm::vec2 value_{0.0f};
    PointerId driver_ = 0;
};

}  // namespace sky::ui

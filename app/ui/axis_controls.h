// On-screen controls that feed virtual axes besides the joystick: a bar (scrollbar or
// slider) whose value drives an axis, and the device tilt that drives "Mouse X" / "Mouse Y".
// Both write only when their own value changes, so another writer of the same axis (a bot,
// the keyboard) is not overwritten every frame.
#pragma once

#include <string>

#include "app/engine/engine.h"

namespace sky::ui {

/// Writes axis = value × scale + offset whenever the bar on this object moves.
class BarAxis : public Component {
    SKY_COMPONENT(BarAxis)
public:
    std::string axis = "Vertical";
    float scale = 2.f;
    float offset = -1.f;
    std::string increaseAction;  ///< keys that move the bar up while held ("ThrottleUp")
    std::string decreaseAction;
    float keyRate = 0.6f;        ///< bar travel per second while such a key is held
    void onEnabled() override;
    void onUpdate() override;

private:
    float last_ = -1e9f;
};

/// Writes the device tilt (a real sensor or the desktop emulation) into two axes.
class TiltAxes : public Component {
    SKY_COMPONENT(TiltAxes)
public:
    std::string horizontalAxis = "Mouse X";
    std::string verticalAxis = "Mouse Y";
    float gain = 1.6f;  ///< axis value per g of tilt, clamped to -1..1
    void onUpdate() override;

private:
    glm::vec2 last_{1e9f};
};

}  // namespace sky::ui

// The keyboard and gamepad side of the interface: actions bound to on-screen controls
// (KeyShortcut) press them like a finger, and in menus the arrow keys, the d-pad and Enter /
// pad A move a focus ring between the buttons on screen and press the focused one.
#pragma once

#include <map>
#include <string>

#include "app/engine/engine.h"

namespace sky {

namespace input {
class InputState;
}
namespace ui {
class UiSystem;
}
namespace gfx {
class UiList;
}

class KeyboardControls {
public:
    /// Runs after the input state and the interface have taken this frame's events.
    void update(World& world, input::InputState& input, ui::UiSystem& ui);
    /// Instead of update() while a full-screen advert covers the game: the controls held by
    /// an action let go without a click and nothing is pressed or focused; once the advert
    /// has gone, actions still held press their controls again.
    void covered(ui::UiSystem& ui);
    /// Draws the focus ring (an overlay of the render system).
    void draw(ui::UiSystem& ui, gfx::UiList& out);

private:
    void shortcuts(World& world, input::InputState& input, ui::UiSystem& ui);
    void navigate(World& world, input::InputState& input, ui::UiSystem& ui);
    std::map<std::string, glm::vec2> held_;  // action -> where its pointer went down
    Ref<SceneObject> focus_;
    double lastNavigation_ = -1;
    bool wasCovered_ = false;
};

}  // namespace sky

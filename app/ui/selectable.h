// The base of the widgets that take pointers: pressed state, tints and pointer capture.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "app/engine/component.h"
#include "app/scenedata/registry.h"
#include "app/ui/draw_list.h"
#include "app/ui/pointer.h"

namespace sky::ui {

class UiSystem;

/// What a widget learns about a pointer that pressed it.
struct PointerInput {
    UiSystem& ui;
    PointerId id = 0;
    glm::vec2 position{0.0f};       ///< window pixels
    UiRect rect;                    ///< the widget's own rect, window pixels
    glm::vec2 pixelsPerUnit{1.0f};  ///< of the widget's own space (absolute values)
};

/// Base of the widgets that take pointers. Each pointer that pressed it is held until it
/// lifts, is cancelled, or the widget stops being interactable.
class Selectable : public Component {
public:
    bool interactable = true;
    data::Color pressedTint{0.78f, 0.78f, 0.78f, 1.0f};  ///< multiplies the own Image
    data::Color disabledTint{0.78f, 0.78f, 0.78f, 0.5f};

    /// Interactable, enabled, active, and no CanvasGroup above switches input off.
    bool isInteractable() const;
    bool pressed() const { return !pointers_.empty(); }
    bool holds(PointerId id) const;
    /// The tint for the Image on this object in its current state.
    glm::vec4 tint() const;
    void setInteractable(bool on) { interactable = on; }
    bool wantsUpdate() const override { return false; }
    void onDisabled() final;

protected:
    virtual void pointerDown(const PointerInput&) {}
    virtual void pointerDrag(const PointerInput&) {}
    /// `inside`: the pointer lifted over this same widget.
    virtual void pointerUp(const PointerInput&, bool /*inside*/) {}
    /// The pointer went away without a release (cancel, disable, no longer interactable).
    virtual void pointerLost(PointerId) {}
    const std::vector<PointerId>& pointers() const { return pointers_; }

private:
    friend class UiSystem;
    bool handleDown(const PointerInput& in);
    void handleDrag(const PointerInput& in);
    void handleUp(const PointerInput& in, bool inside);
    void handleLost(PointerId id);
    std::vector<PointerId> pointers_;
};

}  // namespace sky::ui

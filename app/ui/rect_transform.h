// The layout rectangle of a UI object.
//
// Coordinates: a canvas works in canvas units with the origin at its bottom-left corner and
// y up (anchors (0,0) bottom left, (1,1) top right). Screen rectangles are in window pixels
// with the origin at the top left and y down.
#pragma once

#include <glm/glm.hpp>

#include "app/engine/component.h"
#include "app/ui/draw_list.h"

namespace sky::ui {

class UiSystem;

/// The layout rectangle of a UI object, relative to its parent's rectangle. An object under a
/// canvas without one fills its parent.
class RectTransform : public Component {
    SKY_COMPONENT(RectTransform)
public:
    glm::vec2 anchorMin{0.5f};  ///< 0..1 of the parent rect
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};             ///< 0..1 of the own rect; scale happens about it
    glm::vec2 anchoredPosition{0.0f};  ///< pivot offset from the anchor point, canvas units
    glm::vec2 sizeDelta{100.0f};       ///< size minus the anchors' span, canvas units

    /// Anchors at the parent's corners, no offset: the rect fills its parent.
    void stretch();
    /// Both anchors at one point of the parent (0..1), keeping size and position.
    void setAnchor(glm::vec2 anchor) { anchorMin = anchorMax = anchor; }
    /// The rect in window pixels at the last layout (empty before the first one).
    UiRect lastScreenRect() const { return lastRect_; }
    bool wantsUpdate() const override { return false; }

private:
    friend class UiSystem;
    UiRect lastRect_;
};

}  // namespace sky::ui

// The root of a UI tree and its scaling from the reference resolution to the screen.
#pragma once

#include <glm/glm.hpp>

#include "app/engine/component.h"

namespace sky::ui {

/// The root of a UI tree. Scales its tree from the reference resolution to the screen.
class Canvas : public Component {
    SKY_COMPONENT(Canvas)
public:
    glm::vec2 referenceResolution{1280.0f, 720.0f};
    bool scaleWithScreen = true;      ///< false: one canvas unit is one pixel
    float matchWidthOrHeight = 0.5f;  ///< 0 follows the width, 1 the height (log-blended)
    int sortingOrder = 0;             ///< higher canvases draw over and take pointers before lower

    /// Pixels per canvas unit on a screen of this size (pixels).
    float scaleFactor(glm::vec2 screen) const;
    bool wantsUpdate() const override { return false; }
};

}  // namespace sky::ui

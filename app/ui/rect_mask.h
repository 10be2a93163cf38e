// Clipping of a subtree of the interface to one object's rectangle.
#pragma once

#include "app/engine/component.h"

namespace sky::ui {

/// Clips the drawing of everything below the object, and pointers, to its rectangle.
class RectMask : public Component {
    SKY_COMPONENT(RectMask)
public:
    bool wantsUpdate() const override { return false; }
};

}  // namespace sky::ui

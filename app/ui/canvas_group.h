// Alpha and input switches for a whole subtree of the interface.
#pragma once

#include "app/engine/component.h"

namespace sky::ui {

/// Alpha and input switches that apply to an object and everything below it.
class CanvasGroup : public Component {
    SKY_COMPONENT(CanvasGroup)
public:
    float alpha = 1;             ///< 0..1, multiplied down the hierarchy; 0 also stops pointers
    bool interactable = true;    ///< false: widgets below ignore pointers (they still block)
    bool blocksRaycasts = true;  ///< false: pointers pass through to whatever lies beneath

    void setAlpha(float a) { alpha = a; }
    void setInteractable(bool on) { interactable = on; }
    bool wantsUpdate() const override { return false; }
};

}  // namespace sky::ui

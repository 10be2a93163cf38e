// Binds an on-screen control to a named action of the input bindings ("StartEngine",
// "Pause", "Brake"...), so the keyboard and the gamepad reach it as a finger would: the
// action going down presses the control at its centre, going up releases it.
#pragma once

#include <string>

#include "app/engine/engine.h"

namespace sky::ui {

class KeyShortcut : public Component {
    SKY_COMPONENT(KeyShortcut)
public:
    std::string action;  ///< a button name of the input binding table
    bool wantsUpdate() const override { return false; }
};

}  // namespace sky::ui

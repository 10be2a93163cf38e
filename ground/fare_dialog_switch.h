// Switches the fare dialog (the first child of its object) on and off; bound by the scene to
// whatever opens and closes the dialog.
#pragma once

#include "app/engine/engine.h"

class FareDialogSwitch : public sky::Component {
    SKY_COMPONENT(FareDialogSwitch)
public:
    void setFareDialogShown(bool check);
    bool wantsUpdate() const override { return false; }
};

// A short notice on the main menu when the saved progress had to be repaired at start-up
// (the damaged file was moved aside and the last backup restored, or nothing could be
// saved). Shown once per run, for a few seconds.
#pragma once

#include "app/engine/engine.h"
#include "app/ui/ui.h"

class SavedDataNotice : public sky::Component {
    SKY_COMPONENT(SavedDataNotice)
public:
    sky::Ref<sky::SceneObject> panel;     ///< shown while the notice is up
    sky::Ref<sky::ui::Text> message;      ///< receives the store's sentence
    float showSeconds = 6.f;              ///< real seconds

    void onStart() override;
    void hide();
    bool wantsUpdate() const override { return false; }
};

// Tells the player, on screen, that a link could not be opened and why (no browser, a link
// this device cannot follow). One per scene that has links; the link opener finds it.
#pragma once

#include <string>

#include "app/engine/engine.h"
#include "app/ui/ui.h"

class LinkNotice : public sky::Component {
    SKY_COMPONENT(LinkNotice)
public:
    sky::Ref<sky::SceneObject> panel;
    sky::Ref<sky::ui::Text> message;
    float showSeconds = 4;

    void show(const std::string& text);
    void hide();
    bool wantsUpdate() const override { return false; }
};

/*
 * Shows the respawn button and latches a flag when an object tagged Player enters this trigger;
 * starting makes the component the current zone.
 */
#include "ground/respawantriggerdetect.h"

#include "app/physics/components.h"
#include "app/scenedata/registry.h"
#include "gameplay/gameplay_script_handler.h"

void respawantriggerdetect::onStart() {
    instance = this;
    setCurrent(sky::Ref<sky::Component>(this));
}

void respawantriggerdetect::onTriggerEnter(sky::Collider& other) {
    if (!other.object().compareTag("Player"))
        return;
    if (auto* gsh = Gameplay_Script_Handler::gsh.get()) {
        if (gsh->respwanbutton)
            gsh->respwanbutton->setActive(true);
    }
    // Latched even when no script handler or button is found, so reached() does not depend on the
    // UI.
    trigger = true;
}

SKY_REGISTER_COMPONENT(respawantriggerdetect, [](sky::data::TypeBuilder<respawantriggerdetect>& t) {
    t.field("trigger", &respawantriggerdetect::trigger);
});

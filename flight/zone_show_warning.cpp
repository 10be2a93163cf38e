/*
 * Puts up a warning text for a few seconds when the player enters and can activate a ring
 * afterwards. Showing happens at once in the trigger handler, while hiding and the ring belong to
 * a sequence that every entry starts anew.
 */
#include "flight/zone_show_warning.h"

#include "app/scenedata/registry.h"
#include "app/ui/ui.h"
#include "core/hierarchy.h"

void ShowWarning::onTriggerEnter(sky::Collider& other) {
    if (!other.object().compareTag("Player")) return;
    if (!warningText) {
        sky::log::error("ShowWarning on '" + object().name() + "': warningText is empty");
    } else {
        // The text widget is expected on the first child, not on the banner itself. Its message is
        // set before the banner becomes active, so the old one does not show first.
        sky::SceneObject* holder = sky::childPath(warningText.get(), {0});
        auto* text = holder ? holder->component<sky::ui::Text>() : nullptr;
        if (text) {
            text->setText(warningMsg);
        } else if (holder) {
            sky::log::error("ShowWarning on '" + object().name() + "': '" + holder->name() +
                            "' has no text widget");
        }
        warningText->setActive(true);
    }
    // Every entry hides the banner 3 s after itself, so a second entry does not extend it.
    startSequence(hideWarning());
}

sky::Sequence ShowWarning::hideWarning() {
    co_await sky::waitSeconds(kShowSeconds);
    sky::setActive(warningText, false);
    // The ring is activated after the banner is hidden, and only if the flag is set and a ring is
    // assigned.
    if (EnableOtherPath && nextRing) nextRing->setActive(true);
}

SKY_REGISTER_COMPONENT(ShowWarning, [](sky::data::TypeBuilder<ShowWarning>& t) {
    t.field("warningText", &ShowWarning::warningText);
    t.field("warningMsg", &ShowWarning::warningMsg);
    t.field("EnableOtherPath", &ShowWarning::EnableOtherPath);
    t.field("nextRing", &ShowWarning::nextRing);
});

/*
 * Flashes a message banner when the player enters, then hides it after a fixed time and may open
 * another ring. The entry handler fills and shows the banner; a sequence started by each entry
 * does the rest.
 */
#include "flight/warning_zone.h"

#include "app/scenedata/registry.h"
#include "app/ui/ui.h"
#include "core/hierarchy.h"

void WarningZone::onTriggerEnter(sky::Collider& other) {
    if (!other.object().compareTag("Player")) return;
    if (!banner) {
        sky::log::error("ShowWarning on '" + object().name() + "': warningText is empty");
    } else {
        sky::SceneObject* holder = sky::childPath(banner.get(), {0});
        auto* text = holder ? holder->component<sky::ui::Text>() : nullptr;
        // A missing text widget costs only the message: the banner is still shown, with whatever
        // it already holds.
        if (text) {
            text->setText(message);
        } else if (holder) {
            sky::log::error("ShowWarning on '" + object().name() + "': '" + holder->name() +
                            "' has no text widget");
        }
        banner->setActive(true);
    }
    // Every entry hides the banner 3 s after itself, so a second entry does not extend it.
    startSequence(hideWarning());
}

// Entries at 0 s and 2 s each run their own copy: the banner goes at 3 s, only 1 s after the
// second entry.
sky::Sequence WarningZone::hideWarning() {
    co_await sky::waitSeconds(kShowSeconds);
    sky::setActive(banner, false);
    if (opensAlternativeRing && alternativeRing) alternativeRing->setActive(true);
}

SKY_REGISTER_COMPONENT(WarningZone, [](sky::data::TypeBuilder<WarningZone>& t) {
    t.field("banner", &WarningZone::banner);
    t.field("message", &WarningZone::message);
    t.field("opensAlternativeRing", &WarningZone::opensAlternativeRing);
    t.field("alternativeRing", &WarningZone::alternativeRing);
});

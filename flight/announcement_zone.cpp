/*
 * Reacts to the first valid entry of the player by showing a secondary objective, playing the
 * pre-landing voice, or both, through the level controller.
 */
#include "flight/announcement_zone.h"

#include "app/engine/log.h"
#include "app/scenedata/registry.h"
#include "flight/level_link.h"
#include "gameplay/gameplay_controller.h"
#include "gameplay/cabin_announcements.h"

void AnnouncementZone::onTriggerEnter(sky::Collider& other) {
    if (done || !other.object().root().compareTag("Player")) return;
    GameplayController* g = sky::flight::level();
    if (!g || g->levelEnded) return;
    // Set after the checks, so an entry without a level controller or after the level's end
    // doesn't use the zone up.
    done = true;
    sky::log::info("announcement zone '" + object().name() + "': secondary objective " +
                   std::to_string(secondaryObjective) + (preLanding ? ", pre-landing announcement" : ""));
    // Index 0 is a valid entry; negative values mean no dialog.
    if (secondaryObjective >= 0) g->showSecondaryObjective(secondaryObjective);
    if (preLanding) {
        if (auto* voice = g->cabinAnnouncements.get()) voice->playPreLanding();
    }
}

SKY_REGISTER_COMPONENT(AnnouncementZone, [](sky::data::TypeBuilder<AnnouncementZone>& t) {
    t.field("secondaryObjective", &AnnouncementZone::secondaryObjective);
    t.field("preLanding", &AnnouncementZone::preLanding);
});

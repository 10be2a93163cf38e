/*
 * Asks the settings store for a recovery notice when the menu starts and shows it in a panel,
 * which a timer or the hide operation closes.
 */
#include "menus/saved_data_notice.h"

#include "app/scenedata/registry.h"
#include "app/store/store.h"

namespace {
bool gShownThisRun = false;  // the menu opens many times a run; the notice only the first
}

void SavedDataNotice::onStart() {
    // Comes before the early returns, so a panel left active in the scene is hidden even when
    // there is nothing to tell.
    if (panel) panel->setActive(false);
    auto* store = world().service<sky::SettingsStore>();
    if (!store || gShownThisRun) return;
    std::string notice = store->recoveryNotice();
    if (notice.empty()) return;
    // Set only once there is a notice to show.
    gShownThisRun = true;
    sky::log::warn("showing the player: " + notice);
    if (message) message->setText(notice);
    if (panel) panel->setActive(true);
    invokeAfterReal(showSeconds, [this] { hide(); });
}

void SavedDataNotice::hide() {
    if (panel) panel->setActive(false);
}

SKY_REGISTER_COMPONENT(SavedDataNotice, [](sky::data::TypeBuilder<SavedDataNotice>& t) {
    t.field("panel", &SavedDataNotice::panel);
    t.field("message", &SavedDataNotice::message);
    t.field("showSeconds", &SavedDataNotice::showSeconds);
    t.op("hide", &SavedDataNotice::hide);
});

/*
 * Shows a message on a panel and hides it after showSeconds of real time; a missing panel or text
 * is skipped.
 */
#include "core/link_notice.h"

#include "app/scenedata/registry.h"

void LinkNotice::show(const std::string& text) {
    sky::log::warn("showing the player: " + text);
    if (message) message->setText(text);
    if (panel) panel->setActive(true);
    // Drops the previous message's timer, which would otherwise hide this one early.
    cancelAllInvokes();
    invokeAfterReal(showSeconds, [this] { hide(); });
}

void LinkNotice::hide() {
    if (panel) panel->setActive(false);
}

SKY_REGISTER_COMPONENT(LinkNotice, [](sky::data::TypeBuilder<LinkNotice>& t) {
    t.field("panel", &LinkNotice::panel);
    t.field("message", &LinkNotice::message);
    t.field("showSeconds", &LinkNotice::showSeconds);
    t.op("hide", &LinkNotice::hide);
});

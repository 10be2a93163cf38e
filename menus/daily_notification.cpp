/*
 * Builds one local notification from the data fields each time the component starts and hands it
 * to the platform service, if there is one.
 */
#include "menus/daily_notification.h"

#include <exception>

#include "app/packages/analytics/local_notifications.h"
#include "app/scenedata/registry.h"
#include "menus/local_clock.h"

void DailyNotification::onStart() {
    auto* service = world().service<sky::notify::LocalNotifications>();
    if (!service) return sky::log::info("DailyNotification: no local-notification service");
    try {
        // The same fixed id is cancelled and then used again, so repeated starts do not pile up
        // reminders.
        service->cancel(kNotificationId);
        sky::notify::Notification n;
        n.id = kNotificationId;
        n.title = kProductName;
        n.text = message;
        n.ticker = message;
        // Converted before multiplying, so the product is not computed in int; 24 hours give
        // 86400.0.
        n.delaySeconds = static_cast<double>(delayHours) * 3600.0;
        n.sound = true;
        n.vibrate = true;
        n.lightColour = 0xff0000ffu;
        n.lightOnMs = n.lightOffMs = 1000;
        n.largeIcon = "app_icon";
        n.intentData = "notification created at " + sky::LocalClock::of(world()).now().toString();
        service->schedule(n);
    } catch (const std::exception& e) {
        sky::log::error(std::string("DailyNotification: scheduling failed: ") + e.what());
    }
}

SKY_REGISTER_COMPONENT(DailyNotification, [](sky::data::TypeBuilder<DailyNotification>& t) {
    t.field("delayHours", &DailyNotification::delayHours);
    t.field("message", &DailyNotification::message);
});

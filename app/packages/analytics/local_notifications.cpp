/*
 * Keeps a list of pending notifications under a lock and logs changes to it. Nothing here counts
 * delaySeconds down, so an entry stays until it is cancelled or replaced.
 */
#include "app/packages/analytics/local_notifications.h"

#include <algorithm>
#include <stdexcept>

#include "app/engine/log.h"

namespace sky::notify {

void LocalNotifications::schedule(const Notification& n) {
    std::lock_guard lock(mutex_);
    // Throwing before the list is touched leaves an earlier notification with this id in place.
    if (fail_) throw std::runtime_error("local notifications are unavailable");
    // Keeps ids unique; a rescheduled notification moves to the end.
    std::erase_if(pending_, [&](const Notification& p) { return p.id == n.id; });
    pending_.push_back(n);
    log::info("notifications: scheduled " + std::to_string(n.id) + " in " +
              std::to_string(static_cast<long long>(n.delaySeconds)) + " s: \"" + n.title +
              "\" / \"" + n.text + "\"");
}

void LocalNotifications::cancel(int id) {
    std::lock_guard lock(mutex_);
    auto removed = std::erase_if(pending_, [&](const Notification& p) { return p.id == id; });
    if (removed) log::info("notifications: cancelled " + std::to_string(id));
}

std::vector<Notification> LocalNotifications::pending() const {
    std::lock_guard lock(mutex_);
    return pending_;
}

void LocalNotifications::injectFailures(bool fail) {
    std::lock_guard lock(mutex_);
    fail_ = fail;
}

}  // namespace sky::notify

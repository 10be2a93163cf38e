// Local (on-device) notifications. The desktop has no notification centre the game uses, so
// this stand-in only logs what would be scheduled or cancelled and remembers it for tests.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace sky::notify {

struct Notification {
    int id = 0;
    std::string title;
    std::string text;
    std::string ticker;
    double delaySeconds = 0;   ///< from scheduling until it would appear
    bool sound = true;
    bool vibrate = true;
    std::uint32_t lightColour = 0xff0000ffu;  ///< RGBA
    int lightOnMs = 1000, lightOffMs = 1000;
    std::string largeIcon;
    std::string intentData;
};

class LocalNotifications {
public:
    /// Schedules a notification (replacing one with the same id). Throws std::runtime_error
    /// when failures are being injected, as a real service may refuse.
    void schedule(const Notification& notification);
    /// Cancels the pending notification with this id; nothing when there is none.
    void cancel(int id);
    std::vector<Notification> pending() const;
    /// Makes every later schedule() throw (tests of the caller's failure handling).
    void injectFailures(bool fail);

private:
    mutable std::mutex mutex_;
    std::vector<Notification> pending_;
    bool fail_ = false;
};

}  // namespace sky::notify

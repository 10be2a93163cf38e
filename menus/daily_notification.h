// The optional daily reminder beside the bonus: when it starts it replaces the pending local
// notification with one due `delayHours` hours later.
#pragma once

#include <string>

#include "app/engine/engine.h"

class DailyNotification : public sky::Component {
    SKY_COMPONENT(DailyNotification)
public:
    int delayHours = 24;
    std::string message;

    static constexpr int kNotificationId = 1234;
    static constexpr const char* kProductName = "Skyport";

    void onStart() override;
    bool wantsUpdate() const override { return false; }
};

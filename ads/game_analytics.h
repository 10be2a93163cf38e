// The game's analytics events: turns level and design events into the named events of the
// analytics service. The only code that talks to that service. Static operations only.
#pragma once

#include <string>

namespace sky {
class SettingsStore;
namespace analytics {
class Analytics;
}
}  // namespace sky

class GameAnalytics {
public:
    /// Cached consent level; -1 until first read. 2 means consent given.
    static inline int consentLevel = -1;

    /// Where events go and where the consent level is read. The runtime connects both once
    /// they exist; until then events are only written to the developer log.
    static void connect(sky::analytics::Analytics* service, sky::SettingsStore* store);

    static void logLevelStarted(const std::string& level, const std::string& levelNo);
    static void logLevelStarted(const std::string& world, const std::string& level,
                                const std::string& levelNo);
    static void logLevelFailed(const std::string& level, const std::string& levelNo);
    static void logLevelFailed(const std::string& world, const std::string& level,
                               const std::string& levelNo);
    static void logLevelCompleted(const std::string& level, const std::string& levelNo);
    static void logLevelCompleted(const std::string& world, const std::string& level,
                                  const std::string& levelNo);
    static void logDesignEvent(const std::string& eventName);
    static void appLaunch(const std::string& content, const std::string& time);
    static void spentVirtualCurrency(const std::string& currency, int amount);
    static void earnedVirtualCurrency(const std::string& currency, int amount);
    static void upgradeItem(const std::string& name, const std::string& details);
    static int readConsentLevel();

    /// Every space replaced by an underscore; nothing else changes.
    static std::string replaceSpaces(std::string text);
};

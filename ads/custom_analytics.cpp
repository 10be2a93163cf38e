/*
 * Turns level, currency and item events into names and parameters and passes them to the analytics
 * service. connect must come first: until then the service pointer is null, and events reach at
 * most the developer log. The level events share levelName and send, while events with parameters
 * call the service directly. getConsentValue caches the stored consent, which connect resets.
 */
#include "ads/custom_analytics.h"

#include "app/engine/log.h"
#include "app/packages/analytics/analytics.h"
#include "app/store/store.h"
#include "core/stored_keys.h"

namespace {

// Both pointers are borrowed: nothing here deletes them, so the objects must live until connect
// replaces them.
sky::analytics::Analytics* gService = nullptr;
sky::SettingsStore* gStore = nullptr;

void send(const std::string& name) {
    if (gService) gService->logEvent(name);
}

std::string levelName(const char* prefix, const std::string& level, const std::string& levelNo) {
    // Prefix "level_started_", level "Desert Run" and number "3" give
    // "level_started_Desert_Run_3". Only level has its spaces replaced; levelNo goes in as it is.
    return prefix + CustomAnalytics::replaceSpaces(level) + "_" + levelNo;
}

}  // namespace

void CustomAnalytics::connect(sky::analytics::Analytics* service, sky::SettingsStore* store) {
    gService = service;
    gStore = store;
    // Any value below 2 makes getConsentValue read again, so -1 drops what was cached from the
    // former store.
    ConsentValue = -1;
}

// Works on its own copy, so the caller's text is unchanged. Each space becomes one underscore, so
// two in a row give two; tabs and other characters stay.
std::string CustomAnalytics::replaceSpaces(std::string text) {
    for (char& c : text) {
        if (c == ' ') c = '_';
    }
    return text;
}

void CustomAnalytics::logLevelStarted(const std::string& level, const std::string& levelNo) {
    sky::log::info("Analytics: logLevelStarted:" + level + ":" + levelNo);
    std::string name = levelName("level_started_", level, levelNo);
    sky::log::info("Analytics: " + name);
    send(name);
}

// The first argument is ignored, so levels of the same name and number in different worlds produce
// the same event.
void CustomAnalytics::logLevelStarted(const std::string&, const std::string& level,
                                      const std::string& levelNo) {
    std::string name = levelName("level_started_", level, levelNo);
    sky::log::info("Analytics: " + name);
    send(name);
}

void CustomAnalytics::logLevelFailed(const std::string& level, const std::string& levelNo) {
    std::string name = levelName("level_failed_", level, levelNo);
    sky::log::info("Analytics: " + name);
    send(name);
}

void CustomAnalytics::logLevelFailed(const std::string& world, const std::string& level,
                                     const std::string& levelNo) {
    // The world appears in this log line only; the event name below is built without it.
    sky::log::info("Analytics: logLevelFailed:" + world + ":" + level + ":" + levelNo);
    std::string name = levelName("level_failed_", level, levelNo);
    sky::log::info("Analytics: " + name);
    send(name);
}

void CustomAnalytics::logLevelCompleted(const std::string& level, const std::string& levelNo) {
    std::string name = levelName("level_completed_", level, levelNo);
    sky::log::info("Analytics: " + name);
    send(name);
}

void CustomAnalytics::logLevelCompleted(const std::string&, const std::string& level,
                                        const std::string& levelNo) {
    logLevelCompleted(level, levelNo);
}

void CustomAnalytics::logDesignEvent(const std::string& eventName) {
    std::string name = replaceSpaces(eventName);
    sky::log::info("Analytics: " + name);
    send(name);
}

void CustomAnalytics::app_launch_event(const std::string& content, const std::string& time) {
    // Only the exact value 2 lets the event through; an unset or any other value ends in the log
    // line.
    if (getConsentValue() != 2) {
        sky::log::info("Analytics: Cant LogEvent: Consent is Not Given...");
        return;
    }
    if (gService) gService->logEvent("AppLaunchTime", content, time);
}

void CustomAnalytics::spent_virtual_currency(const std::string& currency, int amount) {
    // The amount is widened to 64 bits explicitly, so the call passes a number of that type and
    // not a plain int.
    if (gService) gService->logEvent("spend_virtual_currency", currency, std::int64_t{amount});
}

void CustomAnalytics::earn_virtual_currency(const std::string& currency, int amount) {
    if (gService) gService->logEvent("earn_virtual_currency", currency, std::int64_t{amount});
}

void CustomAnalytics::upgrade_item(const std::string& name, const std::string& details) {
    if (gService) gService->logEvent("item_updrade", name, details);
}

int CustomAnalytics::getConsentValue() {
    // A value of 2 or more is kept until connect resets it. Lower values are read again on each
    // call, so consent stored later in the same run is noticed. Without a store the key's default
    // is used.
    if (ConsentValue < 2) {
        ConsentValue = gStore ? sky::keys::read(*gStore, sky::keys::kConsentValue)
                              : sky::keys::kConsentValue.def;
    }
    return ConsentValue;
}

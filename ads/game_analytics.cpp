/*
 * Turns game events into calls on the analytics service. Level and design events are reduced to a
 * single name, logged for the developer and passed to send(); the launch, currency and upgrade
 * events go straight to the service with two values beside the name. The service and the store are
 * shared by all of these static methods and come from connect(), so nothing is sent before it has
 * supplied a service.
 */
#include "ads/game_analytics.h"

#include "app/engine/log.h"
#include "app/packages/analytics/analytics.h"
#include "app/store/store.h"
#include "core/stored_keys.h"

namespace {

// Both pointers are borrowed: nothing here deletes them, so they must stay valid until connect()
// replaces them.
sky::analytics::Analytics* gService = nullptr;
sky::SettingsStore* gStore = nullptr;

void send(const std::string& name) {
    if (gService) gService->logEvent(name);
}

// Only the level text has its spaces replaced; "level_failed_", "Snow Hill" and "3" give
// "level_failed_Snow_Hill_3".
std::string levelName(const char* prefix, const std::string& level, const std::string& levelNo) {
    return prefix + GameAnalytics::replaceSpaces(level) + "_" + levelNo;
}

}  // namespace

void GameAnalytics::connect(sky::analytics::Analytics* service, sky::SettingsStore* store) {
    gService = service;
    gStore = store;
    // As -1 is below 2, the next readConsentLevel() asks the new store instead of reusing a level
    // read from the old one.
    consentLevel = -1;
}

std::string GameAnalytics::replaceSpaces(std::string text) {
    for (char& c : text) {
        if (c == ' ') c = '_';
    }
    return text;
}

void GameAnalytics::logLevelStarted(const std::string& level, const std::string& levelNo) {
    sky::log::info("Analytics: logLevelStarted:" + level + ":" + levelNo);
    std::string name = levelName("level_started_", level, levelNo);
    sky::log::info("Analytics: " + name);
    send(name);
}

// The first argument is left out of the event name, so equal levels of two worlds count as the
// same event.
void GameAnalytics::logLevelStarted(const std::string&, const std::string& level,
                                      const std::string& levelNo) {
    std::string name = levelName("level_started_", level, levelNo);
    sky::log::info("Analytics: " + name);
    send(name);
}

void GameAnalytics::logLevelFailed(const std::string& level, const std::string& levelNo) {
    std::string name = levelName("level_failed_", level, levelNo);
    sky::log::info("Analytics: " + name);
    send(name);
}

// The world reaches the developer log only, not the event name.
void GameAnalytics::logLevelFailed(const std::string& world, const std::string& level,
                                     const std::string& levelNo) {
    sky::log::info("Analytics: logLevelFailed:" + world + ":" + level + ":" + levelNo);
    std::string name = levelName("level_failed_", level, levelNo);
    sky::log::info("Analytics: " + name);
    send(name);
}

void GameAnalytics::logLevelCompleted(const std::string& level, const std::string& levelNo) {
    std::string name = levelName("level_completed_", level, levelNo);
    sky::log::info("Analytics: " + name);
    send(name);
}

void GameAnalytics::logLevelCompleted(const std::string&, const std::string& level,
                                        const std::string& levelNo) {
    logLevelCompleted(level, levelNo);
}

void GameAnalytics::logDesignEvent(const std::string& eventName) {
    std::string name = replaceSpaces(eventName);
    sky::log::info("Analytics: " + name);
    send(name);
}

void GameAnalytics::appLaunch(const std::string& content, const std::string& time) {
    if (readConsentLevel() != 2) {
        sky::log::info("Analytics: Cant LogEvent: Consent is Not Given...");
        return;
    }
    if (gService) gService->logEvent("AppLaunchTime", content, time);
}

void GameAnalytics::spentVirtualCurrency(const std::string& currency, int amount) {
    if (gService) gService->logEvent("spend_virtual_currency", currency, std::int64_t{amount});
}

void GameAnalytics::earnedVirtualCurrency(const std::string& currency, int amount) {
    if (gService) gService->logEvent("earn_virtual_currency", currency, std::int64_t{amount});
}

void GameAnalytics::upgradeItem(const std::string& name, const std::string& details) {
    if (gService) gService->logEvent("item_updrade", name, details);
}

// A level below 2 is read again on each call, so consent given later is noticed; from 2 upwards it
// is kept until connect() resets it. Without a store the key's default counts.
int GameAnalytics::readConsentLevel() {
    if (consentLevel < 2) {
        consentLevel = gStore ? sky::keys::read(*gStore, sky::keys::kConsentValue)
                              : sky::keys::kConsentValue.def;
    }
    return consentLevel;
}

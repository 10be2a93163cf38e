// Points the analytics wrapper at the program's event log and settings store.
#include "ads/custom_analytics.h"
#include "app/engine/engine.h"
#include "app/packages/analytics/analytics.h"
#include "app/store/store.h"

namespace {

const bool kConnected = (sky::addStartHook([](sky::World& world) {
                             CustomAnalytics::connect(world.service<sky::analytics::Analytics>(),
                                                      world.service<sky::SettingsStore>());
                         }),
                         true);

}  // namespace

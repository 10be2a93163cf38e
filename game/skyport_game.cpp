/*
 * Assembles the game for the runtime: it registers the component types of the platform and the
 * game, then connects the services the components reach through the world. The world is given
 * pointers to members of the game object, so that object has to outlive the world's use of them.
 * Stored settings for graphics, control sensitivity and key bindings are applied during the same
 * connection step.
 */
#include "game/skyport_game.h"

#include "ads/game_analytics.h"
#include "ads/registration.h"
#include "ambience/registration.h"
#include "app/packages/analytics/analytics.h"
#include "app/runtime/platform_components.h"
#include "app/runtime/runtime.h"
#include "app/store/store.h"
#include "checks/shipped_data_checks.h"
#include "core/registration.h"
#include "flight/registration.h"
#include "game/bindings.h"
#include "game/director.h"
#include "gameplay/gameplay_controller.h"
#include "gameplay/registration.h"
#include "ground/registration.h"
#include "menus/control_sensitivity.h"
#include "menus/graphics_quality.h"
#include "menus/key_bindings.h"
#include "menus/registration.h"

namespace sky::game {

SkyportGame::SkyportGame() = default;
SkyportGame::~SkyportGame() = default;

void registerAllComponents(data::Registry& registry) {
    registerPlatformComponents(registry);
    registerCoreComponents(registry);
    registerGameplayComponents(registry);
    registerFlightComponents(registry);
    registerGroundComponents(registry);
    registerMenuComponents(registry);
    registerAdsComponents(registry);
    registerAmbienceComponents(registry);
}

void SkyportGame::registerComponents(data::Registry& registry) { registerAllComponents(registry); }

input::BindingTable SkyportGame::bindings() const { return gameBindings(); }

void SkyportGame::connect(Runtime& runtime) {
    World& world = runtime.world();
    // Starting from an empty struct keeps functions of an earlier connection from surviving into
    // this one.
    services_ = GameServices();
    connectGameServices(services_);
    // Only the address is handed over, so later changes to services_ are seen through the world as
    // well.
    world.provide<GameServices>(&services_);
    developer_.enabled = runtime.options().developer;
    world.provide<DeveloperMode>(&developer_);
    GameAnalytics::connect(world.service<analytics::Analytics>(), &runtime.store());
    // The member keeps a share in the quality system for as long as the game object holds it.
    quality_ = installGraphicsQuality(world);
    ControlSensitivity::applyStored(world);
    key_bindings::applyStored(world);
}

void SkyportGame::addDataCheckers(data::AssetLibrary& assets) { checks::addShippedDataCheckers(assets); }

void SkyportGame::focusLost(World&) {
    // A phone game pauses when the player switches apps, as its back key would; the controller
    // leaves an ended level's result alone.
    if (auto* controller = GameplayController::instance.get(); controller && controller->isActiveAndEnabled()) {
        controller->pauseOnFocusLoss();
    }
}

// The upper bound is included, so the list runs from 1 to 12 and leaves out level 0.
std::vector<int> SkyportGame::campaignLevels() const {
    std::vector<int> levels;
    for (int level = 1; level <= 12; ++level) levels.push_back(level);
    return levels;
}

void SkyportGame::startBots(Runtime& runtime, const BotRequest& request) { installDirector(runtime, request); }

}  // namespace sky::game

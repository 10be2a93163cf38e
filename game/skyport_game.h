// Skyport as a game module: the game's component libraries, its services, its bots and its
// answers to the runtime's questions, behind the one interface the program calls.
#pragma once

#include <memory>
#include <vector>

#include "app/runtime/game_module.h"
#include "core/developer_mode.h"
#include "core/game_services.h"

namespace sky {
class EngineSystem;
}

namespace sky::game {

class SkyportGame : public GameModule {
public:
    SkyportGame();
    ~SkyportGame() override;

    void registerComponents(data::Registry& registry) override;
    input::BindingTable bindings() const override;
    void connect(Runtime& runtime) override;
    void addDataCheckers(data::AssetLibrary& assets) override;
    void focusLost(World& world) override;
    std::vector<int> campaignLevels() const override;
    void startBots(Runtime& runtime, const BotRequest& request) override;

private:
    GameServices services_;
    DeveloperMode developer_;
    std::shared_ptr<EngineSystem> quality_;
};

/// Every component type of the platform layer and of the game (tools and tests that load the
/// game's scene data without a runtime).
void registerAllComponents(data::Registry& registry);

/// Fills `services` with the game's implementations: adverts, analytics, cameras and minimap,
/// and the store's purchases.
void connectGameServices(GameServices& services);

}  // namespace sky::game

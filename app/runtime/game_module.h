// The one interface between the program and the game it runs. The runtime knows no game type,
// operation, scene number or stored key: it asks the game module, which registers the game's
// component types, names its input actions, connects its services to the world, answers the
// runtime's few questions and hands the controls to its bots. main() builds the module and
// passes it to runProgram() (program.h); tests pass it to the Harness.
#pragma once

#include <string>
#include <vector>

namespace sky {

class Runtime;
class World;
namespace data {
class AssetLibrary;
class Registry;
}  // namespace data
namespace input {
struct BindingTable;
}

/// What the bots are asked to play: one level (--demo N) or the campaign (--campaign).
struct BotRequest {
    std::vector<int> levels;
    /// The vehicle to choose in the menu where a level offers a choice (-1: the stored one).
    int vehicle = -1;
    /// Which of the game's bots plays (--bot NAME; empty: its usual ones).
    std::string bot;
    /// Real seconds one level may take before the bots give up on it.
    double levelTimeout = 420;
};

class GameModule {
public:
    virtual ~GameModule() = default;

    /// Registers every component type the game's scene data may name.
    virtual void registerComponents(data::Registry& registry) = 0;
    /// The game's input actions with their default keys, gamepad inputs and axes.
    virtual input::BindingTable bindings() const = 0;
    /// Connects the game's services to the runtime's world: once, after the systems exist and
    /// before the first scene loads.
    virtual void connect(Runtime& runtime) = 0;
    /// Adds the game's invariant checks on its shipped data (run by --check-data).
    virtual void addDataCheckers(data::AssetLibrary& assets) = 0;
    /// The window lost the input focus (the player switched apps or locked the phone).
    virtual void focusLost(World& world) = 0;
    /// The levels a campaign plays, in order.
    virtual std::vector<int> campaignLevels() const = 0;
    /// Hands the controls to the game's bots for the levels asked for.
    virtual void startBots(Runtime& runtime, const BotRequest& request) = 0;
};

}  // namespace sky

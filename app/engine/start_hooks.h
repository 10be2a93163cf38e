// Connections made once the program's World and its services exist and before the first
// scene loads: game code registers them from static initialisers (analytics sink, quality
// switches), so the platform layer never needs to know the game.
#pragma once

#include <functional>

namespace sky {

class World;

using StartHook = std::function<void(World&)>;
/// Registers a hook; the runtime runs every hook once, in registration order.
void addStartHook(StartHook hook);
void runStartHooks(World& world);

}  // namespace sky

// Internal to the runtime: the engine systems the game runs with (input, physics, tweens,
// interface, audio, rendering), created together and fed together.
#pragma once

#include <memory>
#include <vector>

#include "app/platform/events.h"
#include "app/runtime/runtime.h"

namespace sky {



/// Owns the systems plugged into the runtime's World.
class RuntimeSystems {
public:
    explicit RuntimeSystems(Runtime& r);
    ~RuntimeSystems();
    Runtime& runtime;
};

std::unique_ptr<RuntimeSystems> createSystems(Runtime& runtime);
/// Hands this frame's platform events to the input state and the interface.
void feedInput(RuntimeSystems& systems, const std::vector<InputEvent>& events);

}  // namespace sky

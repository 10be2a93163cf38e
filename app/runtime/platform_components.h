// The component types of the platform layer itself (interface, rendering, physics, audio and
// the packages), registered with the scene-data registry before the game's own.
#pragma once

namespace sky {
namespace data {
class Registry;
}

void registerPlatformComponents(data::Registry& registry);

}  // namespace sky

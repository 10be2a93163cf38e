// Internal to the runtime: the engine systems the game runs with (input, physics, tweens,
// interface, audio, rendering), created together and fed together.
#pragma once

#include <memory>
#include <vector>

#include "app/platform/events.h"
#include "app/runtime/runtime.h"

namespace sky {

namespace input {
class InputState;
struct BindingTable;
}
namespace audio {
class AudioSystem;
}
namespace tween {
class TweenSystem;
}
namespace ui {
class UiSystem;
class VirtualAxisSink;
}
namespace ads {
class AdNetwork;
class MainThreadPump;
}
namespace analytics {
class Analytics;
}
namespace notify {
class LocalNotifications;
}
class RenderSystem;
class PhysicsSystem;
class TweenDriver;
class AdClock;
class KeyboardControls;

/// Owns the systems plugged into the runtime's World.
class RuntimeSystems {
public:
    explicit RuntimeSystems(Runtime& r);
    ~RuntimeSystems();
    Runtime& runtime;
    std::unique_ptr<input::InputState> input;
    std::unique_ptr<ui::VirtualAxisSink> axisSink;
    std::unique_ptr<audio::AudioSystem> audio;
    std::unique_ptr<tween::TweenSystem> tweens;
    std::unique_ptr<TweenDriver> tweenDriver;
    std::unique_ptr<ui::UiSystem> ui;
    std::unique_ptr<PhysicsSystem> physics;
    std::unique_ptr<RenderSystem> render;
    std::unique_ptr<ads::AdNetwork> adNetwork;
    std::unique_ptr<ads::MainThreadPump> adPump;
    std::unique_ptr<AdClock> adClock;
    std::unique_ptr<analytics::Analytics> analytics;
    std::unique_ptr<notify::LocalNotifications> notifications;
    std::unique_ptr<KeyboardControls> keyboard;
};

std::unique_ptr<RuntimeSystems> createSystems(Runtime& runtime, input::BindingTable bindings);
/// Hands this frame's platform events to the input state and the interface.
void feedInput(RuntimeSystems& systems, const std::vector<InputEvent>& events, double realDt);

}  // namespace sky

// The first-flight tutorial: asks the player to hold the device steady, points at the engine
// start button and then at the throttle bar until full throttle, and records its completion
// in "TutorialState". Flying into its zones later shows how to tilt or how to use the
// throttle. Its object carries two trigger volumes, a box and a sphere.
#pragma once

#include "app/engine/engine.h"
#include "app/physics/components.h"
#include "app/ui/ui.h"
#include "core/flight_hooks.h"

class FirstFlightTutorial : public sky::Component, public sky::TutorialHooks {
    SKY_COMPONENT(FirstFlightTutorial)
public:
    /// The throttle bar; child 1 of its object is the pointer, animated with "up" / "down".
    sky::Ref<sky::ui::Scrollbar> throttleBar;
    sky::Ref<sky::SceneObject> startButtonPointer;
    sky::Ref<sky::SceneObject> holdSteadyPrompt;
    sky::Ref<sky::SceneObject> tiltHint;
    sky::Ref<sky::SceneObject> steerHint;
    bool fullThrottle = false;      ///< the bar has reached exactly 1; never cleared
    bool startButtonPressed = false;  ///< the engine start button has been pressed

    /// The level whose tutorial uses the box volume instead of the sphere.
    static constexpr int kTutorialLevel = 2;

    /// Bound to the engine start button.
    void pressStartButton();
    void setStartButtonPressed(bool clicked) override { startButtonPressed = clicked; }

    void onStart() override;
    void onUpdate() override;
    void onTriggerEnter(sky::Collider& other) override;

    /// Hold steady, start the engine, full throttle; then "TutorialState" = 1.
    sky::Sequence firstTutorial();
    sky::Sequence tiltTutorial();
    sky::Sequence throttleTutorial();

    /// The pointer graphic under the throttle bar, or nullptr (logged).
    sky::SceneObject* pointer() const;
    /// The trigger volume of this shape ("box", "sphere") on the own object, or nullptr.
    sky::Collider* volume(const char* shape) const;

private:
    void setPointerParameter(const char* parameter);
};

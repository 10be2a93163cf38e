// The fare dialog: shows the fare due and four coin buttons, two of which add up to the fare
// (the other two carry nearby wrong values). The player taps buttons and collects; the exact
// sum completes the level, anything else shows an error for three seconds. While the dialog
// is open the game behind it nearly stands still.
#pragma once

#include <vector>

#include "app/engine/engine.h"
#include "app/scenedata/registry.h"
#include "app/ui/ui.h"

class collectFairHandler : public sky::Component {
    SKY_COMPONENT(collectFairHandler)
public:
    int Fare = 0;
    int buttonVal0 = 0;
    int buttonVal1 = 0;
    sky::Ref<sky::SceneObject> RequiedCoins;
    std::vector<sky::Ref<sky::SceneObject>> Buttons;
    sky::Ref<sky::ui::Text> CurrentCollectedFair;
    int CollectedFair = 0;
    sky::Ref<sky::SceneObject> Error;

    static constexpr double kOpenTimeScale = 0.00001;
    static constexpr double kErrorSeconds = 3;  ///< real seconds

    /// A coin button was tapped; `t` is the object of that button's value text.
    void buttonClick(sky::SceneObject* t);
    void buttonClick(sky::ui::Text& t);
    void Collect();
    /// Clears the taps: every button usable again, the sum line empty.
    void Refresh();
    sky::Sequence PropmtError();

    void onEnabled() override;
    bool wantsUpdate() const override { return false; }

private:
    void GenerateValues();
    void SetButtonText();
    void setButtonsInteractable(bool on);
    void label(std::size_t button, int value);
    void showSum();
};

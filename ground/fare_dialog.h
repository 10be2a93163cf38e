// The fare dialog: shows the fare due and four coin buttons, two of which add up to the fare
// (the other two carry nearby wrong values). The player taps buttons and collects; the exact
// sum completes the level, anything else shows an error for three seconds. While the dialog
// is open the game behind it nearly stands still.
#pragma once

#include <vector>

#include "app/engine/engine.h"
#include "app/scenedata/registry.h"
#include "app/ui/ui.h"

class FareDialog : public sky::Component {
    SKY_COMPONENT(FareDialog)
public:
    int fare = 0;
    int firstPart = 0;
    int secondPart = 0;
    sky::Ref<sky::SceneObject> requiredCoins;
    std::vector<sky::Ref<sky::SceneObject>> coinButtons;
    sky::Ref<sky::ui::Text> sumText;
    int collected = 0;
    sky::Ref<sky::SceneObject> errorMessage;

    static constexpr double kOpenTimeScale = 0.00001;
    static constexpr double kErrorSeconds = 3;  ///< real seconds

    /// A coin button was tapped; `t` is the object of that button's value text.
    void tapCoin(sky::SceneObject* t);
    void tapCoin(sky::ui::Text& t);
    void collect();
    /// Clears the taps: every button usable again, the sum line empty.
    void refresh();
    sky::Sequence promptError();

    void onEnabled() override;
    bool wantsUpdate() const override { return false; }

private:
    void generateValues();
    void labelButtons();
    void setButtonsInteractable(bool on);
    void label(std::size_t button, int value);
    void showSum();
};

// Keeps the keyboard's menu focus out of play: while the flying or driving controls are on
// screen and no dialog is open, the focus-moving actions (MenuUp, MenuDown, MenuLeft,
// MenuRight) are withdrawn, so the arrows and WASD that steer never walk a focus frame round
// the HUD buttons (nor let Enter press one). Any dialog brings them back.
#pragma once

#include <vector>

#include "app/engine/engine.h"

class MenuFocusGuard : public sky::Component {
    SKY_COMPONENT(MenuFocusGuard)
public:
    std::vector<sky::Ref<sky::SceneObject>> playControls;  ///< shown while the player plays
    std::vector<sky::Ref<sky::SceneObject>> dialogs;       ///< roots whose shown children are dialogs

    void onUpdate() override;
    void onDisabled() override;

    /// True while a play control is shown and no dialog is.
    bool inPlay() const;

private:
    void setNavigation(bool on);
    bool withdrawn_ = false;
};

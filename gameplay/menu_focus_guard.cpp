/*
 * On each update the opposite of inPlay() goes to setNavigation(), which registers or withdraws
 * the buttons when the wanted state differs from the remembered one.
 */
#include "gameplay/menu_focus_guard.h"

#include "app/input/input.h"
#include "app/scenedata/registry.h"

namespace {

constexpr const char* kNavigation[] = {"MenuUp", "MenuDown", "MenuLeft", "MenuRight"};

}  // namespace

bool MenuFocusGuard::inPlay() const {
    bool playing = false;
    for (const auto& c : playControls) playing |= c && c->activeInHierarchy();
    if (!playing) return false;
    for (const auto& root : dialogs) {
        sky::SceneObject* r = root.get();
        if (!r || !r->activeInHierarchy()) continue;
        // A root without children counts as the dialog itself; otherwise one active child is
        // enough to end play.
        if (r->childCount() == 0) return false;  // a dialog that is its own root
        for (sky::SceneObject* d : r->children())
            if (d->activeSelf()) return false;
    }
    return true;
}

void MenuFocusGuard::setNavigation(bool on) {
    auto* in = world().service<sky::input::InputState>();
    // Without an input service withdrawn_ stays unchanged, so a later update tries again.
    if (!in || withdrawn_ == !on) return;
    withdrawn_ = !on;
    for (const char* name : kNavigation) {
        if (on)
            in->registerButton(name);
        else
            in->withdrawButton(name);
    }
}

void MenuFocusGuard::onUpdate() { setNavigation(!inPlay()); }

// No update follows once disabled, so withdrawn buttons are given back here.
void MenuFocusGuard::onDisabled() { setNavigation(true); }

SKY_REGISTER_COMPONENT(MenuFocusGuard, [](sky::data::TypeBuilder<MenuFocusGuard>& t) {
    t.field("playControls", &MenuFocusGuard::playControls);
    t.field("dialogs", &MenuFocusGuard::dialogs);
});

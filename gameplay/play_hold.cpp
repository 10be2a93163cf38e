#include "gameplay/play_hold.h"

#include "app/input/input.h"
#include "app/packages/ads/ads.h"
#include "app/runtime/ad_overlay.h"
#include "app/scenedata/registry.h"
#include "gameplay/gameplay_controller.h"

void PlayHold::onStart() {
    auto* in = world().service<sky::input::InputState>();
    if (!in) return;
    // A name the bindings do not know holds nothing: say so once, with the scene's name for it.
    for (const std::string& name : actions) {
        if (!in->suspend(name, false))
            sky::log::error("PlayHold: '" + name + "' is not an input action; it is not held");
    }
}

bool PlayHold::dialogShown() const {
    for (const auto& d : dialogs) {
        if (d && d->activeInHierarchy()) return true;
    }
    return false;
}

bool PlayHold::advertShown() const {
    auto* network = world().service<sky::ads::AdNetwork>();
    return network && sky::fullScreenAdvert(*network).has_value();
}

bool PlayHold::holding(const sky::World& world) {
    auto* hold = world.findComponent<PlayHold>();
    return hold && hold->holding();
}

void PlayHold::suspendActions(bool on) {
    auto* in = world().service<sky::input::InputState>();
    if (!in || suspended_ == on) return;
    suspended_ = on;
    for (const std::string& name : actions) in->suspend(name, on);
}

void PlayHold::holdTime(bool on) {
    if (timeHeld_ == on) return;
    timeHeld_ = on;
    if (on) {
        timeScaleBefore_ = world().timeScale();
        world().setTimeScale(kAdvertTimeScale);
    } else if (world().timeScale() == kAdvertTimeScale) {
        // Left alone if something else set the speed meanwhile (a level that ended, say).
        world().setTimeScale(timeScaleBefore_);
    }
}

void PlayHold::onLateUpdate() {
    const bool advert = advertShown();
    holding_ = advert || dialogShown();
    suspendActions(holding_);
    // An ended level's result is not play: its count-up and buttons go on under an advert.
    const GameplayController* level = GameplayController::instance.get();
    holdTime(advert && !(level && level->levelEnded));
}

void PlayHold::onDisabled() {
    suspendActions(false);
    holdTime(false);
    holding_ = false;
}

SKY_REGISTER_COMPONENT(PlayHold, [](sky::data::TypeBuilder<PlayHold>& t) {
    t.field("dialogs", &PlayHold::dialogs);
    t.field("actions", &PlayHold::actions);
});

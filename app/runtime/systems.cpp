#include "app/runtime/systems.h"

#include <random>

#include "app/audio/audio.h"
#include "app/audio/components.h"
#include "app/input/input.h"
#include "app/packages/ads/ads.h"
#include "app/packages/analytics/analytics.h"
#include "app/packages/analytics/local_notifications.h"
#include "app/packages/minimap/minimap.h"
#include "app/runtime/ad_overlay.h"
#include "app/runtime/keyboard_controls.h"
#include "app/physics/physics_system.h"
#include "app/platform/platform.h"
#include "app/render/render_system.h"
#include "app/scenedata/scenedata.h"
#include "app/tween/tween.h"
#include "app/ui/ui.h"

namespace sky {

/// Advances the tween system in phase 6 with the frame's scaled and real time.
class TweenDriver : public EngineSystem {
public:
    explicit TweenDriver(tween::TweenSystem& t) : tweens_(t) {}
    void advanceTweens(World& w) override {
        tweens_.update(static_cast<float>(w.time().deltaTime), static_cast<float>(w.time().unscaledDeltaTime));
    }

private:
    tween::TweenSystem& tweens_;
};

/// With the manual advertising clock (headless runs, --test-ads) the network's clock is the
/// game's unscaled time, so a run repeats frame for frame and adverts keep pace with a game
/// that runs faster than real time.
class AdClock : public EngineSystem {
public:
    explicit AdClock(ads::AdNetwork& n) : network_(n) {}
    void beginFrame(World& w) override { network_.advance(w.time().unscaledDeltaTime); }

private:
    ads::AdNetwork& network_;
};

/// On-screen joysticks write their axes into the input state.
class InputAxisSink : public ui::VirtualAxisSink {
public:
    explicit InputAxisSink(input::InputState& in) : input_(in) {}
    void set(std::string_view axis, float value) override { input_.setAxis(axis, value); }

private:
    input::InputState& input_;
};

RuntimeSystems::RuntimeSystems(Runtime& r) : runtime(r) {}
RuntimeSystems::~RuntimeSystems() {
    if (ui::VirtualAxisSink::installed() == axisSink.get()) ui::VirtualAxisSink::install(nullptr);
}

namespace {

// The advertising stand-in a run gets. A window keeps the network's own real-time worker; a
// headless run, whose frames come faster than real time, drives it with the game's time.
// Its randomness comes from --seed when one is given. --test-ads also fixes every delay.
ads::NetworkConfig advertisingConfig(const RuntimeOptions& options) {
    ads::NetworkConfig nc;
    nc.testMode = options.testAds || options.headless;
    nc.seed = options.seed ? *options.seed : std::random_device{}();
    if (!options.testAds) nc.loadDelaySpread = 0.8;
    return nc;
}

std::unique_ptr<gfx::Renderer> makeRenderer(Runtime& rt) {
    gfx::RendererConfig rc;
    rc.nullBackend = !rt.platform().hasGl();
    rc.fontDirectory = rt.assets().root() / "fonts";
    rc.quality = rt.options().quality >= 0 ? rt.options().quality : 3;
    std::string err;
    auto r = gfx::Renderer::create(rc, &err);
    if (!r) {
        log::error("renderer: " + err + "; continuing without drawing");
        rc.nullBackend = true;
        r = gfx::Renderer::create(rc, &err);
    }
    return r;
}

}  // namespace

std::unique_ptr<RuntimeSystems> createSystems(Runtime& rt, input::BindingTable bindings) {
    auto s = std::make_unique<RuntimeSystems>(rt);
    World& w = rt.world();

    s->input = std::make_unique<input::InputState>(std::move(bindings));
    Platform* platform = &rt.platform();
    s->input->setVibrationHandler([platform](float strength, int ms) { platform->rumble(strength, ms); });
    w.provide<input::InputState>(s->input.get());
    s->axisSink = std::make_unique<InputAxisSink>(*s->input);
    ui::VirtualAxisSink::install(s->axisSink.get());

    s->audio = std::make_unique<audio::AudioSystem>();
    audio::AudioConfig ac;
    ac.headless = rt.options().headless;
    ac.assetRoot = rt.assets().root();
    s->audio->init(ac);
    AudioListener::bindSystem(s->audio.get());
    w.provide<audio::AudioSystem>(s->audio.get());

    s->physics = std::make_unique<PhysicsSystem>(w);

    s->tweens = std::make_unique<tween::TweenSystem>();
    s->tweenDriver = std::make_unique<TweenDriver>(*s->tweens);
    w.addSystem(s->tweenDriver.get());
    w.provide<tween::TweenSystem>(s->tweens.get());

    s->ui = std::make_unique<ui::UiSystem>(w);
    w.provide<ui::UiSystem>(s->ui.get());

    s->render = std::make_unique<RenderSystem>(makeRenderer(rt), rt.assets().root());
    ui::UiSystem* uiSys = s->ui.get();
    World* world = &w;
    s->render->setUiSource([uiSys, world](std::vector<ui::UiDrawCmd>& out, int width, int height) {
        uiSys->buildDrawList(*world, out, width, height);
    });
    gfx::Renderer* renderer = &s->render->renderer();
    ui::UiSystem::setTextMeasure([renderer](std::string_view text, float size, bool bold) {
        return renderer->measureText(text, size, bold ? gfx::FontFace::Bold : gfx::FontFace::Regular).x;
    });
    w.addSystem(s->render.get());
    w.provide<RenderSystem>(s->render.get());
    s->render->addOverlaySource([uiSys, world](gfx::UiList& out, int, int) { drawMinimaps(*world, *uiSys, out); });

    s->adNetwork = std::make_unique<ads::AdNetwork>(advertisingConfig(rt.options()));
    ads::NetworkConfig nc = s->adNetwork->config();
    s->adPump = std::make_unique<ads::MainThreadPump>(*s->adNetwork);
#ifdef __EMSCRIPTEN__
    const bool clocked = true;  // no worker thread in the browser: each frame runs due jobs
#else
    const bool clocked = nc.testMode;
#endif
    if (clocked) {
        s->adClock = std::make_unique<AdClock>(*s->adNetwork);
        w.addSystem(s->adClock.get());
    }
    w.addSystem(s->adPump.get());
    w.provide<ads::AdNetwork>(s->adNetwork.get());
    ads::AdNetwork* network = s->adNetwork.get();
    // The focus ring first, so a full-screen advert covers it like the rest of the game.
    s->keyboard = std::make_unique<KeyboardControls>();
    KeyboardControls* keyboard = s->keyboard.get();
    s->render->addOverlaySource([keyboard, uiSys](gfx::UiList& out, int, int) { keyboard->draw(*uiSys, out); });
    s->render->addOverlaySource([network](gfx::UiList& out, int width, int height) {
        drawAdverts(*network, out, width, height);
    });

    s->analytics = analytics::Analytics::open(rt.platform().dataDir());
    w.provide<analytics::Analytics>(s->analytics.get());
    s->notifications = std::make_unique<notify::LocalNotifications>();
    w.provide<notify::LocalNotifications>(s->notifications.get());
    return s;
}

void feedInput(RuntimeSystems& s, const std::vector<InputEvent>& allEvents, double realDt) {
    // A full-screen advert covers the game: it takes the pointers (its close button), the
    // close keys and buttons itself, and the game beneath sees none of the input.
    const bool advert = fullScreenAdvert(*s.adNetwork).has_value();
    const std::vector<InputEvent> events = filterAdvertInput(*s.adNetwork, allEvents);
    s.input->update(events, static_cast<float>(realDt));
    if (advert) s.input->releaseDevices();  // a key held from before does not act behind it
    PixelSize size = s.runtime.platform().windowSize();
    PixelSize fb = s.runtime.platform().drawableSize();
    if (size.width <= 0) size = {s.runtime.options().width, s.runtime.options().height};
    if (fb.width <= 0) fb = size;
    s.render->setFramebufferSize(fb.width, fb.height, size.width > 0 ? float(fb.width) / float(size.width) : 1.f);
    s.ui->setScreenSize(size.width, size.height);
    s.adNetwork->setScreen({size.width, size.height, 160.f});
    s.ui->handleEvents(s.runtime.world(), events);
    if (advert) {
        s.keyboard->covered(*s.ui);
    } else {
        s.keyboard->update(s.runtime.world(), *s.input, *s.ui);
    }
    s.audio->update(static_cast<float>(realDt));
}

}  // namespace sky

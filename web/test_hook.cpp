// What the page's tests read of the running game: the scene, the stored progress, the virtual
// axes the on-screen controls write and the aeroplane's control inputs. Read-only.
#include <emscripten.h>

#include <cstdio>
#include <string>

#include "app/input/input.h"
#include "app/packages/ads/ads.h"
#include "app/platform/platform.h"
#include "app/platform/web_storage.h"
#include "app/runtime/runtime.h"
#include "app/store/store.h"
#include "app/ui/ui.h"
#include "flight/aeroplane_controller.h"
#include "core/stored_keys.h"
#include "web/frame_stats.h"

namespace {

// Fixed four decimals, so 0.5 becomes "0.5000".
std::string number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.4f", v);
    return buf;
}

// Reports the control inputs of an aeroplane on an active object, or "null" when there is none, as
// in a scene without a flight.
std::string aeroplaneJson(sky::World& world) {
    const AeroplaneController* plane = nullptr;
    world.forEachObject([&](sky::SceneObject& o) {
        // The walk over the objects isn't stopped from here, so once a plane is found the
        // remaining visits return at once and the first matching object wins.
        if (plane || !o.activeInHierarchy()) return;
        for (auto& c : o.components()) {
            if (auto* a = dynamic_cast<const AeroplaneController*>(c.get())) plane = a;
        }
    });
    if (!plane) return "null";
    return "{\"throttle\":" + number(plane->currentThrottle()) + ",\"throttleInput\":" +
           number(plane->lastThrottleInput()) + ",\"roll\":" + number(plane->lastRollInput()) +
           ",\"pitch\":" + number(plane->lastPitchInput()) + ",\"yaw\":" + number(plane->lastYawInput()) +
           ",\"airBrakes\":" + (plane->airBrakesOn() ? "true" : "false") + ",\"speed\":" + number(plane->forwardSpeed()) +
           "}";
}

}  // namespace

// The C linkage and the keep-alive mark let the page call this by its plain name, though no C++
// code here calls it. The text lives in a static string, so the returned pointer holds only until
// the next call and the caller must copy it before then. Before the game has started the answer is
// the JSON value null.
extern "C" EMSCRIPTEN_KEEPALIVE const char* skyport_test_state() {
    static std::string out;
    sky::Runtime* rt = sky::web::runningGame();
    if (!rt) return "null";
    sky::World& w = rt->world();
    sky::SettingsStore& store = rt->store();
    std::string axes = "{";
    // Without the input service the axes stay an empty object, so the JSON remains valid.
    if (auto* in = w.service<sky::input::InputState>()) {
        bool first = true;
        for (const char* name : {"Horizontal", "Vertical", "Mouse X", "Mouse Y"}) {
            axes += std::string(first ? "" : ",") + "\"" + name + "\":" + number(in->axis(name));
            first = false;
        }
    }
    axes += "}";
    std::string advert = "null";
    if (auto* net = w.service<sky::ads::AdNetwork>()) {
        // Banners and medium rectangles are passed over because only adverts that count as full
        // screen are reported. If several of those are showing, the last in the list replaces the
        // earlier ones.
        for (const auto& a : net->showing()) {
            if (a.format == sky::ads::AdFormat::Banner || a.format == sky::ads::AdFormat::MediumRectangle) continue;
            advert = std::string("{\"format\":\"") + sky::ads::formatName(a.format) + "\",\"closable\":" +
                     (a.closable ? "true" : "false") + ",\"rect\":[" + number(a.x) + "," + number(a.y) + "," +
                     number(a.w) + "," + number(a.h) + "]}";
        }
    }
    const auto size = rt->platform().drawableSize();
    const auto window = rt->platform().windowSize();
    // The pieces advert, axes and aeroplane are already JSON and go in unquoted; a missing advert
    // or aeroplane shows up as null. Frame times are given for scenes 1 and 2 only, under the
    // names menu and gameplay.
    out = "{\"scene\":" + std::to_string(w.sceneIndex()) +
          ",\"frames\":" + std::to_string(rt->framesRun()) +
          ",\"coins\":" + std::to_string(store.getInt(sky::keys::kTotalCoins.name, sky::keys::kTotalCoins.def)) +
          ",\"unlockLevel\":" + std::to_string(store.getInt(sky::keys::kUnlockLevel.name, sky::keys::kUnlockLevel.def)) +
          ",\"storagePersistent\":" + (sky::platform::web::storageIsPersistent() ? "true" : "false") +
          ",\"storageIdle\":" + (sky::platform::web::storageIsIdle() ? "true" : "false") +
          ",\"drawable\":[" + std::to_string(size.width) + "," + std::to_string(size.height) + "]" +
          ",\"window\":[" + std::to_string(window.width) + "," + std::to_string(window.height) + "]" +
          ",\"fullScreenAdvert\":" + advert + ",\"axes\":" + axes + ",\"aeroplane\":" + aeroplaneJson(w) +
          ",\"frameTimes\":{\"menu\":" + sky::web::frameStatsJson(1) +
          ",\"gameplay\":" + sky::web::frameStatsJson(2) + "}}";
    return out.c_str();
}

/// The object at a path ("/Consent/ConsentDialog/Panel/AcceptButton"): whether it is active
/// and its rect in window (CSS) pixels, so a test can tap it as a finger would.
extern "C" EMSCRIPTEN_KEEPALIVE const char* skyport_test_object(const char* path) {
    // A buffer of its own, so a call here leaves the text returned by skyport_test_state intact;
    // the next call to this function overwrites it.
    static std::string out;
    sky::Runtime* rt = sky::web::runningGame();
    // No running game and no object at the path both give null, so a test can't tell them apart
    // from this answer.
    sky::SceneObject* o = rt ? rt->world().findByPath(path) : nullptr;
    if (!o) return "null";
    sky::ui::UiRect r;
    // Without the UI service the rect keeps its default values, while the active flag is still
    // reported.
    if (auto* ui = rt->world().service<sky::ui::UiSystem>()) r = ui->screenRect(*o);
    out = std::string("{\"active\":") + (o->activeInHierarchy() ? "true" : "false") +
          ",\"rect\":[" + number(r.x) + "," + number(r.y) + "," + number(r.w) + "," + number(r.h) + "]}";
    return out.c_str();
}

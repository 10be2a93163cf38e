/*
 * Runs the platform on a browser page: a WebGL 2 context on the canvas, input fetched from the
 * page script, and a data folder saved to browser storage. Each pollEvents call compares the
 * canvas size with the stored one, then drains the script's queue through web::translate. The
 * stored drawable size is what resize events and readPixels use, so it must match the canvas, and
 * refreshSizes changes both together.
 */
#include "app/platform/web_platform.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>

#include "app/engine/log.h"
#include "app/platform/platform_common.h"
#include "app/platform/web_events.h"
#include "app/platform/web_storage.h"

extern "C" {
// Functions with C linkage, so their names must match the page's side exactly. The next_event call
// fills the eight floats of a RawEvent and returns 0 when none is left; canvas_metrics fills CSS
// width, CSS height and pixel ratio.
void sky_web_install();
int sky_web_next_event(float* out);
void sky_web_poll_gamepads();
void sky_web_canvas_metrics(double* out);
void sky_web_set_canvas_pixels(int width, int height);
void sky_web_request_fullscreen(int on);
int sky_web_is_fullscreen();
int sky_web_open_url(const char* url);
int sky_web_rumble(float strength, int ms);
}

namespace sky::platform {

std::unique_ptr<WebPlatform> WebPlatform::open(const PlatformConfig& config, std::string* error) {
    std::unique_ptr<WebPlatform> p(new WebPlatform());
    p->start_ = emscripten_get_now();
    sky_web_install();
    // Gives the canvas its pixel size before the context is made on it.
    p->refreshSizes();

    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.majorVersion = 2;
    attrs.minorVersion = 0;
    attrs.alpha = false;
    // The renderer uses no stencil. A WebGL canvas cannot switch its multisampling off once
    // made, and with it every pixel drawn to the page (interface, the 3-D view's stretch, the
    // whole view at the two highest quality levels) is shaded four times in a software GL:
    // the browser draws without it at every quality level.
    attrs.depth = true;
    attrs.stencil = false;
    attrs.antialias = false;
    attrs.premultipliedAlpha = false;
    attrs.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
    attrs.failIfMajorPerformanceCaveat = false;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE ctx = emscripten_webgl_create_context("#canvas", &attrs);
    // Emscripten returns a positive handle on success and an error code of zero or below
    // otherwise, so the number in the message is that code.
    if (ctx <= 0) {
        *error = "this browser cannot make a WebGL 2 context (error " + std::to_string(ctx) + ")";
        return nullptr;
    }
    emscripten_webgl_make_context_current(ctx);
    p->context_ = static_cast<unsigned long>(ctx);
    p->frameRateCap_ = std::max(config.frameRateCap, 0);
    p->dataDir_ = resolveDataDir(config.dataDir);
    web::watchStorage(p->dataDir_);
    return p;
}

WebPlatform::~WebPlatform() {
    web::flushStorage();
    if (context_) emscripten_webgl_destroy_context(static_cast<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE>(context_));
}

// Returns true only when the drawable size changed. The window size is stored either way: going
// from 800 CSS pixels at ratio 1 to 1600 at ratio 0.5 changes the window but leaves 800 drawable
// pixels, so no resize is reported.
bool WebPlatform::refreshSizes() {
    double m[3] = {0, 0, 1};
    sky_web_canvas_metrics(m);
    const PixelSize window{std::max(1, static_cast<int>(m[0] + 0.5)), std::max(1, static_cast<int>(m[1] + 0.5))};
    const PixelSize drawable{web::drawablePixels(m[0], m[2], kMaxPixelRatio),
                             web::drawablePixels(m[1], m[2], kMaxPixelRatio)};
    window_ = window;
    if (drawable.width == drawable_.width && drawable.height == drawable_.height) return false;
    drawable_ = drawable;
    sky_web_set_canvas_pixels(drawable.width, drawable.height);
    return true;
}

void WebPlatform::pollEvents(std::vector<InputEvent>& out) {
    while (!injected_.empty()) {
        out.push_back(injected_.front());
        injected_.pop_front();
    }
    // The resize goes out ahead of this call's input, so the caller knows the new size before it
    // handles pointer positions.
    if (refreshSizes()) {
        InputEvent e;
        e.type = InputEvent::Type::WindowResized;
        e.width = drawable_.width;
        e.height = drawable_.height;
        out.push_back(e);
    }
    // Runs before the loop, so whatever it queues is delivered in this same call.
    sky_web_poll_gamepads();
    web::RawEvent raw{};
    while (sky_web_next_event(raw.data())) {
        if (auto e = web::translate(raw)) out.push_back(*e);
    }
}

void WebPlatform::swapBuffers() {
    // The browser shows the frame when the animation-frame callback returns. Changes to the
    // data folder go to the browser's storage now, so a closed tab keeps them.
    web::syncStorageIfChanged();
}

// This is only a request, which the browser may refuse, so isFullscreen asks the page each time
// and keeps no flag.
void WebPlatform::setFullscreen(bool fullscreen) { sky_web_request_fullscreen(fullscreen ? 1 : 0); }

bool WebPlatform::isFullscreen() const { return sky_web_is_fullscreen() != 0; }

bool WebPlatform::openUrl(const std::string& url) {
    if (!isOpenableUrl(url)) {
        log::error("refusing to open link with unsupported scheme: " + url);
        return false;
    }
    return sky_web_open_url(url.c_str()) != 0;
}

void WebPlatform::rumble(float strength, int durationMs) {
    if (!sky_web_rumble(std::clamp(strength, 0.0f, 1.0f), std::max(durationMs, 0))) {
        log::debug("rumble requested but neither a gamepad nor the phone can vibrate");
    }
}

double WebPlatform::realSeconds() const { return (emscripten_get_now() - start_) / 1000.0; }

Image WebPlatform::readPixels() const { return readGlPixels(drawable_.width, drawable_.height); }

}  // namespace sky::platform

namespace sky {

PlatformResult createDesktopPlatform(const PlatformConfig& config) {
    PlatformResult result;
    result.platform = platform::WebPlatform::open(config, &result.error);
    if (!result.platform) log::error("the page cannot start: " + result.error);
    return result;
}

// Sets only the error, so callers have to check for a missing platform before using the result.
PlatformResult createHeadlessPlatform(const PlatformConfig&) {
    PlatformResult result;
    result.error = "the browser build has no headless mode";
    return result;
}

}  // namespace sky

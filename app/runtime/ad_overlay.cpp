/*
 * Draws the adverts the network reports as showing and, while a full-screen one is up, takes the
 * player's input for it. Drawing and input each ask network.showing() afresh and keep no state
 * here; both get the button from closeButtonFor. filterAdvertInput looks the advert up through
 * fullScreenAdvert, sorts the events into requests to close and events for the game, and calls
 * closeFullScreen only when the advert is closable.
 */
#include "app/runtime/ad_overlay.h"

#include <cmath>
#include <string>

#include "app/packages/ads/ads.h"
#include "app/render/render.h"

namespace sky {
namespace {

// The first match in list order wins. The pointer leads into the given vector, so callers keep
// that vector in a local while they use it.
const ads::ShowingAd* fullScreen(const std::vector<ads::ShowingAd>& ads) {
    for (const auto& a : ads) {
        if (a.format == ads::AdFormat::Interstitial || a.format == ads::AdFormat::Rewarded ||
            a.format == ads::AdFormat::AppOpen) {
            return &a;
        }
    }
    return nullptr;
}

void drawBanner(const ads::ShowingAd& a, gfx::UiList& out) {
    gfx::Rect r{a.x, a.y, a.w, a.h};
    bool big = a.format == ads::AdFormat::MediumRectangle;
    out.panel(r, 6, {0.98f, 0.98f, 1.f, 1.f}, {0.86f, 0.9f, 0.96f, 1.f}, 2, {0.3f, 0.4f, 0.6f, 1.f});
    out.text("Ad", r.x + 6, r.y + 4, 12, {0.9f, 0.5f, 0.1f, 1.f}, gfx::TextAlign::Left, gfx::FontFace::Bold);
    // The strip's text follows its height up to 18: a height of 30 gives 13.5, while 50 would give
    // 22.5 and is capped.
    float size = big ? 22.f : std::min(18.f, r.h * 0.45f);
    out.text(big ? "Skyport Deluxe" : "Advertisement: Skyport Deluxe - fly further!", r.x + r.w / 2,
             r.y + r.h / 2 - size * 0.6f, size, {0.15f, 0.2f, 0.35f, 1.f}, gfx::TextAlign::Centre, gfx::FontFace::Bold);
    if (big) {
        out.text("Twelve new routes", r.x + r.w / 2, r.y + r.h / 2 + 16, 16, {0.3f, 0.35f, 0.5f, 1.f},
                 gfx::TextAlign::Centre);
    }
}

void drawFullScreen(const ads::ShowingAd& a, gfx::UiList& out, int width, int height) {
    gfx::Rect r{0, 0, float(width), float(height)};
    out.gradientRect(r, 0, {0.1f, 0.18f, 0.35f, 0.97f}, {0.03f, 0.06f, 0.14f, 0.97f});
    const char* title = a.format == ads::AdFormat::Rewarded ? "Rewarded video"
                        : a.format == ads::AdFormat::AppOpen ? "Welcome back" : "Advertisement";
    out.text(title, width / 2.f, height * 0.32f, 46, {1, 1, 1, 1}, gfx::TextAlign::Centre, gfx::FontFace::Bold);
    out.text("Skyport Deluxe: twelve new routes", width / 2.f, height * 0.45f, 26, {0.8f, 0.88f, 1, 1},
             gfx::TextAlign::Centre);
    if (a.countdown > 0) {
        // Rounded up, so 4.2 seconds shows 5 and the last fraction shows 1, not 0.
        std::string s = std::to_string(static_cast<int>(std::ceil(a.countdown)));
        out.text(a.format == ads::AdFormat::Rewarded ? "Reward in " + s + " s" : "Close in " + s + " s",
                 width / 2.f, height * 0.62f, 24, {1, 0.85f, 0.3f, 1}, gfx::TextAlign::Centre);
    } else if (a.format == ads::AdFormat::Rewarded) {
        out.text("Reward earned!", width / 2.f, height * 0.62f, 24, {0.5f, 1, 0.5f, 1}, gfx::TextAlign::Centre);
    }
    CloseButton c = closeButtonFor(0, 0, float(width), float(height));
    // The button is drawn from the start; a faint X shows that it does not work yet.
    glm::vec4 col = a.closable ? glm::vec4(1, 1, 1, 0.95f) : glm::vec4(1, 1, 1, 0.35f);
    out.roundedRect({c.x, c.y, c.size, c.size}, c.size / 2, {0, 0, 0, 0.5f});
    out.text("X", c.x + c.size / 2, c.y + c.size * 0.18f, c.size * 0.6f, col, gfx::TextAlign::Centre, gfx::FontFace::Bold);
}

}  // namespace

// Hung from the top right corner, so the height plays no part: for x 0 and w 1280 it spans 1208 to
// 1260, leaving 20 at the right as at the top.
CloseButton closeButtonFor(float x, float y, float w, float) { return {x + w - 72, y + 20, 52}; }

void drawAdverts(const ads::AdNetwork& network, gfx::UiList& out, int width, int height) {
    auto showing = network.showing();
    for (const auto& a : showing) {
        if (a.format == ads::AdFormat::Banner || a.format == ads::AdFormat::MediumRectangle) drawBanner(a, out);
    }
    // Comes last, so that it covers the banners in painter's order.
    if (const auto* f = fullScreen(showing)) drawFullScreen(*f, out, width, height);
}

std::optional<FullScreenAdvert> fullScreenAdvert(const ads::AdNetwork& network) {
    auto showing = network.showing();
    const ads::ShowingAd* f = fullScreen(showing);
    if (!f) return std::nullopt;
    float w = f->w > 0 ? f->w : 1280, h = f->h > 0 ? f->h : 720;
    return FullScreenAdvert{closeButtonFor(f->x, f->y, w, h), f->closable};
}

std::vector<InputEvent> filterAdvertInput(ads::AdNetwork& network, const std::vector<InputEvent>& events) {
    std::optional<FullScreenAdvert> f = fullScreenAdvert(network);
    if (!f) return events;
    const bool closable = f->closable;
    const CloseButton c = f->close;
    std::vector<InputEvent> rest;
    bool close = false;
    for (const auto& e : events) {
        using T = InputEvent::Type;
        switch (e.type) {
            case T::PointerUp:
                // The release counts, not the press, with the button's edges included.
                close = close || (e.x >= c.x && e.x <= c.x + c.size && e.y >= c.y && e.y <= c.y + c.size);
                break;
            case T::KeyDown:
                // Repeats are ignored, so a key held since before the advert cannot close it.
                close = close || (!e.repeat && (e.key == Key::Escape || e.key == Key::Enter));
                break;
            case T::GamepadButtonDown:
                close = close || e.button == GamepadButton::B || e.button == GamepadButton::Back ||
                        e.button == GamepadButton::A;
                break;
            case T::KeyUp:
            case T::GamepadButtonUp:
                // The game may thus get a release whose press was swallowed here.
                rest.push_back(e);  // a key held before the advert must not stay held
                break;
            case T::PointerDown:
            case T::PointerMove:
            case T::MouseWheel:
            case T::GamepadAxisMotion:
            case T::Accelerometer:
                break;  // the advert covers the game: these are its own
            // Types not named above pass through, so a new kind of input needs its own case to be
            // kept from the game.
            default:
                rest.push_back(e);  // focus, window and quit events
                break;
        }
    }
    // One call after the loop, however many events asked to close. A request made before the
    // advert is closable is dropped, not remembered, and its event stays swallowed.
    if (close && closable) network.closeFullScreen();
    return rest;
}

}  // namespace sky

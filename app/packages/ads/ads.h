// The advertising network behind the game's adverts. The desktop build has no real network:
// this in-process stand-in keeps the shape of a mobile advertising SDK (initialise; load, show,
// hide and destroy banners, medium rectangles, interstitials, rewarded videos and app-open
// adverts) and completes every load after a short delay on its own worker thread, with a
// configurable fill rate and injected failures.
//
// Threading: every notification (the Signal members of the advert objects, the initialisation
// and app-open load callbacks) fires FROM THE WORKER THREAD, as a real SDK's may. Game code
// must hand anything that touches game state to the main thread through mainThread(), which
// the engine drains once per frame (MainThreadPump). Everything else is called from the main
// thread; the network's own state is guarded by one lock.
//
// Test mode (NetworkConfig::testMode) replaces the wall clock with a manual one: nothing
// completes until advance() moves it, which runs every job that has fallen due on the worker
// thread and returns once they have all fired. Headless runs drive it with the game's own
// time, so adverts keep pace with a game that runs faster than real time. Outcomes and load
// delays come from a generator seeded from the configuration, so a run with the same calls in
// the same order gives the same results.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "app/engine/world.h"

namespace sky::ads {

enum class AdFormat { Banner, MediumRectangle, Interstitial, Rewarded, AppOpen };
/// "banner", "medium_rectangle", "interstitial", "rewarded", "app_open".
const char* formatName(AdFormat format);
/// Format by its name; false when the name is unknown.
bool formatFromName(const std::string& name, AdFormat* out);

/// An advert size in density-independent pixels (dp, 160 per inch).
struct AdSize {
    int width = 320;
    int height = 50;
    bool fullWidth = false;  ///< as wide as the screen (the width field is then ignored)
    /// Full screen width, 50 dp high.
    static AdSize smartBanner() { return {0, 50, true}; }
    /// The 300 × 250 dp medium rectangle.
    static AdSize mediumRectangle() { return {300, 250, false}; }
    bool operator==(const AdSize&) const = default;
};

enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };
enum class Orientation { LandscapeLeft, LandscapeRight, Portrait };

/// What one load asks for.
struct AdRequest {
    std::vector<std::string> keywords;
    std::map<std::string, std::string> extras;
    AdRequest& addKeyword(std::string k) { keywords.push_back(std::move(k)); return *this; }
    AdRequest& addExtra(std::string k, std::string v) { extras[std::move(k)] = std::move(v); return *this; }
};

enum class ChildDirected { Unspecified, Yes, No };
struct RequestConfiguration {
    ChildDirected childDirected = ChildDirected::Unspecified;
};

struct AdError {
    std::string message;
};

/// A paid event's value: ISO currency code and value in micros.
struct AdValue {
    std::string currencyCode;
    std::int64_t valueMicros = 0;
};

struct Reward {
    std::string type = "coins";
    int amount = 1;
};

/// The screen the adverts are placed on.
struct ScreenMetrics {
    int widthPx = 1280;
    int heightPx = 720;
    float dpi = 160;  ///< 0 when the device does not report one
};

/// Handlers attached to one notification. Thread-safe: handlers may be connected and
/// disconnected on the main thread while the worker fires them.
template <class... Args>
class Signal {
public:
    using Handler = std::function<void(Args...)>;
    using Token = std::uint64_t;

    Token connect(Handler h) {
        std::lock_guard lock(m_);
        handlers_.emplace_back(next_, std::move(h));
        return next_++;
    }
    /// False when the token names no attached handler.
    bool disconnect(Token t) {
        std::lock_guard lock(m_);
        for (auto it = handlers_.begin(); it != handlers_.end(); ++it) {
            if (it->first == t) {
                handlers_.erase(it);
                return true;
            }
        }
        return false;
    }
    void disconnectAll() {
        std::lock_guard lock(m_);
        handlers_.clear();
    }
    std::size_t size() const {
        std::lock_guard lock(m_);
        return handlers_.size();
    }
    /// Calls every handler with the lock released (a handler may disconnect itself).
    void fire(const Args&... args) const {
        std::vector<Handler> copy;
        {
            std::lock_guard lock(m_);
            for (auto& [t, h] : handlers_) copy.push_back(h);
        }
        for (auto& h : copy) h(args...);
    }

private:
    mutable std::mutex m_;
    std::vector<std::pair<Token, Handler>> handlers_;
    Token next_ = 1;
};

/// Callbacks queued for the main thread by any thread; drained once per frame.
class MainThreadQueue {
public:
    void post(std::function<void()> fn);
    /// Runs everything queued before this call, on the calling (main) thread; returns how many.
    /// Callbacks queued while draining run at the next drain.
    int drain();
    std::size_t pending() const;

private:
    mutable std::mutex m_;
    std::vector<std::function<void()>> queue_;
};

struct NetworkConfig {
    float fillRate = 1.0f;            ///< chance (0..1) that a load finds an advert
    double loadDelaySeconds = 0.6;    ///< from load() to the loaded / failed notification
    double loadDelaySpread = 0;       ///< each load takes up to this much longer, drawn from
                                      ///< the seeded generator (a network's varying latency)
    double initDelaySeconds = 0.3;    ///< from initialize() to its completion
    double rewardedSeconds = 5;       ///< countdown of a rewarded video before the reward
    double interstitialSeconds = 3;   ///< countdown of an interstitial before it can close
    double autoCloseSeconds = 0;      ///< >0: full-screen adverts close this long after they
                                      ///< become closable (unattended runs); 0: the user closes
    std::vector<AdFormat> failFormats;///< every load of these formats fails
    std::uint64_t seed = 1;           ///< for the fill decisions and the load delays
    bool testMode = false;            ///< manual clock, see advance()
};

class Core;
struct AdRecord;

/// One advert object of any format. Created by the network; shared with its worker.
class Ad {
public:
    virtual ~Ad();
    Ad(const Ad&) = delete;
    Ad& operator=(const Ad&) = delete;
    AdFormat format() const { return format_; }
    const std::string& unitId() const { return unitId_; }
    /// Loaded and not yet shown or destroyed.
    bool isLoaded() const;
    /// Destroys the advert: it disappears, later calls do nothing, nothing more fires. A
    /// full-screen advert on screen stays there until the player closes it (its closed
    /// notification still fires), as on a phone.
    void destroy();
    bool isDestroyed() const;
    /// The request of the last load (for tests that check the extras and keywords).
    AdRequest lastRequest() const;

protected:
    Ad(std::weak_ptr<Core> core, AdFormat format, std::string unitId);
    friend class Core;
    friend class AdNetwork;
    std::weak_ptr<Core> core_;
    AdFormat format_;
    std::string unitId_;
    std::uint64_t id_ = 0;
    std::weak_ptr<Ad> selfRef_;
};

/// A banner or medium rectangle; it shows itself once loaded.
class BannerView : public Ad {
public:
    void load(const AdRequest& request);
    void hide();
    void show();
    AdSize size() const { return size_; }
    Signal<> onAdLoaded;
    Signal<AdError> onAdFailedToLoad;

private:
    friend class AdNetwork;
    using Ad::Ad;
    AdSize size_;
};

/// An interstitial or rewarded video.
class FullScreenAd : public Ad {
public:
    void load(const AdRequest& request);
    /// Shows a loaded advert; does nothing (logged) when it is not loaded.
    void show();
    Signal<> onAdLoaded;
    Signal<AdError> onAdFailedToLoad;
    Signal<> onAdOpening;
    Signal<> onAdClosed;
    Signal<Reward> onUserEarnedReward;  ///< rewarded videos only, when watched to the end

private:
    friend class AdNetwork;
    using Ad::Ad;
};

/// An app-open advert, handed over already loaded by AdNetwork::loadAppOpen.
class AppOpenAd : public Ad {
public:
    void show();
    Signal<> onPresented;
    Signal<> onDismissed;
    Signal<AdError> onFailedToPresent;
    Signal<> onImpression;
    Signal<AdValue> onPaid;

private:
    friend class AdNetwork;
    using Ad::Ad;
};

/// What is on screen, for the renderer's placeholder adverts.
struct ShowingAd {
    AdFormat format = AdFormat::Banner;
    std::string unitId;
    float x = 0, y = 0, w = 0, h = 0;  ///< screen pixels, top-left origin
    double countdown = 0;              ///< seconds until the reward / the close button
    bool closable = false;             ///< full-screen: the close button is usable
    bool rewardEarned = false;
};

class AdNetwork {
public:
    explicit AdNetwork(NetworkConfig config = {});
    ~AdNetwork();  ///< stops the worker; adverts still held elsewhere go quiet
    AdNetwork(const AdNetwork&) = delete;
    AdNetwork& operator=(const AdNetwork&) = delete;

    /// Replaces the fill rate, delays and injected failures (later loads use them).
    void configure(const NetworkConfig& config);
    NetworkConfig config() const;
    /// Every later load of this format fails (or, with false, no longer fails by injection).
    void injectFailure(AdFormat format, bool fail = true);

    // --- SDK surface --------------------------------------------------------------------
    /// Completes on the worker after the init delay (each call completes once).
    void initialize(std::function<void()> onComplete);
    void setRequestConfiguration(const RequestConfiguration& config);
    RequestConfiguration requestConfiguration() const;
    void setAppPauseOnBackground(bool pause);
    bool appPauseOnBackground() const;

    std::shared_ptr<BannerView> createBanner(const std::string& unitId, AdSize size,
                                             AdPosition position);
    /// A banner whose top-left corner is at (x, y) dp.
    std::shared_ptr<BannerView> createBanner(const std::string& unitId, AdSize size, int xDp,
                                             int yDp);
    std::shared_ptr<FullScreenAd> createInterstitial(const std::string& unitId);
    std::shared_ptr<FullScreenAd> createRewarded(const std::string& unitId);
    using AppOpenCallback = std::function<void(std::shared_ptr<AppOpenAd>, const AdError*)>;
    /// Loads an app-open advert; the callback gets the advert or an error, on the worker.
    void loadAppOpen(const std::string& unitId, Orientation orientation, const AdRequest& request,
                     AppOpenCallback callback);

    MainThreadQueue& mainThread() { return mainThread_; }
    void setScreen(const ScreenMetrics& screen);
    ScreenMetrics screen() const;

    // --- the player's side ----------------------------------------------------------------
    /// Presses the close button of the full-screen advert on screen. A rewarded video closed
    /// before its countdown ends pays nothing. False when nothing full-screen is showing.
    bool closeFullScreen();
    /// Everything on screen now: banners that have loaded and are not hidden, then the
    /// full-screen advert if any.
    std::vector<ShowingAd> showing() const;
    /// Loads started and not yet completed (tests, the data checker).
    int pendingLoads() const;

    // --- test mode ------------------------------------------------------------------------
    /// Moves the manual clock on and runs every job now due on the worker thread; returns
    /// once they have fired. Outside test mode it only waits for jobs already due.
    void advance(double seconds);

private:
    template <class T>
    std::shared_ptr<T> makeAd(AdFormat format, const std::string& unitId);
    std::shared_ptr<Core> core_;
    MainThreadQueue mainThread_;
};

/// Drains the network's main-thread queue at the start of every frame.
class MainThreadPump : public EngineSystem {
public:
    explicit MainThreadPump(AdNetwork& network) : network_(network) {}
    void beginFrame(World&) override { network_.mainThread().drain(); }

private:
    AdNetwork& network_;
};

}  // namespace sky::ads

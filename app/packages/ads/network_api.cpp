// The network's main-thread surface: creating adverts, configuration, what is on screen.
#include <algorithm>
#include <cmath>

#include "app/engine/log.h"
#include "app/packages/ads/core.h"

namespace sky::ads {

AdNetwork::AdNetwork(NetworkConfig config) : core_(std::make_shared<Core>(config)) {}

// Letting go of the core ends in ~Core, which stops and joins the worker. A job already running
// finishes; those still queued are dropped, their callbacks never called.
AdNetwork::~AdNetwork() = default;

// Applies to what is decided from now on; jobs already queued keep their outcome and due time. A
// new seed is stored, but the random generator goes on from the one given at construction.
void AdNetwork::configure(const NetworkConfig& config) {
    std::lock_guard lock(core_->mutex);
    bool testMode = core_->config.testMode;  // the clock cannot change under running jobs
    core_->config = config;
    core_->config.testMode = testMode;
    // Keeps the rate within the range of the draw in decideFill: 1.4 becomes 1, where every draw
    // below 1 fills, and -0.5 becomes 0, where none does.
    core_->config.fillRate = std::clamp(config.fillRate, 0.0f, 1.0f);
}

NetworkConfig AdNetwork::config() const {
    std::lock_guard lock(core_->mutex);
    return core_->config;
}

void AdNetwork::injectFailure(AdFormat format, bool fail) {
    std::lock_guard lock(core_->mutex);
    auto& list = core_->config.failFormats;
    // Removing first keeps a single entry however often a failure is injected, so one call with
    // false is enough to lift it.
    list.erase(std::remove(list.begin(), list.end(), format), list.end());
    if (fail) list.push_back(format);
}

void AdNetwork::initialize(std::function<void()> onComplete) {
    std::lock_guard lock(core_->mutex);
    // The callback runs as a job, on the worker where there is one, without the lock held. An
    // empty callback is accepted.
    core_->schedule(core_->config.initDelaySeconds, [fn = std::move(onComplete)] {
        if (fn) fn();
    });
}

void AdNetwork::setRequestConfiguration(const RequestConfiguration& config) {
    std::lock_guard lock(core_->mutex);
    core_->requestConfig = config;
}

RequestConfiguration AdNetwork::requestConfiguration() const {
    std::lock_guard lock(core_->mutex);
    return core_->requestConfig;
}

void AdNetwork::setAppPauseOnBackground(bool pause) {
    std::lock_guard lock(core_->mutex);
    core_->pauseOnBackground = pause;
}

bool AdNetwork::appPauseOnBackground() const {
    std::lock_guard lock(core_->mutex);
    return core_->pauseOnBackground;
}

template <class T>
std::shared_ptr<T> AdNetwork::makeAd(AdFormat format, const std::string& unitId) {
    std::shared_ptr<T> ad(new T(core_, format, unitId));
    // Lets the advert's own methods hand weak or shared references to jobs, so it must be set
    // before the advert is given out.
    ad->selfRef_ = ad;
    std::lock_guard lock(core_->mutex);
    // Ids start at 1, which leaves 0 free to mean that no full-screen advert is up.
    ad->id_ = core_->nextAd++;
    AdRecord& rec = core_->records[ad->id_];
    rec.format = format;
    rec.unitId = unitId;
    // Held weakly: the record does not keep the advert alive, and ~Ad erases the record.
    rec.ad = ad;
    return ad;
}

std::shared_ptr<BannerView> AdNetwork::createBanner(const std::string& unitId, AdSize size,
                                                    AdPosition position) {
    AdFormat format = size == AdSize::mediumRectangle() ? AdFormat::MediumRectangle
                                                        : AdFormat::Banner;
    auto banner = makeAd<BannerView>(format, unitId);
    banner->size_ = size;
    // Locked only after makeAd has returned, as makeAd takes the same mutex. In between the banner
    // is Idle, so showing leaves it out.
    std::lock_guard lock(core_->mutex);
    AdRecord& rec = core_->records[banner->id_];
    rec.size = size;
    rec.byPosition = true;
    rec.position = position;
    return banner;
}

std::shared_ptr<BannerView> AdNetwork::createBanner(const std::string& unitId, AdSize size,
                                                    int xDp, int yDp) {
    // The corner passed here has no effect on placement once byPosition is false; placeBanner then
    // uses the dp offsets.
    auto banner = createBanner(unitId, size, AdPosition::TopLeft);
    std::lock_guard lock(core_->mutex);
    AdRecord& rec = core_->records[banner->id_];
    rec.byPosition = false;
    rec.xDp = xDp;
    rec.yDp = yDp;
    return banner;
}

// Interstitial and rewarded adverts share one class; the format in the record and the advert picks
// the countdown, the closing rule and the reward.
std::shared_ptr<FullScreenAd> AdNetwork::createInterstitial(const std::string& unitId) {
    return makeAd<FullScreenAd>(AdFormat::Interstitial, unitId);
}

std::shared_ptr<FullScreenAd> AdNetwork::createRewarded(const std::string& unitId) {
    return makeAd<FullScreenAd>(AdFormat::Rewarded, unitId);
}

void AdNetwork::loadAppOpen(const std::string& unitId, Orientation orientation,
                            const AdRequest& request, AppOpenCallback callback) {
    (void)orientation;  // the placeholder fills the screen whichever way it is held
    auto ad = makeAd<AppOpenAd>(AdFormat::AppOpen, unitId);
    std::lock_guard lock(core_->mutex);
    AdRecord& rec = core_->records[ad->id_];
    // Set directly, with no load sequence: each call makes its own advert, so no second load can
    // overtake this one. The worker needs the mutex to take a job, so it sees the record complete.
    rec.state = AdState::Loading;
    rec.request = request;
    std::string error;
    bool filled = core_->decideFill(AdFormat::AppOpen, &error);
    Core* raw = core_.get();
    std::uint64_t id = ad->id_;
    // The job owns the advert until it is handed over; a failed load drops it.
    core_->schedule(core_->loadDelay(),
                    [raw, id, filled, error, ad, cb = std::move(callback)]() mutable {
                        {
                            std::lock_guard inner(raw->mutex);
                            auto r = raw->records.find(id);
                            if (r != raw->records.end()) {
                                r->second.state = filled ? AdState::Loaded : AdState::Failed;
                            }
                        }
                        if (!cb) return;
                        if (filled) {
                            // Moved out, so the job keeps no reference and the advert lives as
                            // long as the callback's side holds it.
                            cb(std::move(ad), nullptr);
                        } else {
                            AdError e{error};
                            // Drops the job's hold before the callback runs, and outside the lock,
                            // because ~Ad takes the mutex. The error lives on this stack, so its
                            // pointer is good only during the call.
                            ad.reset();
                            cb(nullptr, &e);
                        }
                    });
}

void AdNetwork::setScreen(const ScreenMetrics& screen) {
    std::lock_guard lock(core_->mutex);
    core_->screen = screen;
}

ScreenMetrics AdNetwork::screen() const {
    std::lock_guard lock(core_->mutex);
    return core_->screen;
}

// False when nothing is up or the countdown is not over. The closed event is only queued here, so
// no handler runs inside this call.
bool AdNetwork::closeFullScreen() {
    std::lock_guard lock(core_->mutex);
    return core_->closeFullScreen();
}

namespace {

// Places a banner in screen pixels: dp scale from the dpi (a missing dpi counts as 160).
void placeBanner(const AdRecord& rec, const ScreenMetrics& screen, ShowingAd& out) {
    // At 320 dpi the scale is 2, so a 320 by 50 dp banner takes 640 by 100 pixels. A full-width
    // size ignores its own width.
    float scale = screen.dpi > 0 ? screen.dpi / 160.0f : 1.0f;
    float sw = static_cast<float>(screen.widthPx), sh = static_cast<float>(screen.heightPx);
    out.w = rec.size.fullWidth ? sw : std::round(rec.size.width * scale);
    out.h = std::round(rec.size.height * scale);
    // Offsets count from the top left corner and are not limited to the screen.
    if (!rec.byPosition) {
        out.x = std::round(rec.xDp * scale);
        out.y = std::round(rec.yDp * scale);
        return;
    }
    // On a 1080 by 1920 screen that 640 by 100 banner gets a centred x of 220 and a bottom y of
    // 1820. A banner wider than the screen gets a negative centred x.
    float left = 0, centreX = (sw - out.w) / 2, right = sw - out.w;
    float top = 0, centreY = (sh - out.h) / 2, bottom = sh - out.h;
    switch (rec.position) {
        case AdPosition::Top: out.x = centreX; out.y = top; break;
        case AdPosition::Bottom: out.x = centreX; out.y = bottom; break;
        case AdPosition::TopLeft: out.x = left; out.y = top; break;
        case AdPosition::TopRight: out.x = right; out.y = top; break;
        case AdPosition::BottomLeft: out.x = left; out.y = bottom; break;
        case AdPosition::BottomRight: out.x = right; out.y = bottom; break;
        case AdPosition::Center: out.x = centreX; out.y = centreY; break;
    }
}

}  // namespace

// Lists the visible banners in order of creation, as the records are sorted by id, and the
// full-screen advert last.
std::vector<ShowingAd> AdNetwork::showing() const {
    std::lock_guard lock(core_->mutex);
    std::vector<ShowingAd> out;
    double now = core_->now();
    for (auto& [id, rec] : core_->records) {
        bool banner = rec.format == AdFormat::Banner || rec.format == AdFormat::MediumRectangle;
        if (!banner || rec.state != AdState::Loaded || rec.hidden) continue;
        ShowingAd s;
        s.format = rec.format;
        s.unitId = rec.unitId;
        placeBanner(rec, core_->screen, s);
        out.push_back(s);
    }
    if (auto it = core_->records.find(core_->fullScreen); it != core_->records.end()) {
        const AdRecord& rec = it->second;
        ShowingAd s;
        s.format = rec.format;
        s.unitId = rec.unitId;
        s.w = static_cast<float>(core_->screen.widthPx);
        s.h = static_cast<float>(core_->screen.heightPx);
        s.rewardEarned = rec.rewardEarned;
        // Same tolerance as Core::closeFullScreen, so closable turns true just when a close would
        // succeed.
        s.closable = now + 1e-9 >= rec.closableAt;
        // A rewarded video is closable from the start, so its countdown runs to the reward
        // instead: shown at 10 with 30 seconds to run, it reads 18 at 22. Once the reward is
        // earned it reads 0.
        if (rec.format == AdFormat::Rewarded && !rec.rewardEarned) {
            s.countdown = std::max(0.0, rec.shownAt + core_->config.rewardedSeconds - now);
        } else {
            s.countdown = std::max(0.0, rec.closableAt - now);
        }
        out.push_back(s);
    }
    return out;
}

// Counts adverts and not load calls: two overlapping loads of one banner count once.
int AdNetwork::pendingLoads() const {
    std::lock_guard lock(core_->mutex);
    return static_cast<int>(std::count_if(core_->records.begin(), core_->records.end(),
                                          [](auto& kv) { return kv.second.state == AdState::Loading; }));
}

// Takes the lock itself and, where there is a worker, waits for the running job to end, so a job
// must not call it: it would wait for itself.
void AdNetwork::advance(double seconds) { core_->advance(seconds); }

}  // namespace sky::ads

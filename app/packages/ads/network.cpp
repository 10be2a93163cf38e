/*
 * Carries adverts through their life: a load, a showing, a close or a destroy, all kept as state
 * in the core's records and guarded by its mutex. Calls on an advert look up its record by id and
 * change it under the lock, then queue a job on the core for whatever the game is to hear about.
 * Jobs take the lock again to check that the record still stands as expected, and fire events
 * after letting it go. Adverts hold the core weakly, so once the network is gone these calls do
 * nothing. Format names and a queue for passing functions between threads are here too.
 */
#include <algorithm>

#include "app/engine/log.h"
#include "app/packages/ads/core.h"

namespace sky::ads {

const char* formatName(AdFormat format) {
    switch (format) {
        case AdFormat::Banner: return "banner";
        case AdFormat::MediumRectangle: return "medium_rectangle";
        case AdFormat::Interstitial: return "interstitial";
        case AdFormat::Rewarded: return "rewarded";
        case AdFormat::AppOpen: return "app_open";
    }
    return "unknown";
}

// Tries each format's own name, so the spelling must match formatName exactly, case included. On
// false, out is left as it was. A new format has to be added to this list as well as to the
// switch.
bool formatFromName(const std::string& name, AdFormat* out) {
    for (AdFormat f : {AdFormat::Banner, AdFormat::MediumRectangle, AdFormat::Interstitial,
                       AdFormat::Rewarded, AdFormat::AppOpen}) {
        if (name == formatName(f)) {
            *out = f;
            return true;
        }
    }
    return false;
}

// --- MainThreadQueue ---------------------------------------------------------------------

void MainThreadQueue::post(std::function<void()> fn) {
    std::lock_guard lock(m_);
    queue_.push_back(std::move(fn));
}

// Takes the whole queue under the lock and runs it without, so a function may post again; what it
// posts waits for the next drain. With two queued and the first posting a third, this returns 2
// and leaves one pending.
int MainThreadQueue::drain() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(m_);
        batch.swap(queue_);
    }
    for (auto& fn : batch) fn();
    return static_cast<int>(batch.size());
}

std::size_t MainThreadQueue::pending() const {
    std::lock_guard lock(m_);
    return queue_.size();
}

// --- Ad ----------------------------------------------------------------------------------

Ad::Ad(std::weak_ptr<Core> core, AdFormat format, std::string unitId)
    : core_(std::move(core)), format_(format), unitId_(std::move(unitId)) {}

// Takes the core's mutex, which is not recursive, so the last reference to an advert must never be
// dropped by code already holding it.
Ad::~Ad() {
    if (auto core = core_.lock()) {
        std::lock_guard lock(core->mutex);
        if (core->fullScreen == id_) core->fullScreen = 0;
        core->records.erase(id_);
    }
}

bool Ad::isLoaded() const {
    auto core = core_.lock();
    if (!core) return false;
    std::lock_guard lock(core->mutex);
    auto it = core->records.find(id_);
    return it != core->records.end() && it->second.state == AdState::Loaded;
}

void Ad::destroy() {
    auto core = core_.lock();
    if (!core) return;
    std::lock_guard lock(core->mutex);
    auto it = core->records.find(id_);
    if (it == core->records.end()) return;
    // An advert on screen stays there until it is closed; closeFullScreen then marks it Destroyed
    // instead of Closed. Meanwhile isDestroyed already answers true.
    if (core->fullScreen == id_) {
        it->second.destroyAfterClose = true;
        return;
    }
    if (it->second.rewardJob) core->cancel(it->second.rewardJob);
    // A load still under way finds the state is no longer Loading when its job runs, and ends
    // without an event.
    it->second.state = AdState::Destroyed;
}

bool Ad::isDestroyed() const {
    auto core = core_.lock();
    if (!core) return true;
    std::lock_guard lock(core->mutex);
    auto it = core->records.find(id_);
    return it == core->records.end() || it->second.state == AdState::Destroyed ||
           it->second.destroyAfterClose;
}

AdRequest Ad::lastRequest() const {
    auto core = core_.lock();
    if (!core) return {};
    std::lock_guard lock(core->mutex);
    auto it = core->records.find(id_);
    return it == core->records.end() ? AdRequest{} : it->second.request;
}

namespace {

// Starts a load of a banner or full-screen advert; the outcome fires on the worker.
template <class T>
void startLoad(T& ad, std::weak_ptr<Core> weakCore, std::uint64_t id, const AdRequest& request,
               std::weak_ptr<T> self) {
    auto core = weakCore.lock();
    if (!core) return;
    std::lock_guard lock(core->mutex);
    auto it = core->records.find(id);
    if (it == core->records.end() || it->second.state == AdState::Destroyed ||
        it->second.state == AdState::Showing) {
        return;
    }
    AdRecord& rec = it->second;
    // Loading replaces Loaded at once, so a banner being refreshed drops out of AdNetwork::showing
    // until the new load fills.
    rec.state = AdState::Loading;
    rec.request = request;
    // Load twice in a row and the jobs carry 1 and 2 while the record holds 2: the first job
    // returns silently and only the second reports.
    std::uint64_t seq = ++rec.loadSeq;
    std::string error;
    // The outcome is drawn now, before the delay, so seeded results follow the order of the load
    // calls and not the timing of the jobs.
    bool filled = core->decideFill(rec.format, &error);
    // A shared pointer in the job would make the core own itself through its job list. The plain
    // one holds because ~Core joins the worker before the members go.
    Core* raw = core.get();
    core->schedule(core->loadDelay(), [raw, id, seq, filled, error, self] {
        {
            std::lock_guard inner(raw->mutex);
            auto r = raw->records.find(id);
            if (r == raw->records.end() || r->second.loadSeq != seq ||
                r->second.state != AdState::Loading) {
                return;
            }
            r->second.state = filled ? AdState::Loaded : AdState::Failed;
        }
        // Fired with the lock released, since a handler may well call load or show, which take it.
        // An advert the game has dropped gets no event.
        if (auto a = self.lock()) {
            if (filled) {
                a->onAdLoaded.fire();
            } else {
                a->onAdFailedToLoad.fire(AdError{error});
            }
        }
    });
    (void)ad;
}

}  // namespace

void BannerView::load(const AdRequest& request) {
    auto self = std::static_pointer_cast<BannerView>(selfRef_.lock());
    startLoad(*this, core_, id_, request, std::weak_ptr<BannerView>(self));
}

// Only sets a flag that AdNetwork::showing reads: loads carry on, and a later load does not bring
// a hidden banner back.
void BannerView::hide() {
    if (auto core = core_.lock()) {
        std::lock_guard lock(core->mutex);
        if (auto it = core->records.find(id_); it != core->records.end()) it->second.hidden = true;
    }
}

void BannerView::show() {
    if (auto core = core_.lock()) {
        std::lock_guard lock(core->mutex);
        if (auto it = core->records.find(id_); it != core->records.end()) it->second.hidden = false;
    }
}

void FullScreenAd::load(const AdRequest& request) {
    auto self = std::static_pointer_cast<FullScreenAd>(selfRef_.lock());
    startLoad(*this, core_, id_, request, std::weak_ptr<FullScreenAd>(self));
}

void FullScreenAd::show() {
    auto core = core_.lock();
    if (!core) return;
    std::weak_ptr<FullScreenAd> self = std::static_pointer_cast<FullScreenAd>(selfRef_.lock());
    std::lock_guard lock(core->mutex);
    auto it = core->records.find(id_);
    if (it == core->records.end() || it->second.state != AdState::Loaded) {
        log::warn(std::string("ads: show of a ") + formatName(format_) + " that is not loaded");
        return;
    }
    // The refused advert stays Loaded, so it can be shown once the other one closes.
    if (core->fullScreen != 0) {
        log::warn("ads: another full-screen advert is on screen");
        return;
    }
    AdRecord& rec = it->second;
    bool rewarded = format_ == AdFormat::Rewarded;
    double countdown = rewarded ? core->config.rewardedSeconds : core->config.interstitialSeconds;
    rec.state = AdState::Showing;
    rec.shownAt = core->now();
    // A rewarded video can be closed at once, at the price of its reward. An interstitial holds
    // the player: shown at 10 with a countdown of 5, it can be closed from 15.
    rec.closableAt = rewarded ? rec.shownAt : rec.shownAt + countdown;
    core->fullScreen = id_;
    core->showingAd = selfRef_.lock();
    core->schedule(0, [self] {
        if (auto a = self.lock()) a->onAdOpening.fire();
    });
    Core* raw = core.get();
    std::uint64_t id = id_;
    if (rewarded) {
        rec.rewardJob = core->schedule(countdown, [raw, id, self] {
            {
                std::lock_guard inner(raw->mutex);
                auto r = raw->records.find(id);
                if (r == raw->records.end() || r->second.state != AdState::Showing ||
                    r->second.rewardEarned) {
                    return;
                }
                r->second.rewardEarned = true;
                r->second.rewardJob = 0;
            }
            if (auto a = self.lock()) a->onUserEarnedReward.fire(Reward{});
        });
    }
    // Counted from the end of the countdown: 5 seconds of countdown and 3 of auto-close make 8
    // after show. At zero or below, the advert waits for closeFullScreen.
    if (core->config.autoCloseSeconds > 0) {
        core->schedule(countdown + core->config.autoCloseSeconds, [raw, id] {
            std::lock_guard inner(raw->mutex);
            // The player may have closed this advert already and another may be up; the id check
            // keeps that one on screen.
            if (raw->fullScreen == id) raw->closeFullScreen();
        });
    }
}

void AppOpenAd::show() {
    auto core = core_.lock();
    if (!core) return;
    std::weak_ptr<AppOpenAd> self = std::static_pointer_cast<AppOpenAd>(selfRef_.lock());
    std::lock_guard lock(core->mutex);
    auto it = core->records.find(id_);
    std::string error;
    if (it == core->records.end() || it->second.state != AdState::Loaded) {
        error = "The app open ad is not ready";
    } else if (core->fullScreen != 0) {
        error = "Another full-screen ad is showing";
    }
    // Unlike FullScreenAd::show, a refusal reaches the game as an event. The record is not
    // touched, so a loaded advert stays ready.
    if (!error.empty()) {
        core->schedule(0, [self, error] {
            if (auto a = self.lock()) a->onFailedToPresent.fire(AdError{error});
        });
        return;
    }
    it->second.state = AdState::Showing;
    it->second.shownAt = it->second.closableAt = core->now();
    core->fullScreen = id_;
    core->showingAd = selfRef_.lock();
    core->schedule(0, [self] {
        if (auto a = self.lock()) {
            // One job fires all three, so their order is fixed and the dismissal, queued by a
            // later close, cannot come between them.
            a->onPresented.fire();
            a->onImpression.fire();
            a->onPaid.fire(AdValue{"USD", 1500});
        }
    });
}

}  // namespace sky::ads

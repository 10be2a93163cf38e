// Internal: the shared state of the advertising stand-in and its worker thread. Everything
// here is guarded by Core::mutex; jobs run on the worker with the lock released.
#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "app/packages/ads/ads.h"

namespace sky::ads {

enum class AdState { Idle, Loading, Loaded, Failed, Showing, Closed, Destroyed };

struct AdRecord {
    AdFormat format = AdFormat::Banner;
    std::string unitId;
    std::weak_ptr<Ad> ad;
    AdState state = AdState::Idle;
    AdRequest request;
    std::uint64_t loadSeq = 0;     // a later load supersedes an earlier one still running
    // banners
    AdSize size;
    bool byPosition = true;
    AdPosition position = AdPosition::Top;
    int xDp = 0, yDp = 0;
    bool hidden = false;
    // full-screen
    double shownAt = 0;
    double closableAt = 0;
    bool rewardEarned = false;
    bool destroyAfterClose = false;  // destroyed while on screen: goes when it closes
    std::uint64_t rewardJob = 0;
};

class Core {
public:
    explicit Core(const NetworkConfig& config);
    ~Core();  // stops and joins the worker

    /// Seconds on the network's clock (manual in test mode).
    double now() const;
    /// Queues fn to run on the worker after delay seconds; returns its id. Lock held.
    std::uint64_t schedule(double delay, std::function<void()> fn);
    /// Drops a job that has not started. Lock held.
    bool cancel(std::uint64_t job);
    /// Decides whether a load of this format fills. Lock held.
    bool decideFill(AdFormat format, std::string* error);
    /// Seconds the load just decided takes: the configured delay plus a seeded draw within
    /// the spread. Lock held.
    double loadDelay();
    /// Closes the full-screen advert on screen and queues its closed / dismissed notification.
    /// A rewarded video closed before its reward loses it. False when nothing can close. Lock held.
    bool closeFullScreen();
    /// Test-mode clock step, then waits until no due job is left.
    void advance(double seconds);

    std::mutex mutex;
    NetworkConfig config;
    RequestConfiguration requestConfig;
    bool pauseOnBackground = false;
    ScreenMetrics screen;
    std::map<std::uint64_t, AdRecord> records;
    std::uint64_t nextAd = 1;
    std::uint64_t fullScreen = 0;  // record on screen, 0 when none
    // Keeps the advert on screen alive until it closes, as the player still sees it even if
    // the game has already dropped or destroyed it. Released outside the lock.
    std::shared_ptr<Ad> showingAd;

private:
    struct Job {
        double at;
        std::uint64_t id;
        std::function<void()> fn;
    };
    void run();
    bool dueJob(std::size_t* index) const;

    std::condition_variable wake_;
    std::condition_variable idle_;
    std::vector<Job> jobs_;
    std::uint64_t nextJob_ = 1;
    std::mt19937_64 random_;
    double manualNow_ = 0;
    bool stop_ = false;
    bool running_ = false;
    std::chrono::steady_clock::time_point start_;
    std::thread worker_;
};

}  // namespace sky::ads

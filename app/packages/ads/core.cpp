#include "app/packages/ads/core.h"

#include <algorithm>

namespace sky::ads {

Core::Core(const NetworkConfig& cfg)
    : config(cfg), random_(cfg.seed), start_(std::chrono::steady_clock::now()) {
#ifndef __EMSCRIPTEN__
    worker_ = std::thread([this] { run(); });
#endif
}

Core::~Core() {
    {
        std::lock_guard lock(mutex);
        stop_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

double Core::now() const {
    if (config.testMode) return manualNow_;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

std::uint64_t Core::schedule(double delay, std::function<void()> fn) {
    std::uint64_t id = nextJob_++;
    jobs_.push_back({now() + std::max(0.0, delay), id, std::move(fn)});
    wake_.notify_all();
    return id;
}

bool Core::cancel(std::uint64_t job) {
    auto it = std::find_if(jobs_.begin(), jobs_.end(), [&](const Job& j) { return j.id == job; });
    if (it == jobs_.end()) return false;
    jobs_.erase(it);
    return true;
}

bool Core::decideFill(AdFormat format, std::string* error) {
    // The draw happens whatever the outcome, so injected failures do not shift later results.
    std::uniform_real_distribution<double> uniform(0.0, 1.0);
    double roll = uniform(random_);
    if (std::find(config.failFormats.begin(), config.failFormats.end(), format) !=
        config.failFormats.end()) {
        *error = "Injected failure";
        return false;
    }
    if (roll >= config.fillRate) {
        *error = "No fill";
        return false;
    }
    return true;
}

double Core::loadDelay() {
    if (config.loadDelaySpread <= 0) return config.loadDelaySeconds;  // no draw: fills stay put
    std::uniform_real_distribution<double> spread(0.0, config.loadDelaySpread);
    return config.loadDelaySeconds + spread(random_);
}

bool Core::dueJob(std::size_t* index) const {
    double t = now();
    bool found = false;
    for (std::size_t i = 0; i < jobs_.size(); ++i) {
        // Earliest due time first; among equals, the order of scheduling.
        if (jobs_[i].at <= t + 1e-9 &&
            (!found || jobs_[i].at < jobs_[*index].at ||
             (jobs_[i].at == jobs_[*index].at && jobs_[i].id < jobs_[*index].id))) {
            *index = i;
            found = true;
        }
    }
    return found;
}

void Core::run() {
    std::unique_lock lock(mutex);
    while (!stop_) {
        std::size_t index = 0;
        if (dueJob(&index)) {
            Job job = std::move(jobs_[index]);
            jobs_.erase(jobs_.begin() + static_cast<std::ptrdiff_t>(index));
            running_ = true;
            lock.unlock();
            job.fn();
            job.fn = nullptr;  // captured adverts are released without the lock held
            lock.lock();
            running_ = false;
            idle_.notify_all();
            continue;
        }
        idle_.notify_all();
        if (jobs_.empty() || config.testMode) {
            wake_.wait(lock);
        } else {
            double next = jobs_.front().at;
            for (auto& j : jobs_) next = std::min(next, j.at);
            wake_.wait_for(lock, std::chrono::duration<double>(next - now()));
        }
    }
}

void Core::advance(double seconds) {
    std::unique_lock lock(mutex);
    if (config.testMode) manualNow_ += std::max(0.0, seconds);
#ifdef __EMSCRIPTEN__
    // The browser build has no worker thread: the due jobs run here, on the main thread, in
    // the order the worker would run them (the game advances the network once a frame).
    std::size_t index = 0;
    while (!stop_ && dueJob(&index)) {
        Job job = std::move(jobs_[index]);
        jobs_.erase(jobs_.begin() + static_cast<std::ptrdiff_t>(index));
        lock.unlock();
        job.fn();
        job.fn = nullptr;
        lock.lock();
    }
    return;
#endif
    auto settled = [&] {
        std::size_t i = 0;
        return !running_ && !dueJob(&i);
    };
    // Most frames nothing is due: the worker is left asleep rather than woken to find so.
    if (settled()) return;
    wake_.notify_all();
    idle_.wait(lock, settled);
}

}  // namespace sky::ads

namespace sky::ads {

bool Core::closeFullScreen() {
    auto it = records.find(fullScreen);
    if (fullScreen == 0 || it == records.end()) return false;
    AdRecord& rec = it->second;
    if (now() + 1e-9 < rec.closableAt) return false;
    if (rec.rewardJob) {
        cancel(rec.rewardJob);  // closed before the end of the video: no reward
        rec.rewardJob = 0;
    }
    rec.state = rec.destroyAfterClose ? AdState::Destroyed : AdState::Closed;
    fullScreen = 0;
    std::shared_ptr<Ad> a = std::move(showingAd);
    schedule(0, [a] {
        if (auto* fs = dynamic_cast<FullScreenAd*>(a.get())) fs->onAdClosed.fire();
        if (auto* open = dynamic_cast<AppOpenAd*>(a.get())) open->onDismissed.fire();
    });
    return true;
}

}  // namespace sky::ads

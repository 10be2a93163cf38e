/*
 * Stamps events with a time, appends them to a file as JSON lines and keeps the recent ones in
 * memory. The logEvent() overloads only build an Event with time 0; record() then does the rest
 * under one lock, so file and memory hold the same order. An empty path_ means memory-only mode,
 * whether chosen at creation or forced by a failed open or write.
 */
#include "app/packages/analytics/analytics.h"

#include <chrono>
#include <nlohmann/json.hpp>

#include "app/engine/log.h"

namespace sky::analytics {

namespace {

double systemSeconds() {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace

Analytics::Analytics(std::filesystem::path file, Clock clock)
    : path_(std::move(file)), clock_(clock ? std::move(clock) : Clock(systemSeconds)) {
    if (path_.empty()) return;
    std::error_code ec;
    // The error code keeps a failure here from throwing; it goes unread because opening a file in
    // a missing folder fails below anyway.
    std::filesystem::create_directories(path_.parent_path(), ec);
    file_.open(path_, std::ios::app | std::ios::binary);
    if (!file_) {
        log::error("analytics: cannot open " + path_.string() +
                   " for appending; events are kept in memory only");
        path_.clear();
    }
}

std::unique_ptr<Analytics> Analytics::open(const std::filesystem::path& dataDir, Clock clock) {
    std::filesystem::path file = dataDir.empty() ? std::filesystem::path{} : dataDir / "analytics.jsonl";
    return std::unique_ptr<Analytics>(new Analytics(file, std::move(clock)));
}

std::unique_ptr<Analytics> Analytics::inMemory(Clock clock) {
    return std::unique_ptr<Analytics>(new Analytics({}, std::move(clock)));
}

void Analytics::logEvent(std::string_view name) { record({std::string(name), std::nullopt, 0}); }

void Analytics::logEvent(std::string_view name, std::string_view parameter, std::string_view value) {
    record({std::string(name), Parameter{std::string(parameter), std::string(value)}, 0});
}

void Analytics::logEvent(std::string_view name, std::string_view parameter, std::int64_t value) {
    record({std::string(name), Parameter{std::string(parameter), value}, 0});
}

std::string Analytics::toJsonLine(const Event& event) {
    nlohmann::json j;
    j["name"] = event.name;
    if (event.parameter) {
        nlohmann::json p;
        p["name"] = event.parameter->name;
        // Keeps the value's type: text "5" is written as a JSON string, the integer 5 as a number.
        std::visit([&](const auto& v) { p["value"] = v; }, event.parameter->value);
        j["param"] = p;
    }
    j["time"] = event.time;
    // Names come from game text: replace bad UTF-8 rather than throw.
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void Analytics::record(Event event) {
    std::lock_guard lock(mutex_);
    // The clock runs with the lock held, so it must not call back into this object.
    event.time = clock_();
    if (file_.is_open()) {
        file_ << toJsonLine(event) << '\n';
        // Flushing per event makes a write error show in the check below, not at some later event.
        file_.flush();
        if (!file_) {
            log::error("analytics: writing " + path_.string() + " failed; keeping events in memory");
            // Once closed, the file is not reopened, so later events skip this block and the error
            // is logged once.
            file_.close();
            path_.clear();
        }
    }
    events_.push_back(std::move(event));
    // Drops the oldest events, with or without a file: at 10001 entries the first one goes.
    if (events_.size() > kMemoryLimit) {
        events_.erase(events_.begin(), events_.begin() + static_cast<std::ptrdiff_t>(events_.size() - kMemoryLimit));
    }
}

std::vector<Event> Analytics::events() const {
    std::lock_guard lock(mutex_);
    return events_;
}

std::vector<std::string> Analytics::eventNames() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    for (auto& e : events_) out.push_back(e.name);
    return out;
}

void Analytics::clearMemory() {
    std::lock_guard lock(mutex_);
    events_.clear();
}

std::filesystem::path Analytics::path() const {
    std::lock_guard lock(mutex_);
    return path_;
}

}  // namespace sky::analytics

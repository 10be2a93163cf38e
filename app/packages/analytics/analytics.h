// The analytics service the game reports to. The desktop build keeps no account anywhere:
// each event is appended as one JSON line ({"name", optional "param": {"name", "value"},
// "time"}) to analytics.jsonl in the data folder, and the events of the session are also kept
// in memory so tests (and the harness) can read what was sent.
//
// Thread-safe: a lock guards the file and the memory, so events may come from any thread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace sky::analytics {

/// One parameter of an event: a name and a text or integer value.
struct Parameter {
    std::string name;
    std::variant<std::string, std::int64_t> value;
    bool operator==(const Parameter&) const = default;
};

struct Event {
    std::string name;
    std::optional<Parameter> parameter;
    double time = 0;  ///< seconds since 1970-01-01 UTC when it was logged
};

/// The event log. Create it with open() for a data folder or inMemory() for tests.
class Analytics {
public:
    /// Seconds since the Unix epoch; tests pass their own clock.
    using Clock = std::function<double()>;

    /// Appends to <dataDir>/analytics.jsonl (created when missing). When the file cannot be
    /// opened the error is logged once and the events are kept in memory only.
    static std::unique_ptr<Analytics> open(const std::filesystem::path& dataDir, Clock clock = {});
    /// Keeps events in memory only (the default when the runtime names no data folder).
    static std::unique_ptr<Analytics> inMemory(Clock clock = {});

    void logEvent(std::string_view name);
    void logEvent(std::string_view name, std::string_view parameter, std::string_view value);
    void logEvent(std::string_view name, std::string_view parameter, std::int64_t value);

    /// The events of this session, oldest first (the newest kMemoryLimit when writing a file).
    std::vector<Event> events() const;
    std::vector<std::string> eventNames() const;
    void clearMemory();
    /// The file being written; empty in memory-only mode.
    std::filesystem::path path() const;

    /// One event as the line written to the file (without the newline).
    static std::string toJsonLine(const Event& event);

    static constexpr std::size_t kMemoryLimit = 10000;

private:
    Analytics(std::filesystem::path file, Clock clock);
    void record(Event event);

    mutable std::mutex mutex_;
    std::filesystem::path path_;
    std::ofstream file_;
    Clock clock_;
    std::vector<Event> events_;
};

}  // namespace sky::analytics

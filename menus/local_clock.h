// The device's local date and time, behind a source the world can replace (tests set it).
// Moments are whole seconds since 1 January of year 1, 00:00:00, in the proleptic Gregorian
// calendar: the engine clock's 100-ns ticks divided by 10,000,000.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace sky {

class World;

struct LocalDateTime {
    int year = 1, month = 1, day = 1;  ///< month 1..12, day of month
    int hour = 0, minute = 0, second = 0;
    bool operator==(const LocalDateTime&) const = default;
    /// True for a real date and time (year 1..9999).
    bool valid() const;
    /// "2025-03-01 00:00:00".
    std::string toString() const;
};

/// Seconds since 0001-01-01 00:00:00 for a valid date and time.
std::int64_t toMoment(const LocalDateTime& t);
/// The date and time of a moment (0 or more).
LocalDateTime fromMoment(std::int64_t moment);

/// Where the local time comes from. The default reads the system clock in the local zone.
class LocalClock {
public:
    virtual ~LocalClock() = default;
    virtual LocalDateTime now() const;

    /// The world's clock (a LocalClock service), else the system clock.
    static const LocalClock& of(const World& world);
};

/// A clock that shows what it is told; for tests.
class ManualClock : public LocalClock {
public:
    explicit ManualClock(LocalDateTime t = {}) : now_(t) {}
    LocalDateTime now() const override { return now_; }
    void set(const LocalDateTime& t) { now_ = t; }
    void advance(std::int64_t seconds) { now_ = fromMoment(toMoment(now_) + seconds); }

private:
    LocalDateTime now_;
};

}  // namespace sky

/*
 * Converts between calendar dates and whole seconds since year 1, and reads the device's local
 * time. Both directions go through a day count based on 1970: daysFromCivil() and civilFromDays()
 * are inverses, and kYearOneDays shifts their zero to year 1. toMoment() does not check its input,
 * so a date from outside should pass valid() first. LocalClock::of() picks the world's clock or
 * falls back to the system's.
 */
#include "menus/local_clock.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "app/engine/world.h"

namespace sky {

namespace {

// Days from 1970-01-01 to a civil date (H. Hinnant's algorithm), valid for any year.
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, so the leap day comes last and January and February belong to
    // the year before. For 1970-01-01: y = 1969, era 4, yoe 369, doy 306, doe 135080, and 584388 +
    // 135080 - 719468 = 0.
    y -= m <= 2;
    // Division in C++ rounds toward zero; taking off 399 first makes negative years round down,
    // which keeps yoe within 0 to 399.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void civilFromDays(std::int64_t z, int* y, int* m, int* d) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // mp counts months from March as 0, so January is 10. For z = 0, doy is 306 and mp 10, which
    // gives day 1, month 1 and, with the January correction, year 1970.
    const unsigned mp = (5 * doy + 2) / 153;
    *d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    *m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    *y = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (*m <= 2));
}

// Negative, as year 1 lies before 1970: -719162 days. toMoment() subtracts it and fromMoment()
// adds it back.
const std::int64_t kYearOneDays = daysFromCivil(1, 1, 1);

// The month must be 1 to 12, as it indexes the table; valid() tests that before it calls here.
// Century years need the 400 rule: February has 28 days in 1900 and 29 in 2000.
int daysInMonth(int year, int month) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

}  // namespace

bool LocalDateTime::valid() const {
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
           day <= daysInMonth(year, month) && hour >= 0 && hour < 24 && minute >= 0 &&
           minute < 60 && second >= 0 && second < 60;
}

std::string LocalDateTime::toString() const {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day, hour,
                  minute, second);
    return buf;
}

std::int64_t toMoment(const LocalDateTime& t) {
    std::int64_t days = daysFromCivil(t.year, static_cast<unsigned>(t.month),
                                      static_cast<unsigned>(t.day)) -
                        kYearOneDays;
    return days * 86400 + t.hour * 3600 + t.minute * 60 + t.second;
}

LocalDateTime fromMoment(std::int64_t moment) {
    std::int64_t days = moment / 86400, rest = moment % 86400;
    // Makes the division round down for moments before year 1: -1 becomes day -1 with 86399
    // seconds, the last second of the day before.
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    LocalDateTime t;
    civilFromDays(days + kYearOneDays, &t.year, &t.month, &t.day);
    t.hour = static_cast<int>(rest / 3600);
    t.minute = static_cast<int>(rest % 3600 / 60);
    t.second = static_cast<int>(rest % 60);
    return t;
}

LocalDateTime LocalClock::now() const {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm counts years from 1900 and months from 0. A leap second may be reported as 60, which
    // valid() would reject, so it is held at 59.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
            local.tm_hour, local.tm_min, std::min(local.tm_sec, 59)};
}

const LocalClock& LocalClock::of(const World& world) {
    static const LocalClock kSystem;
    // The service is looked up on each call, so a replaced clock takes effect for the next caller.
    const LocalClock* clock = world.service<LocalClock>();
    return clock ? *clock : kSystem;
}

}  // namespace sky

/*
 * Keeps a date and time as one count of ticks, 10,000,000 to the second, starting at 0001-01-01.
 * The factories turn calendar parts, Unix seconds or the system clock into ticks through day
 * numbers, and the getters split the ticks again on each call. Nothing in the value tells UTC from
 * local time.
 */
#include "online/DateTime.h"

#include <chrono>
#include <ctime>

namespace online {
namespace {

constexpr std::int64_t TicksPerDay = 86'400 * DateTime::TicksPerSecond;
// Days from 0001-01-01 to 1970-01-01.
constexpr std::int64_t UnixEpochDays = 719'162;

// Days since 1970-01-01 of a proleptic Gregorian date (Howard Hinnant's algorithm).
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, so January and February belong to the year before and a leap
    // day comes last.
    y -= m <= 2;
    // The -399 makes the division round down for negative years, so year -1 falls in era -1.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Day of the March-based year, from 0: 1 March gives 0 and 1 January gives 1532 / 5 = 306.
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 1970-01-01 the era is 4 and doe is 135080, so 584388 + 135080 - 719468 = 0.
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

struct Civil {
    int year;
    int month;
    int day;
};

Civil civilFromDays(std::int64_t z) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes the leap days out before dividing, so the last day of a leap year does not spill into
    // the next year.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months count from March as 0: day 306 gives 1532 / 153 = 10, which is January, and the year
    // below goes up by one.
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return {static_cast<int>(y + (m <= 2)), static_cast<int>(m), static_cast<int>(d)};
}

// Both helpers need ticks of zero or more, because the division and remainder round towards zero.
Civil civil(std::int64_t ticks) { return civilFromDays(ticks / TicksPerDay - UnixEpochDays); }
std::int64_t secondOfDay(std::int64_t ticks) { return (ticks % TicksPerDay) / DateTime::TicksPerSecond; }

// Splits the clock reading: 1.5 s past the epoch sets seconds to 1 and returns 5,000,000 ticks.
std::int64_t unixNowTicks(std::int64_t& seconds) {
    auto now = std::chrono::system_clock::now().time_since_epoch();
    auto ticks = std::chrono::duration_cast<std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>>(now).count();
    seconds = ticks / DateTime::TicksPerSecond;
    return ticks % DateTime::TicksPerSecond;
}

}  // namespace

// The parts are not checked; an hour of 24 carries into the next day.
DateTime DateTime::FromParts(int year, int month, int day, int hour, int minute, int second) {
    std::int64_t days = daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) + UnixEpochDays;
    return {days * TicksPerDay + (hour * 3600LL + minute * 60LL + second) * TicksPerSecond};
}

DateTime DateTime::FromUnixSeconds(std::int64_t seconds, std::int64_t extraTicks) {
    return {(UnixEpochDays * 86'400 + seconds) * TicksPerSecond + extraTicks};
}

DateTime DateTime::UtcNow() {
    std::int64_t seconds = 0;
    std::int64_t extra = unixNowTicks(seconds);
    return FromUnixSeconds(seconds, extra);
}

DateTime DateTime::Now() {
    std::int64_t seconds = 0;
    std::int64_t extra = unixNowTicks(seconds);
    std::time_t t = static_cast<std::time_t>(seconds);
    std::tm local{};
    localtime_r(&t, &local);
    // The local clock fields are packed as if they were a plain date. tm_year counts from 1900 and
    // tm_mon from 0, and the fraction that std::tm cannot hold is added afterwards.
    DateTime d = FromParts(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                           local.tm_sec);
    d.ticks += extra;
    return d;
}

int DateTime::year() const { return civil(ticks).year; }
int DateTime::month() const { return civil(ticks).month; }
int DateTime::day() const { return civil(ticks).day; }
int DateTime::hour() const { return static_cast<int>(secondOfDay(ticks) / 3600); }
// Second 3661 of the day is minute 61 % 60 = 1.
int DateTime::minute() const { return static_cast<int>(secondOfDay(ticks) / 60 % 60); }
int DateTime::second() const { return static_cast<int>(secondOfDay(ticks) % 60); }

}  // namespace online

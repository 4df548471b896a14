#pragma once
#include <cstdint>

namespace online {

/// A date and time without a time zone, in 100-nanosecond ticks since 0001-01-01 00:00:00.
struct DateTime {
    static constexpr std::int64_t TicksPerSecond = 10'000'000;

    std::int64_t ticks = 0;

    static DateTime MinValue() { return {}; }
    /// Nothing checks the ranges: callers pass a valid calendar date.
    static DateTime FromParts(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
    /// The local wall-clock time.
    static DateTime Now();
    /// The current UTC time.
    static DateTime UtcNow();
    /// A time on the Unix clock (seconds since 1970-01-01, UTC), written without a zone.
    static DateTime FromUnixSeconds(std::int64_t seconds, std::int64_t extraTicks = 0);

    int year() const;
    int month() const;
    int day() const;
    int hour() const;
    int minute() const;
    int second() const;

    auto operator<=>(const DateTime&) const = default;
};

}  // namespace online

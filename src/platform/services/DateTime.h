#pragma once

#include <cstdint>
#include <string>

// A span of local wall-clock time, in 100-nanosecond ticks.
struct TimeSpan {
    std::int64_t ticks = 0;

    static constexpr std::int64_t kTicksPerSecond = 10'000'000;
    static constexpr std::int64_t kTicksPerMinute = 60 * kTicksPerSecond;
    static constexpr std::int64_t kTicksPerHour = 60 * kTicksPerMinute;
    static constexpr std::int64_t kTicksPerDay = 24 * kTicksPerHour;

    static TimeSpan FromSeconds(double s) {
        return {static_cast<std::int64_t>(s * kTicksPerSecond)};
    }
    static TimeSpan FromMinutes(double m) {
        return {static_cast<std::int64_t>(m * kTicksPerMinute)};
    }
    static TimeSpan FromHours(double h) { return {static_cast<std::int64_t>(h * kTicksPerHour)}; }

    double TotalSeconds() const { return static_cast<double>(ticks) / kTicksPerSecond; }
    double TotalMinutes() const { return static_cast<double>(ticks) / kTicksPerMinute; }
    double TotalHours() const { return static_cast<double>(ticks) / kTicksPerHour; }
    // Components: whole days are dropped from Hours, whole hours from Minutes.
    int Hours() const { return static_cast<int>((ticks / kTicksPerHour) % 24); }
    int Minutes() const { return static_cast<int>((ticks / kTicksPerMinute) % 60); }
    int Seconds() const { return static_cast<int>((ticks / kTicksPerSecond) % 60); }
};

// A local wall-clock date-time in 100-nanosecond ticks since 0001-01-01 00:00.
// The default value is the earliest date ("unset").
struct DateTime {
    std::int64_t ticks = 0;

    static DateTime MinValue() { return {0}; }
    // 9999-12-31 23:59:59.9999999, the last date-time there is (and that a save holds).
    static constexpr DateTime MaxValue() { return {3'155'378'975'999'999'999}; }
    // Builds a date-time from calendar fields (proleptic Gregorian calendar).
    static DateTime FromCivil(int year, int month, int day, int hour = 0, int minute = 0,
                              int second = 0);
    // Ticks between 0001-01-01 and 1970-01-01.
    static constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;

    DateTime operator+(TimeSpan s) const { return {ticks + s.ticks}; }
    DateTime operator-(TimeSpan s) const { return {ticks - s.ticks}; }
    TimeSpan operator-(DateTime o) const { return {ticks - o.ticks}; }
    auto operator<=>(const DateTime&) const = default;

    DateTime AddSeconds(double s) const { return *this + TimeSpan::FromSeconds(s); }
    DateTime AddMinutes(double m) const { return *this + TimeSpan::FromMinutes(m); }
    DateTime AddHours(double h) const { return *this + TimeSpan::FromHours(h); }

    // The local date-time of a moment given in milliseconds since 1970-01-01 00:00 UTC, in a
    // time zone utcOffsetSeconds ahead of UTC. 64-bit all through: no limit at 2038.
    static DateTime FromUnixMilliseconds(std::int64_t unixMs, std::int64_t utcOffsetSeconds);

    // The device's local wall-clock time now. Only backends call this, once at launch:
    // the game reads time from the Clock service. Defined per build: LocalNow.cpp natively,
    // the page's clock in the browser (platform/web/PageClock.cpp).
    static DateTime LocalNow();

    // "YYYY-MM-DD hh:mm:ss", for logs.
    std::string ToString() const;
};

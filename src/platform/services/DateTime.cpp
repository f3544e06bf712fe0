/*
 * Turns calendar fields or Unix milliseconds into ticks, and ticks into text, with 1970-01-01 as
 * the pivot: FromCivil and ToString go through two inverse day-count helpers, while
 * FromUnixMilliseconds only scales and adds.
 */
#include "platform/services/DateTime.h"

#include <cstdio>

namespace {

// Days from 1970-01-01 to the given civil date (Howard Hinnant's algorithm).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // January and February count as the end of the previous year, so a leap day falls last and
    // cannot shift later months.
    y -= m <= 2;
    // Division truncates toward zero; subtracting 399 first rounds negative years down, keeping
    // yoe within 0 to 399.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void CivilFromDays(std::int64_t z, int& y, unsigned& m, unsigned& d) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // The corrections remove leap days before dividing: the era's last day, 146096, gives 145999 /
    // 365 = 399, not 400.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2));
}

}  // namespace

DateTime DateTime::FromCivil(int year, int month, int day, int hour, int minute, int second) {
    std::int64_t days =
        DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    // Fields are not range-checked; hour 24 simply becomes midnight of the next day.
    std::int64_t secs = days * 86400 + hour * 3600 + minute * 60 + second;
    return {kUnixEpochTicks + secs * TimeSpan::kTicksPerSecond};
}

std::string DateTime::ToString() const {
    std::int64_t secs = (ticks - kUnixEpochTicks) / TimeSpan::kTicksPerSecond;
    // Rounds down so rest stays non-negative: secs -1 gives day -1 and rest 86399, printed as
    // 1969-12-31 23:59:59.
    std::int64_t days = secs >= 0 ? secs / 86400 : (secs - 86399) / 86400;
    std::int64_t rest = secs - days * 86400;
    int y;
    unsigned m, d;
    CivilFromDays(days, y, m, d);
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02u %02d:%02d:%02d", y, m, d,
                  static_cast<int>(rest / 3600), static_cast<int>(rest / 60 % 60),
                  static_cast<int>(rest % 60));
    return buf;
}

DateTime DateTime::FromUnixMilliseconds(std::int64_t unixMs, std::int64_t utcOffsetSeconds) {
    constexpr std::int64_t kTicksPerMs = TimeSpan::kTicksPerSecond / 1000;
    return {kUnixEpochTicks + unixMs * kTicksPerMs + utcOffsetSeconds * TimeSpan::kTicksPerSecond};
}

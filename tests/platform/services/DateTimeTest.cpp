// Local dates come from 64-bit milliseconds and a time-zone offset: nothing wraps in 2038.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>

#include "platform/services/DateTime.h"

namespace {

TEST(DateTimeTest, ALocalDateFromMillisecondsHoldsEveryYearAround2038) {
    struct Case {
        std::int64_t unixMs;
        std::int64_t offsetSeconds;  // local time ahead of UTC
        const char* local;
    };
    const Case cases[] = {
        {0, 0, "1970-01-01 00:00:00"},
        {2'147'483'647'000, 0, "2038-01-19 03:14:07"},  // the last second a 32-bit count holds
        {2'147'483'648'000, 0, "2038-01-19 03:14:08"},  // the first it does not
        {2'148'000'000'000, 0, "2038-01-25 02:40:00"},
        {2'148'000'000'000, 3600, "2038-01-25 03:40:00"},
        {2'148'000'000'000, -5 * 3600, "2038-01-24 21:40:00"},  // the day before, west of UTC
        {2'148'000'000'999, 0, "2038-01-25 02:40:00"},
        {2'211'667'200'000, 0, "2040-02-01 00:00:00"},
        {253'402'300'799'000, 0, "9999-12-31 23:59:59"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.local);
        EXPECT_EQ(DateTime::FromUnixMilliseconds(c.unixMs, c.offsetSeconds).ToString(), c.local);
    }
    EXPECT_EQ((DateTime::FromUnixMilliseconds(2'148'000'000'999, 0) -
               DateTime::FromUnixMilliseconds(2'148'000'000'000, 0))
                  .ticks,
              999 * 10'000);
    EXPECT_EQ(DateTime::FromUnixMilliseconds(2'222'222'222'000, 0),
              DateTime::FromCivil(2040, 6, 2, 3, 57, 2));
}

// The device's date is today's, within a day of UTC whatever the time zone.
TEST(DateTimeTest, LocalNowIsTodayWithinOneTimeZone) {
    using namespace std::chrono;
    const std::int64_t ms =
        duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    const DateTime utc = DateTime::FromUnixMilliseconds(ms, 0);
    const TimeSpan off = DateTime::LocalNow() - utc;
    EXPECT_LE(off.TotalHours(), 14.5);
    EXPECT_GE(off.TotalHours(), -12.5);
}

}  // namespace

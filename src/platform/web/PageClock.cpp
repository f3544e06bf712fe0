#include "platform/web/PageClock.h"

#include <emscripten.h>

#include <cmath>

#include "platform/services/DateTime.h"

// clang-format off
EM_JS(double, foundry_wall_ms, (), {
    return Date.now();
});
// Seconds the page's time zone is ahead of UTC at that moment (getTimezoneOffset is behind).
EM_JS(double, foundry_utc_offset_seconds, (double ms), {
    return -new Date(ms).getTimezoneOffset() * 60;
});
// clang-format on

double PageWallMs() {
    return foundry_wall_ms();
}

// The C library's time_t is 32 bits here and ends in 2038: the page's Date counts
// milliseconds in a double instead, exact far beyond year 9999.
DateTime DateTime::LocalNow() {
    const double ms = std::floor(foundry_wall_ms());
    return FromUnixMilliseconds(static_cast<std::int64_t>(ms),
                                std::llround(foundry_utc_offset_seconds(ms)));
}

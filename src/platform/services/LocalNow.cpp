// The device's local date-time, natively: the system clock's count since 1970 and the time
// zone's offset at that moment. The browser build takes both from the page instead.
#include <chrono>
#include <ctime>

#include "platform/services/DateTime.h"

// A 32-bit count of seconds ends in January 2038 and would turn dates back to 1901.
static_assert(sizeof(std::time_t) >= 8, "the local date needs a 64-bit time_t");

DateTime DateTime::LocalNow() {
    using namespace std::chrono;
    const std::int64_t ms =
        duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    const std::time_t secs = static_cast<std::time_t>(ms / 1000);
    std::tm local{};
    localtime_r(&secs, &local);
    return FromUnixMilliseconds(ms, local.tm_gmtoff);
}

#include "platform/web/PageClock.h"

#include <emscripten.h>

// clang-format off
EM_JS(double, foundry_wall_ms, (), {
    return Date.now();
});
// clang-format on

double PageWallMs() {
    return foundry_wall_ms();
}

/*
 * Calls camMovementTask once when more than kTick seconds have passed since the last call; missed
 * ticks are not made up.
 */
#include "presentation/MainCamera_SK.h"

#include "platform/engine/Runtime.h"

void MainCamera_SK::Created() {
    movementVector = Vec3{0, 0, 0};
}

void MainCamera_SK::FirstFrame() {
    time = runtime().clock.RealtimeSinceStartup();
}

void MainCamera_SK::PerFrame() {
    double now = runtime().clock.RealtimeSinceStartup();
    if (now - time <= kTick) return;
    time = now;
    camMovementTask();
}

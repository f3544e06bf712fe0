/*
 * Eases the object's x and y toward player after the frame's ordinary updates, keeping the
 * smoothing speed in velocity between frames.
 */
#include "presentation/SMoothmovement.h"

#include "platform/engine/Runtime.h"

void SMoothmovement::Created() {
    if (!player)
        runtime().log.Warning("SMoothmovement on " + object().Path() +
                              ": no player set; it stays put");
}

void SMoothmovement::LatePerFrame() {
    if (!player) return;
    float dt = runtime().clock.DeltaTime();
    Vec3 target = player->WorldPosition();
    Vec3 p = object().WorldPosition();
    p.x = SmoothDamp(p.x, target.x, velocity.x, smoothTimeX, dt);
    // y shares smoothTimeX, so both axes settle at the same rate.
    p.y = SmoothDamp(p.y, target.y, velocity.y, smoothTimeX, dt);
    object().SetWorldPosition(p);
}

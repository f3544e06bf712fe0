/*
 * Alternates between falling and waiting, with since_ timing both phases and restarting at each
 * change.
 */
#include "presentation/WaterDrip.h"

#include "platform/engine/Physics.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/SceneObject.h"

void WaterDrip::Created() {
    body_ = object().Get<Rigidbody>();
    sprite_ = object().Get<SpriteRenderer>();
    start_ = object().localPosition;
    if (!body_) runtime().log.Warning("WaterDrip: no Rigidbody on " + object().Path());
}

void WaterDrip::PerFrame() {
    since_ += runtime().clock.DeltaTime();
    if (falling_) {
        if (since_ > maxFall) Wait();
        return;
    }
    if (since_ < pause_) return;
    object().localPosition = start_;
    if (body_) {
        // Speed left from the last fall is cleared before simulation resumes, or the drop would
        // start as fast as it ended.
        body_->velocity = {};
        body_->simulated = true;
    }
    if (sprite_) sprite_->enabled = true;
    falling_ = true;
    since_ = 0;
}

void WaterDrip::TriggerEntered(SceneObject&) {
    // Contacts during the pause are ignored, so they neither restart it nor draw a new length.
    if (falling_) Wait();
}

void WaterDrip::Wait() {
    if (body_) body_->simulated = false;
    if (sprite_) sprite_->enabled = false;
    falling_ = false;
    since_ = 0;
    pause_ = runtime().random.Range(minDelay, maxDelay);
}

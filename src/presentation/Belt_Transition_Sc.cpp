/*
 * Moves the segments left by one fixed step whenever more than speed seconds have passed; a late
 * frame still makes only one step.
 */
#include "presentation/Belt_Transition_Sc.h"

#include "platform/engine/Runtime.h"
#include "platform/engine/SceneObject.h"

namespace {
constexpr float kStep = 0.1f;
constexpr float kWrapBelow = 48.0f;
constexpr float kWrapTo = 141.25f;
}  // namespace

void Belt_Transition_Sc::Created() {
    updateTime = runtime().clock.RealtimeSinceStartup();
    belts.fill(nullptr);
}

void Belt_Transition_Sc::FirstFrame() {
    for (size_t i = 0; i < belts.size(); ++i) belts[i] = object().Child(i);
}

void Belt_Transition_Sc::PerFrame() {
    double now = runtime().clock.RealtimeSinceStartup();
    if (!(now - updateTime > speed)) return;
    updateTime = now;
    for (SceneObject* belt : belts) {
        if (!belt) continue;
        belt->localPosition.x -= kStep;
        // From 141.25, about 933 steps of 0.1 bring a segment below 48 and so back to 141.25.
        if (belt->localPosition.x < kWrapBelow) belt->localPosition.x = kWrapTo;
    }
}

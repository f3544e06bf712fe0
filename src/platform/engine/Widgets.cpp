/*
 * Holds the widget code that needs the scene tree or the clock.
 */
#include "platform/engine/Widgets.h"

#include "platform/engine/Runtime.h"
#include "platform/engine/SceneObject.h"

void SelectByArgument(SceneObject& group, int value) {
    for (SceneObject* child : group.Children())
        if (Button* b = child->Get<Button>())
            b->selected = !b->onClick.empty() && b->onClick.front().arg == value;
}

void ParticleEffect::Play() {
    lastPlayTime = runtime().clock.RealtimeSinceStartup();
    // The slots are reused in turn: the seventh Play overwrites the first burst.
    bursts[static_cast<size_t>(plays) % kMaxBursts] = {lastPlayTime, plays};
    ++plays;
}

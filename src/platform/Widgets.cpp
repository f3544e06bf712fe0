/*
 * Each play raises a counter and stamps the real time.
 */
#include "platform/Widgets.h"

#include "platform/Runtime.h"

void ParticleEffect::Play() {
    ++plays;
    lastPlayTime = runtime().clock.RealtimeSinceStartup();
}

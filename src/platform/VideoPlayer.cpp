/*
 * Shows a video by the clock: Play stamps the start, and PerFrame derives the frame from the real
 * time elapsed, so slow frames skip pictures.
 */
#include "platform/VideoPlayer.h"

#include <algorithm>

#include "platform/Runtime.h"

void VideoPlayer::Activated() {
    if (playOnAwake && !isPlaying) Play();
}

void VideoPlayer::Play() {
    isPlaying = true;
    startedAt_ = runtime().clock.RealtimeSinceStartup();
    frame = 0;
}

void VideoPlayer::PerFrame() {
    if (!isPlaying) return;
    float elapsed = runtime().clock.RealtimeSinceStartup() - startedAt_;
    frame = std::min(static_cast<long>(elapsed * frameRate), frameCount - 1);
    if (frame >= frameCount - 1) isPlaying = false;
}

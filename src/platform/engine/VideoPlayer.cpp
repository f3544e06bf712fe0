/*
 * Derives the frame from the time since Play, so a slow frame skips pictures and the clip keeps
 * its pace.
 */
#include "platform/engine/VideoPlayer.h"

#include <algorithm>

#include "platform/engine/Runtime.h"

void VideoPlayer::Activated() {
    if (playOnAwake && !isPlaying) Play();
}

void VideoPlayer::Play() {
    isPlaying = true;
    startedAt_ = runtime().clock.RealtimeSinceStartup();
    frame = 0;
    PickPicture();
}

void VideoPlayer::PickPicture() {
    const auto& pictures = runtime().resources.LoadAll(clip);
    if (pictures.empty() || frameCount <= 0) return;
    // Spreads the pictures evenly over the frames: frame 150 of 300 with 10 pictures gives 150 *
    // 10 / 300 = 5.
    long index =
        std::clamp(frame, 0L, frameCount - 1) * static_cast<long>(pictures.size()) / frameCount;
    picture = pictures[static_cast<size_t>(index)];
}

void VideoPlayer::PerFrame() {
    if (!isPlaying) return;
    double elapsed = runtime().clock.RealtimeSinceStartup() - startedAt_;
    frame = std::min(static_cast<long>(elapsed * frameRate), frameCount - 1);
    PickPicture();
    // The last picture stays set after playing ends.
    if (frame >= frameCount - 1) isPlaying = false;
}

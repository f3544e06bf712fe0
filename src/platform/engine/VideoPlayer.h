#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Sprite.h"

// Plays a clip of numbered frames on the clock and reports the frame it is at. The
// renderer shows the frame: sprite number frame × sprites ÷ frameCount of the clip folder.
class VideoPlayer : public ComponentOf<VideoPlayer> {
public:
    std::string clip;       // sprite folder of the clip's pictures, e.g. "Intro"
    float frameRate = 30;   // frames per second
    long frameCount = 300;  // frames in the clip
    bool playOnAwake = true;
    bool isPlaying = false;
    long frame = -1;  // the frame shown now; -1 before the first
    Sprite picture;   // the clip's picture for that frame, for the renderer

    void Activated() override;
    void PerFrame() override;
    void Play();

private:
    void PickPicture();

    double startedAt_ = 0;  // seconds, unscaled
};

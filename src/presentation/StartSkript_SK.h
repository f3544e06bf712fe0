#pragma once

#include <memory>

#include "platform/engine/SceneLoader.h"
#include "platform/engine/VideoPlayer.h"
#include "platform/engine/Widgets.h"

// The start scene's root: plays the intro while the main scene loads, and lets the main
// scene in once the intro is past frame 260.
class StartSkript_SK : public ComponentOf<StartSkript_SK> {
public:
    std::shared_ptr<SceneLoadHandle> loadProgress;
    int language = 0;               // set by the scene; not read
    SceneObject* dialog = nullptr;  // set by the scene; not read
    VideoPlayer* video = nullptr;
    bool started = false;

    static constexpr long kReleaseAfterFrame = 260;

    void Created() override;
    void FirstFrame() override;
    void PerFrame() override;
};

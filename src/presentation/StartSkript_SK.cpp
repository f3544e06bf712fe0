/*
 * Loads the main scene in the background and holds its activation back until the intro video has
 * played far enough.
 */
#include "presentation/StartSkript_SK.h"

#include "platform/engine/Runtime.h"
#include "platform/engine/SceneObject.h"

void StartSkript_SK::Created() {
    if (SceneObject* child = object().Child(0)) video = child->Get<VideoPlayer>();
}

void StartSkript_SK::FirstFrame() {
    loadProgress = runtime().scenes.LoadSceneAsync("MainScene");
    loadProgress->allowSceneActivation = false;
}

void StartSkript_SK::PerFrame() {
    runtime().log.Info("play");
    // Frame 260 still waits and 261 releases; started makes that happen once.
    if (!video || started || !(video->frame > kReleaseAfterFrame)) return;
    runtime().log.Info("play 2");
    started = true;
    if (loadProgress) loadProgress->allowSceneActivation = true;
}

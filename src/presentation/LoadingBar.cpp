/*
 * Finds the start script among the scene's roots, then each frame fills the image by whichever is
 * further behind, intro or load.
 */
#include "presentation/LoadingBar.h"

#include <algorithm>

#include "platform/engine/Scene.h"
#include "presentation/StartSkript_SK.h"

void LoadingBar::Created() {
    fill_ = object().Get<Image>();
    for (SceneObject* root : scene().Roots())
        if (auto* start = root->Get<StartSkript_SK>()) start_ = start;
}

void LoadingBar::PerFrame() {
    if (!fill_ || !start_ || !start_->video) return;
    float intro = static_cast<float>(start_->video->frame + 1) /
                  static_cast<float>(StartSkript_SK::kReleaseAfterFrame + 1);
    // A progress of 0.45 gives 0.5; no load yet gives 0, which keeps the bar empty.
    float loaded = start_->loadProgress ? start_->loadProgress->progress / 0.9f : 0;
    fill_->fillAmount = std::clamp(std::min(intro, loaded), 0.0f, 1.0f);
}

/*
 * Rewrites the label's text when the controller's skulls differ from the number last shown; shown_
 * starts at -1, so a balance of 0 is written too.
 */
#include "presentation/SkullsLabel.h"

#include <string>

#include "platform/engine/Scene.h"
#include "simulation/Undead_Creation_Sc.h"

void SkullsLabel::Created() {
    label_ = object().Get<TextLabel>();
    if (SceneObject* main = scene().Find("Main")) game_ = main->Get<Undead_Creation_Sc>();
}

void SkullsLabel::PerFrame() {
    if (!label_ || !game_ || game_->skulls == shown_) return;
    shown_ = game_->skulls;
    label_->text = std::to_string(shown_);
}

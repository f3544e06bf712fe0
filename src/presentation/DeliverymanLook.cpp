/*
 * Fills the rig's parts once from the sprites under folder, then sets its load sprite again every
 * late frame from whether the load object is active. Without a rig it changes nothing.
 */
#include "presentation/DeliverymanLook.h"

#include "platform/engine/CharacterRig.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/SceneObject.h"

namespace {
Sprite First(Resources& resources, const std::string& path) {
    const auto& all = resources.LoadAll(path);
    // A path with no sprites gives a default Sprite, so one missing part does not keep the others
    // from being set.
    return all.empty() ? Sprite{} : all.front();
}
}  // namespace

void DeliverymanLook::Created() {
    rig_ = object().Get<CharacterRig>();
    load_ = object().ChildAt({2, 0});
    if (!rig_) return;
    Resources& res = runtime().resources;
    rig_->body = res.LoadAll(folder + "/Body");
    rig_->head = First(res, folder + "/Head");
    rig_->ears = First(res, folder + "/Ears");
    rig_->beard = First(res, folder + "/Beard");
    rig_->helmet = First(res, folder + "/Helmet");
    CharacterRig::Expression& face = rig_->FirstExpression();
    face.eyes = First(res, folder + "/Eyes");
    face.mouth = First(res, folder + "/Mouth");
    crate_ = First(res, folder + "/Load");
    rig_->Rebuild();
}

void DeliverymanLook::LatePerFrame() {
    if (rig_) rig_->load = load_ && load_->ActiveSelf() ? crate_ : Sprite{};
}

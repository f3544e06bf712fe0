#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Sprite.h"

class CharacterRig;
class SceneObject;

// Dresses the deliveryman's character rig (on "Deliveryman") with his own body-part
// sprites, and puts the crate on his back while he carries a load: the controller shows
// and hides the load object ("Deliveryman" child 2 / child 0), the rig draws it.
class DeliverymanLook : public ComponentOf<DeliverymanLook> {
public:
    std::string folder = "Deliveryman";  // resource path of his sprites

    void Created() override;
    void LatePerFrame() override;

private:
    CharacterRig* rig_ = nullptr;
    SceneObject* load_ = nullptr;
    Sprite crate_;
};

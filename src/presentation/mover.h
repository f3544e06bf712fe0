#pragma once

#include "platform/engine/Math.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Widgets.h"

// Moves its object with the arrow keys or, while the Automove toggle is on, right and
// down on its own, as long as Player stays within the limits. Vertical moves unlock
// once the object touches the "UnderwaterY" trigger.
class mover : public ComponentOf<mover> {
public:
    float speed = 0.5f;
    float damp = 0.15f;
    Toggle* Automove = nullptr;
    float maxDistanceX = 160;
    float minDistanceX = 0;
    float minDistanceY = -20;
    float maxDistanceY = 1.6f;
    SceneObject* Player = nullptr;
    bool canMoveY = false;

    void Created() override;
    void FirstFrame() override;
    void LatePerFrame() override;
    void TriggerEntered(SceneObject& other) override;
    void AutomoverCheck();

private:
    void Keys();
    void Step(Vec3 direction);
    bool AutomoveOn() const { return Automove && Automove->isOn; }
    void AutomoveOff();
};

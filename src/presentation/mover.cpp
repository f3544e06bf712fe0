/*
 * Moves the object in fixed steps each late frame, first for held keys, then automatically if the
 * toggle is still on. The limits are tested on Player's position while Step moves this object, so
 * they hold only as far as Player moves along with it. A key that moves the object switches
 * Automove off, which gives manual control priority within the same frame.
 */
#include "presentation/mover.h"

#include "platform/engine/Runtime.h"

void mover::Created() {
    if (!Player)
        runtime().log.Warning("mover on " + object().Path() + ": no Player set; it does not move");
}

void mover::FirstFrame() {
    AutomoveOff();
}

void mover::LatePerFrame() {
    if (!Player) return;
    Keys();
    if (!AutomoveOn()) return;
    Vec3 player = Player->WorldPosition();
    if (player.x <= maxDistanceX) Step({1, 0, 0});
    if (player.y >= minDistanceY && canMoveY) Step({0, -1, 0});
}

void mover::Keys() {
    const Input& in = runtime().input;
    // Each key tests the limits where the previous key's step left Player.
    auto key = [&](bool held, auto allowed, Vec3 direction) {
        // A key stopped by its limit returns before AutomoveOff, so it leaves the toggle alone.
        if (!held || !allowed(Player->WorldPosition())) return;
        Step(direction);
        AutomoveOff();
    };
    key(in.left, [&](Vec3 p) { return p.x >= minDistanceX; }, {-1, 0, 0});
    key(in.right, [&](Vec3 p) { return p.x <= maxDistanceX; }, {1, 0, 0});
    key(in.down, [&](Vec3 p) { return p.y >= minDistanceY && canMoveY; }, {0, -1, 0});
    key(in.up, [&](Vec3 p) { return p.y <= maxDistanceY && canMoveY; }, {0, 1, 0});
}

void mover::Step(Vec3 direction) {
    // The defaults give 0.5 * 0.15 = 0.075 units per call.
    object().SetWorldPosition(object().WorldPosition() + direction * (speed * damp));
}

void mover::TriggerEntered(SceneObject& other) {
    if (other.Tag() == "UnderwaterY") canMoveY = true;
}

void mover::AutomoverCheck() {
    if (Automove) Automove->Set(!Automove->isOn);
}

void mover::AutomoveOff() {
    if (Automove) Automove->Set(false);
}

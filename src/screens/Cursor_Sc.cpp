/*
 * Swaps the object's first two children every 1.5 seconds of real time, and hands a tap on to the
 * parent's Tutorial_Sc.
 */
#include "screens/Cursor_Sc.h"

#include "platform/engine/Runtime.h"
#include "platform/engine/Scene.h"
#include "screens/Tutorial_Sc.h"

void Cursor_Sc::Created() {
    updateTime = runtime().clock.RealtimeSinceStartup();
}

void Cursor_Sc::PerFrame() {
    double now = runtime().clock.RealtimeSinceStartup();
    if (!(now - updateTime > 1.5f)) return;
    updateTime = now;
    SceneObject* first = object().Child(0);
    SceneObject* second = object().Child(1);
    if (!first || !second) return;
    // Both children are set from the first one's state, so exactly one shows after a swap even if
    // they began alike.
    bool firstShown = first->ActiveSelf();
    first->SetActive(!firstShown);
    second->SetActive(firstShown);
}

void Cursor_Sc::Tapped() {
    SceneObject* parent = object().Parent();
    if (Tutorial_Sc* tutorial = parent ? parent->Get<Tutorial_Sc>() : nullptr)
        tutorial->SetPhase(true);
}

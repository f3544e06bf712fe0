#pragma once

#include <vector>

#include "platform/engine/SceneObject.h"
#include "platform/engine/Widgets.h"
#include "simulation/FreeSlots.h"

class Settings_UI_Sc;

// Walker objects, made once and reused.
class ObjectPool : public ComponentOf<ObjectPool> {
public:
    static ObjectPool* sharedinstance;

    Settings_UI_Sc* settings = nullptr;  // GuiScreen::SettingsScreen: source of maxZombies
    std::vector<SceneObject*> pooledObjects;
    SceneObject* objectToPool = nullptr;  // the walker template
    int amountToPool = 0;
    SceneObject* parent = nullptr;  // "Piped Zombies"
    int typeCount = 1;              // whose turn it is while the army list is full

    void Created() override;
    void FirstFrame() override;
    void Destroyed() override;

    // The army limit: the settings' maxZombies, 50 without settings.
    int MaxZombies() const;
    // An inactive walker object, or null when the undead must be cashed in at once.
    SceneObject* GetPooledObject(int undeadCount, int type, int higestType);
    SceneObject* CreateObject();
    // The first object of pooledObjects that is not active, or null.
    SceneObject* FirstInactive();

    // The walkers tell their pool when their object is made active or inactive (Undead_Sc), so
    // the first inactive one is found without looking at every object. The pool's parent stays
    // active: an object switched off under an inactive parent is not seen until it is made
    // active and inactive again.
    void Taken(int slot) { free_.Remove(static_cast<size_t>(slot)); }
    void Returned(int slot) { free_.Add(static_cast<size_t>(slot)); }

private:
    FreeSlots free_;  // slots of pooledObjects whose object may be inactive
};

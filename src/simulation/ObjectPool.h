#pragma once

#include <vector>

#include "platform/SceneObject.h"
#include "platform/Widgets.h"

class Settings_UI_Sc;

// Walker objects, made once and reused.
class ObjectPool : public ComponentOf<ObjectPool> {
public:
    static ObjectPool* sharedinstance;

    Settings_UI_Sc* settings = nullptr;  // "GUI" child 5: source of maxZombies
    std::vector<SceneObject*> pooledObjects;
    SceneObject* objectToPool = nullptr;  // the walker template
    int amountToPool = 0;
    SceneObject* parent = nullptr;  // "Piped Zombies"
    int typeCount = 1;              // whose turn it is while the army list is full

    void Created() override;
    void FirstFrame() override;
    void Destroyed() override;

    // An inactive walker object, or null when the undead must be cashed in at once.
    SceneObject* GetPooledObject(int undeadCount, int type, int higestType);
    SceneObject* CreateObject();

private:
    SceneObject* FirstInactive() const;
};

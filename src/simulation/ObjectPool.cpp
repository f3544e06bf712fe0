#include "simulation/ObjectPool.h"

#include "platform/engine/Scene.h"
#include "screens/GuiScreens.h"
#include "screens/Settings_UI_Sc.h"
#include "simulation/Undead_Sc.h"

ObjectPool* ObjectPool::sharedinstance = nullptr;

void ObjectPool::Created() {
    sharedinstance = this;
    parent = scene().Find("Piped Zombies");
    if (SceneObject* screen = FindGuiScreen(scene(), GuiScreen::SettingsScreen))
        settings = screen->Get<Settings_UI_Sc>();
}

void ObjectPool::Destroyed() {
    if (sharedinstance == this) sharedinstance = nullptr;
}

void ObjectPool::FirstFrame() {
    // The list starts empty; objects already in it were taken by the saved game's army list
    // before this first frame and must stay known to the pool.
    for (int i = 0; i < amountToPool; ++i) CreateObject();
}

SceneObject* ObjectPool::CreateObject() {
    if (!objectToPool) return nullptr;
    SceneObject& o = scene().Instantiate(*objectToPool, parent);
    o.SetActive(false);
    int slot = static_cast<int>(pooledObjects.size());
    pooledObjects.push_back(&o);
    if (auto* u = o.Get<Undead_Sc>()) u->JoinPool(*this, slot);
    free_.Add(static_cast<size_t>(slot));
    return &o;
}

SceneObject* ObjectPool::FirstInactive() {
    // A slot is marked free when its walker was made inactive; it is checked here, since an
    // object can be made active behind the pool's back (a test, the saved game).
    for (size_t slot = free_.Lowest(); slot != FreeSlots::kNone; slot = free_.Lowest()) {
        if (slot < pooledObjects.size() && !pooledObjects[slot]->ActiveSelf())
            return pooledObjects[slot];
        free_.Remove(slot);
    }
    return nullptr;
}

int ObjectPool::MaxZombies() const {
    return settings ? settings->maxZombies : 50;
}

SceneObject* ObjectPool::GetPooledObject(int undeadCount, int type, int higestType) {
    int max = MaxZombies();
    if (undeadCount < max) {
        if (SceneObject* o = FirstInactive()) return o;
    } else if (typeCount == type) {
        typeCount = type + 1 > higestType ? 1 : type + 1;
        if (SceneObject* o = FirstInactive()) return o;
    }
    size_t made = parent ? parent->ChildCount() : pooledObjects.size();
    if (static_cast<long>(made) >= max) return nullptr;
    return CreateObject();
}

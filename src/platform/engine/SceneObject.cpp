/*
 * Keeps the tree of scene objects consistent and passes changes on to the scene and the
 * components. A change of activity runs down from the object it was made on, stops where nothing
 * changes, and reaches the components' hooks once the object has joined an awoken scene.
 * Transforms are stored relative to the parent, so world values are worked out on demand by
 * walking up parent_.
 */
#include "platform/engine/SceneObject.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "platform/engine/Runtime.h"
#include "platform/engine/Scene.h"

Scene& Component::scene() const {
    return owner_->scene();
}

// A component on no object runs in no frames: there is nothing to put to sleep or wake.
void Component::SleepUntil(double time) {
    if (auto* r = owner_ ? scene().RunningEntry(*this) : nullptr) r->until = time;
}

void Component::Wake() {
    // Minus infinity is earlier than any clock reading, so it replaces whatever time SleepUntil
    // had set.
    if (auto* r = owner_ ? scene().RunningEntry(*this) : nullptr)
        r->until = -std::numeric_limits<double>::infinity();
}

bool Component::Sleeping() const {
    const auto* r = owner_ ? std::as_const(scene()).RunningEntry(*this) : nullptr;
    return r && r->Asleep(runtime().clock.RealtimeSinceStartup());
}

SceneObject* SceneObject::ChildAt(std::initializer_list<size_t> path) const {
    const SceneObject* at = this;
    for (size_t index : path) {
        at = at->Child(index);
        if (!at) return nullptr;
    }
    return const_cast<SceneObject*>(at);
}

SceneObject* SceneObject::FindChild(std::string_view childName) const {
    for (SceneObject* c : children_)
        if (c->name == childName) return c;
    return nullptr;
}

void SceneObject::SetTag(std::string tag) {
    if (tag == tag_) return;
    // The old tag is kept aside because the object already carries the new one when the scene is
    // told.
    std::string before = std::move(tag_);
    tag_ = std::move(tag);
    scene_->Retagged(*this, before);
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void SceneObject::RefreshActive(bool parentActive) {
    bool now = parentActive && activeSelf_ && alive_;
    if (now == activeInHierarchy_) return;  // nor has any child's, which follows from this one's
    activeInHierarchy_ = now;
    if (hookedComponents_ > 0) scene_->ActivityChanged(*this);
    if (scene_->Awoken() && joined_) {
        // Goes by index, since a hook that adds a component can reallocate components_ and would
        // break an iterator.
        for (size_t i = 0; i < components_.size(); ++i) {
            if (now)
                components_[i]->Activated();
            else
                components_[i]->Deactivated();
        }
    }
    for (SceneObject* c : children_) c->RefreshActive(activeInHierarchy_);
}

void SceneObject::SetParent(SceneObject* parent) {
    parent_ = parent;
    if (parent) {
        parent->children_.push_back(this);
        ++parent->childrenChanges_;
    }
}

// Takes ownership; the returned reference survives growth of components_, which holds pointers.
// The owner and runtime are set before any hook can use them. On an object that has not joined,
// the component is only stored.
Component& SceneObject::AddComponent(std::unique_ptr<Component> component) {
    component->owner_ = this;
    component->runtime_ = &scene_->runtime();
    Component& ref = *component;
    components_.push_back(std::move(component));
    if (parent_) ++parent_->childrenChanges_;
    if (joined_) {
        scene_->Register(ref);
        ref.Created();
        if (activeInHierarchy_) ref.Activated();
    }
    return ref;
}

// Each step up applies the parent's scale, then its rotation, then its offset: local x 2 under an
// unturned root at x 10 with scale 3 gives 2 * 3 + 10 = 16.
Vec3 SceneObject::WorldPosition() const {
    Vec3 p = localPosition;
    for (const SceneObject* at = parent_; at; at = at->parent_) {
        Vec3 scaled{p.x * at->localScale.x, p.y * at->localScale.y, p.z * at->localScale.z};
        p = at->localRotation.Apply(scaled) + at->localPosition;
    }
    return p;
}

void SceneObject::SetWorldPosition(Vec3 world) {
    if (!parent_) {
        localPosition = world;
        return;
    }
    // Undo the parents' transforms from the root down; rotations here are mirrors and
    // plane turns, so the inverse is the negated angles applied in reverse order.
    Vec3 p = parent_->WorldPosition();
    Vec3 d = world - p;
    Rotation r = parent_->WorldRotation();
    Vec3 s = parent_->WorldScale();
    Rotation inv{-r.x, -r.y, -r.z};
    // Apply inverse in y, x, z order.
    Rotation onlyY{0, inv.y, 0}, onlyX{inv.x, 0, 0}, onlyZ{0, 0, inv.z};
    d = onlyZ.Apply(onlyX.Apply(onlyY.Apply(d)));
    // A zero scale cannot be divided out, so that axis becomes 0. For a parent at 10 with scale 3,
    // world x 16 gives (16 - 10) / 3 = 2.
    localPosition = {s.x != 0 ? d.x / s.x : 0, s.y != 0 ? d.y / s.y : 0, s.z != 0 ? d.z / s.z : 0};
}

Vec3 SceneObject::WorldScale() const {
    Vec3 s = localScale;
    for (const SceneObject* at = parent_; at; at = at->parent_)
        s = {s.x * at->localScale.x, s.y * at->localScale.y, s.z * at->localScale.z};
    return s;
}

Rotation SceneObject::WorldRotation() const {
    Rotation r = localRotation;
    for (const SceneObject* at = parent_; at; at = at->parent_)
        r = {r.x + at->localRotation.x, r.y + at->localRotation.y, r.z + at->localRotation.z};
    return r;
}

std::string SceneObject::Path() const {
    return parent_ ? parent_->Path() + "/" + name : name;
}

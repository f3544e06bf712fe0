#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

class Scene;

// An object of a scene: a node of the tree with a transform and components.
// Names need not be unique; look-ups return the first match in scene order.
class SceneObject {
public:
    SceneObject(Scene& scene, std::string name) : name(std::move(name)), scene_(&scene) {}
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    // Local transform, relative to the parent.
    Vec3 localPosition;
    Rotation localRotation;
    Vec3 localScale{1, 1, 1};

    std::string name;
    // The tag goes through SetTag so the scene can keep its objects by tag.
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag);

    Scene& scene() const { return *scene_; }
    SceneObject* Parent() const { return parent_; }
    const std::vector<SceneObject*>& Children() const { return children_; }
    size_t ChildCount() const { return children_.size(); }
    // Child by index, or null when out of range.
    SceneObject* Child(size_t index) const {
        return index < children_.size() ? children_[index] : nullptr;
    }
    // Follows child indices, e.g. ChildAt({0, 2}) is child 2 of child 0; null if any is missing.
    SceneObject* ChildAt(std::initializer_list<size_t> path) const;
    SceneObject* FindChild(std::string_view childName) const;
    // Counts the changes among the children: one made or removed, or a component added to
    // one. A caller that keeps what it found there looks again only when the count moves.
    std::uint64_t ChildrenChanges() const { return childrenChanges_; }

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    Vec3 WorldPosition() const;
    void SetWorldPosition(Vec3 world);
    Vec3 WorldScale() const;
    Rotation WorldRotation() const;

    // The first component of type T, or null.
    template <class T>
    T* Get() const {
        for (const auto& c : components_)
            if (c->Is<T>()) return static_cast<T*>(c.get());
        return nullptr;
    }
    template <class T, class... Args>
    T& Add(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        AddComponent(std::move(owned));
        return ref;
    }
    Component& AddComponent(std::unique_ptr<Component> component);
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    // Path of names from the root, for logs and tests ("GUI/Shop").
    std::string Path() const;

private:
    friend class Scene;
    void SetParent(SceneObject* parent);
    void RefreshActive(bool parentActive);

    Scene* scene_;
    std::string tag_;
    SceneObject* parent_ = nullptr;
    std::vector<SceneObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;  // set when the object joins the scene
    bool alive_ = true;
    bool joined_ = false;       // hooks fire only once the object is part of a live scene
    int hookedComponents_ = 0;  // joined components with a first-frame, per-frame or late hook
    std::uint64_t order_ = 0;   // place in scene order: objects are made in that order
    std::uint64_t childrenChanges_ = 0;
};

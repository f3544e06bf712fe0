#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

class SceneObject;
class Scene;
struct Runtime;

// Names a component class without run-time type information: one per class, linked to the one
// of the component class it derives from (none for a direct child of Component).
struct ComponentTypeId {
    const ComponentTypeId* base;
};

// What the engine gives a component, and the hooks it calls. Hooks are listed in the
// order they first fire for an object of a loaded scene.
class Component {
public:
    virtual ~Component() = default;

    SceneObject& object() const { return *owner_; }
    Scene& scene() const;
    // Kept with the component: many ask for it every frame.
    Runtime& runtime() const { return *runtime_; }

    // Once, when the object is loaded (all objects of the scene exist, fields set by the
    // scene are in place) or instantiated. Fires for inactive objects too.
    virtual void Created() {}
    // Each time the object becomes active in the hierarchy (also after Created when it
    // starts active).
    virtual void Activated() {}
    virtual void Deactivated() {}
    // Once per loaded scene, on every component of every object (inactive ones too), after
    // all Created and Activated hooks of the scene's objects and before any first frame.
    // The save manager restores the saved game here. Objects instantiated later, or while
    // this step runs, do not get it.
    virtual void SceneCreated() {}
    // Once, in the first frame the object is active, just before the first PerFrame.
    // The saved game has been restored by then.
    virtual void FirstFrame() {}
    // Every frame while active, in the order the components joined the scene.
    virtual void PerFrame() {}
    // Every frame while active, after every PerFrame of the frame.
    virtual void LatePerFrame() {}
    // A tap (press and release) on the object, while it is active.
    virtual void Tapped() {}
    // The app gained (true) or lost (false) focus. Active objects only.
    virtual void FocusChanged(bool /*focused*/) {}
    // The app was sent to the background (true) or came back (false). Active objects only.
    virtual void Paused(bool /*paused*/) {}
    virtual void TriggerEntered(SceneObject& /*other*/) {}
    // Once, when the object is destroyed (at the end of the frame that asked for it).
    virtual void Destroyed() {}

    virtual std::unique_ptr<Component> Clone() const = 0;
    // Lets the scene skip components that have no per-frame work (walkers come by the
    // ten thousand).
    virtual bool HasFirstFrame() const = 0;
    virtual bool HasPerFrame() const = 0;
    virtual bool HasLatePerFrame() const = 0;

    bool enabled = true;

    // Ends a sleep (SleepUntil): the hook runs on its next turn, in this frame if that is still
    // to come. Whoever changes what a sleeping component waits for calls it; waking a
    // component that has nothing to do costs one call of its hook.
    void Wake();
    // True while the scene skips this component's PerFrame.
    bool Sleeping() const;

    // True when the component is a T or derives from it (T a ComponentOf class): a few pointer
    // comparisons, for the look-ups the scene and the draw list make every frame.
    template <class T>
    bool Is() const {
        static_assert(std::is_same_v<typename T::OwnType, T>,
                      "T must derive from ComponentOf<T> (or ComponentOf<T, Base>)");
        for (const ComponentTypeId* t = typeId_; t; t = t->base)
            if (t == &T::kTypeId) return true;
        return false;
    }
    // The component as a T, or null.
    template <class T>
    T* As() {
        return Is<T>() ? static_cast<T*>(this) : nullptr;
    }

protected:
    const ComponentTypeId* typeId_ = nullptr;  // set by ComponentOf, the most derived last

    // For a component whose PerFrame has nothing to do until a known time; call it from
    // PerFrame. The scene skips the hook while the clock's RealtimeSinceStartup is before
    // `time`, or until Wake. A component switched off and on, or copied, starts awake.
    void SleepUntil(double time);

private:
    friend class Scene;
    friend class SceneObject;
    SceneObject* owner_ = nullptr;
    Runtime* runtime_ = nullptr;   // the owner's scene's, set with owner_
    std::uint64_t joinOrder_ = 0;  // when it joined its scene: the order hooks run in
    bool started_ = false;
    bool waitsToStart_ = false;  // not started, its object inactive: not in the startable list
    bool runsPerFrame_ = false;  // HasPerFrame and HasLatePerFrame, asked once on joining
    bool runsLate_ = false;
};

namespace componenttype {
template <class Base>
constexpr const ComponentTypeId* IdOf() {
    if constexpr (std::is_same_v<Base, Component>)
        return nullptr;
    else
        return &Base::kTypeId;
}
}  // namespace componenttype

// Base of every concrete component: gives it cloning, its type id, and tells the scene which
// per-frame hooks it overrides. A component class that extends another one names it as Base:
// `class MouseCamera : public ComponentOf<MouseCamera, MainCamera_SK>`.
template <class T, class Base = Component>
class ComponentOf : public Base {
public:
    using OwnType = T;
    static constexpr ComponentTypeId kTypeId{componenttype::IdOf<Base>()};

    ComponentOf() { this->typeId_ = &kTypeId; }

    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<T>(static_cast<const T&>(*this));
    }
    bool HasFirstFrame() const override {
        return !std::is_same_v<decltype(&T::FirstFrame), decltype(&Component::FirstFrame)>;
    }
    bool HasPerFrame() const override {
        return !std::is_same_v<decltype(&T::PerFrame), decltype(&Component::PerFrame)>;
    }
    bool HasLatePerFrame() const override {
        return !std::is_same_v<decltype(&T::LatePerFrame), decltype(&Component::LatePerFrame)>;
    }
};

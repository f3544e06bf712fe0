#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/SceneObject.h"

struct Runtime;

// A tree of objects and the frame loop that drives their components.
// Frame order: taps, first-frame hooks, per-frame hooks, late hooks, then removal of
// destroyed objects. Per-frame and late hooks run in the order the components joined the
// scene (scene order for the objects loaded or made together; a component added later comes
// after the others); those that join during a phase wait for the next one.
class Scene {
public:
    Scene(Runtime& runtime, std::string name) : name_(std::move(name)), runtime_(&runtime) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return name_; }
    Runtime& runtime() const { return *runtime_; }

    // Adds an object while the scene is being built (no hooks fire until Awake) or,
    // after Awake, a new live object whose Created and Activated fire at once.
    SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
    // Fires Created on every object in scene order, then Activated on the active ones, then
    // SceneCreated on every object.
    void Awake();
    bool Awoken() const { return awoken_; }

    // A deep copy of templ (components cloned, children copied) under parent.
    SceneObject& Instantiate(const SceneObject& templ, SceneObject* parent);
    // Removal happens at the end of the frame; the object is inactive from now on.
    void Destroy(SceneObject& object);

    // First active object with this name, in scene order.
    SceneObject* Find(const std::string& name) const;
    // An object by path of names from a root, active or not: "GUI/Shop". A segment "#N"
    // is child N by index: "GUI/#5".
    SceneObject* FindPath(const std::string& path) const;
    // Every active object with the tag, in scene order.
    std::vector<SceneObject*> FindAllWithTag(const std::string& tag) const;
    const std::vector<SceneObject*>& Roots() const { return roots_; }
    // Every object, active or not, in scene order.
    std::vector<SceneObject*> AllObjects() const {
        std::vector<SceneObject*> all;
        all.reserve(objects_.size());
        for (const auto& o : objects_) all.push_back(o.get());
        return all;
    }
    size_t ObjectCount() const { return objects_.size(); }
    // Every object with a Collider, active or not, in scene order; kept as components join
    // and leave, so physics and rays need not look at every object.
    const std::vector<SceneObject*>& ColliderObjects() const { return colliderObjects_; }
    // Counts the changes of that list: a caller that keeps what it found there looks again
    // only when the count moves.
    std::uint64_t ColliderChanges() const { return colliderChanges_; }

    // Queues a tap for the next frame.
    void Tap(SceneObject& object) { taps_.push_back(&object); }
    // The object the pointer holds down now (drawn pressed), or null. Backends set it on a
    // press and clear it on the release; a destroyed object lets go.
    void Hold(SceneObject* object) { held_ = object; }
    const SceneObject* Held() const { return held_; }
    void SendFocus(bool focused);
    void SendPause(bool paused);

    void Frame();
    long FrameCount() const { return frameCount_; }

private:
    friend class SceneObject;
    void Join(SceneObject& object);
    void Register(Component& c);
    void Unregister(Component& c);
    // Keeps the running and startable lists in step with the object's activity.
    void ActivityChanged(SceneObject& object);
    void Retagged(SceneObject& object, const std::string& before);
    void Untag(SceneObject& object, const std::string& tag);
    // A component with a per-frame hook and the time its sleep ends: kept in the list the walk
    // reads, so that a sleeping component is passed over without being looked at.
    struct Running {
        explicit Running(Component* c);
        bool Asleep(double now) const { return now < until; }
        Component* component;
        std::uint64_t order;  // the component's joinOrder_
        double until;         // -infinity: awake
    };
    friend class Component;
    // The entry of a component whose PerFrame runs, or null.
    Running* RunningEntry(const Component& c);
    const Running* RunningEntry(const Component& c) const;
    static std::uint64_t OrderOf(const Component* c);
    static std::uint64_t OrderOf(const Running& r) { return r.order; }
    // The comparisons of a search by joining order.
    template <class Entry>
    static bool Before(const Entry& e, std::uint64_t order) {
        return OrderOf(e) < order;
    }
    template <class Entry>
    static bool After(std::uint64_t order, const Entry& e) {
        return order < OrderOf(e);
    }
    static Component* ComponentIn(Component* c) { return c; }
    static Component* ComponentIn(const Running& r) { return r.component; }
    template <class Entry, class Hook>
    void RunPhase(std::vector<Entry>& running, Hook hook);
    template <class Entry>
    static bool InsertInJoiningOrder(std::vector<Entry>& running, Component* c);
    template <class Entry>
    static bool EraseInJoiningOrder(std::vector<Entry>& running, Component* c);
    template <class F>
    void ForEachActive(F&& f);

    std::string name_;
    Runtime* runtime_;
    bool awoken_ = false;
    long frameCount_ = 0;
    std::vector<std::unique_ptr<SceneObject>> objects_;  // scene order
    std::vector<SceneObject*> roots_;
    // Components not started yet whose object has been active since they were last looked
    // at, in joining order; the others wait (waitsToStart_) until their object is switched on.
    std::vector<Component*> startable_;
    // The components with a per-frame (late) hook whose object is active, in joining order;
    // enabled and started are checked as each one's turn comes.
    std::vector<Running> perFrame_;
    std::vector<Component*> latePerFrame_;
    size_t runningAt_ = 0;              // the place in perFrame_ of the hook running now
    std::uint64_t joined_ = 0;          // components joined so far: the next one's order
    std::uint64_t runningChanges_ = 0;  // bumped whenever a running list changes
    std::vector<SceneObject*> taps_;
    std::vector<SceneObject*> doomed_;
    SceneObject* held_ = nullptr;
    std::vector<SceneObject*> colliderObjects_;  // scene order
    std::uint64_t colliderChanges_ = 0;
    // The objects with each tag, active or not, in scene order.
    std::unordered_map<std::string, std::vector<SceneObject*>> tagged_;
    std::uint64_t made_ = 0;  // objects made so far: the next one's order
};

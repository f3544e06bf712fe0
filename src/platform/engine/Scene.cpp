/*
 * Keeps a tree of objects and drives the hooks of their components. Objects are appended to
 * objects_ and components take a rising joining order in Register, so the lists built from them
 * stay sorted and can be searched by bisection. Register enters a component in the startable and
 * running lists, ActivityChanged moves it as its object is switched on or off, and Frame walks the
 * lists through RunPhase. A hook may change a list during the walk, which runningChanges_ reveals.
 * Destroy marks and queues; Frame later unlinks the doomed objects and frees them.
 */
#include "platform/engine/Scene.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <string_view>
#include <type_traits>
#include <utility>

#include "platform/engine/Runtime.h"
#include "platform/engine/Widgets.h"

Scene::~Scene() {
    // Unloading a scene destroys its objects: every component hears Destroyed (so it can
    // leave the services it joined) while all the others still exist, then all go.
    for (auto& o : objects_)
        if (o->alive_)
            for (auto& c : o->components_) c->Destroyed();
    // Components go while the objects still stand, so a component's destructor can still reach its
    // own object or another one.
    for (auto& o : objects_) o->components_.clear();
}

SceneObject& Scene::CreateObject(std::string name, SceneObject* parent) {
    objects_.push_back(std::make_unique<SceneObject>(*this, std::move(name)));
    SceneObject& o = *objects_.back();
    // The number only grows and objects are appended, so objects_ stays sorted by order_. The
    // removal in Frame and the collider and tag lists rely on that.
    o.order_ = made_++;
    o.SetParent(parent);
    if (!parent) roots_.push_back(&o);
    // A new object is switched on itself, so its parent alone decides: under an inactive parent it
    // starts inactive.
    o.activeInHierarchy_ = parent ? parent->activeInHierarchy_ : true;
    if (awoken_) Join(o);
    return o;
}

// The running and startable lists stay sorted by joining order.
std::uint64_t Scene::OrderOf(const Component* c) {
    return c->joinOrder_;
}

// Returns false when c is already listed, so callers count real changes only. With orders 2, 5, 9,
// adding 7 stops at 9 and gives 2, 5, 7, 9; adding 5 finds it there and changes nothing.
template <class Entry>
bool Scene::InsertInJoiningOrder(std::vector<Entry>& running, Component* c) {
    auto at = std::lower_bound(running.begin(), running.end(), c->joinOrder_, Before<Entry>);
    if (at != running.end() && OrderOf(*at) == c->joinOrder_) return false;
    running.insert(at, Entry(c));
    return true;
}

// The mirror of InsertInJoiningOrder: false when c is not listed. With orders 2, 5, 9, erasing 7
// stops at 9, sees another order and leaves the list alone.
template <class Entry>
bool Scene::EraseInJoiningOrder(std::vector<Entry>& running, Component* c) {
    auto at = std::lower_bound(running.begin(), running.end(), c->joinOrder_, Before<Entry>);
    if (at == running.end() || OrderOf(*at) != c->joinOrder_) return false;
    running.erase(at);
    return true;
}

Scene::Running::Running(Component* c)
    : component(c), order(c->joinOrder_), until(-std::numeric_limits<double>::infinity()) {}

// Null when c is not in perFrame_, as when its object is inactive. The pointer leads into the
// vector, so it holds only until that list next changes.
const Scene::Running* Scene::RunningEntry(const Component& c) const {
    // Asked from the component's own hook, as a rule: its place is known.
    if (runningAt_ < perFrame_.size() && perFrame_[runningAt_].component == &c)
        return &perFrame_[runningAt_];
    // runningAt_ may be out of date outside a walk or after a change of the list, hence the
    // pointer comparison above and this search as the fallback.
    auto at = std::lower_bound(perFrame_.begin(), perFrame_.end(), c.joinOrder_, Before<Running>);
    return at != perFrame_.end() && at->component == &c ? &*at : nullptr;
}

Scene::Running* Scene::RunningEntry(const Component& c) {
    // This object is not const here, so neither is the entry: the cast only undoes the const added
    // to share the search.
    return const_cast<Running*>(std::as_const(*this).RunningEntry(c));
}

void Scene::Register(Component& c) {
    c.joinOrder_ = joined_++;
    // The newest joiner goes last in every list.
    bool active = c.object().activeInHierarchy_;
    // A component is in one of three states: started, listed in startable_, or waiting for its
    // object to be switched on. One without a first-frame hook counts as started at once, since
    // RunPhase skips those that are not.
    bool starts = c.HasFirstFrame();
    if (!starts)
        c.started_ = true;
    else if (active)
        startable_.push_back(&c);
    else
        c.waitsToStart_ = true;
    c.runsPerFrame_ = c.HasPerFrame();
    c.runsLate_ = c.HasLatePerFrame();
    // Counts the component once, however many of the three hooks it has.
    if (starts || c.runsPerFrame_ || c.runsLate_) ++c.object().hookedComponents_;
    if (active) {
        if (c.runsPerFrame_) perFrame_.emplace_back(&c);
        if (c.runsLate_) latePerFrame_.push_back(&c);
        if (c.runsPerFrame_ || c.runsLate_) ++runningChanges_;
    }
    if (c.Is<Collider>()) {
        SceneObject* o = &c.object();
        // An object may gain its collider long after younger objects did, so its place is
        // searched: order 3 goes between 1 and 8. A second collider on the same object finds it
        // listed and adds nothing.
        auto at = std::lower_bound(
            colliderObjects_.begin(), colliderObjects_.end(), o,
            [](const SceneObject* a, const SceneObject* b) { return a->order_ < b->order_; });
        if (at == colliderObjects_.end() || *at != o) {
            colliderObjects_.insert(at, o);
            ++colliderChanges_;
        }
    }
}

void Scene::Unregister(Component& c) {
    // Neither started nor waiting means it is still in startable_, where a pointer to a freed
    // component must not stay behind.
    if (!c.started_ && !c.waitsToStart_) EraseInJoiningOrder(startable_, &c);
    // Destroy has switched the object off, so the component has often left these lists already;
    // the count moves only if something was really erased.
    if (c.runsPerFrame_ && EraseInJoiningOrder(perFrame_, &c)) ++runningChanges_;
    if (c.runsLate_ && EraseInJoiningOrder(latePerFrame_, &c)) ++runningChanges_;
    // Only a destroyed object's components leave the scene, all of them at once.
    if (c.Is<Collider>()) {
        colliderObjects_.erase(
            std::remove(colliderObjects_.begin(), colliderObjects_.end(), &c.object()),
            colliderObjects_.end());
        ++colliderChanges_;
    }
}

// The caller must have updated activeInHierarchy_ first. Switching off leaves startable_
// untouched: Frame sets such a component to waiting when it next looks through that list.
void Scene::ActivityChanged(SceneObject& o) {
    bool active = o.activeInHierarchy_;
    for (auto& owned : o.components_) {
        Component* c = owned.get();
        if (active && c->waitsToStart_) {
            c->waitsToStart_ = false;
            // An older component can return after younger ones have joined, so it goes back to its
            // sorted place, not to the end.
            InsertInJoiningOrder(startable_, c);
        }
        bool changed = false;
        if (c->runsPerFrame_)
            changed |=
                active ? InsertInJoiningOrder(perFrame_, c) : EraseInJoiningOrder(perFrame_, c);
        if (c->runsLate_)
            changed |= active ? InsertInJoiningOrder(latePerFrame_, c)
                              : EraseInJoiningOrder(latePerFrame_, c);
        if (changed) ++runningChanges_;
    }
}

void Scene::Join(SceneObject& o) {
    o.joined_ = true;
    // Registered before any hook runs, so a Created hook finds its sibling components already in
    // the lists.
    for (auto& c : o.components_) Register(*c);
    // Indexes, not iterators: a hook that adds a component to this object may make the vector
    // reallocate.
    for (size_t i = 0; i < o.components_.size(); ++i) o.components_[i]->Created();
    // Checked after the Created hooks, so an object that is inactive by then gets no Activated.
    if (o.activeInHierarchy_)
        for (size_t i = 0; i < o.components_.size(); ++i) o.components_[i]->Activated();
}

void Scene::Awake() {
    if (awoken_) return;
    for (auto& o : objects_) {
        // CreateObject takes a parent that already exists, so a parent given there stands earlier
        // in objects_ and its flag is settled first. An inactive root gives false, and its child
        // then gives false too, even if its own activeSelf_ is true.
        o->activeInHierarchy_ = o->activeSelf_ && (!o->parent_ || o->parent_->activeInHierarchy_);
        o->joined_ = true;
        for (auto& c : o->components_) Register(*c);
    }
    // Set before the hooks run: CreateObject and Instantiate look at it to decide whether a new
    // object joins at once.
    awoken_ = true;
    // Created may instantiate more objects; those join on their own.
    size_t count = objects_.size();
    // Destroy only queues, so nothing leaves objects_ during these passes and the indexes keep
    // their meaning. Separate passes let the last Created run before the first Activated.
    for (size_t i = 0; i < count; ++i)
        for (size_t k = 0; k < objects_[i]->components_.size(); ++k)
            objects_[i]->components_[k]->Created();
    for (size_t i = 0; i < count; ++i)
        if (objects_[i]->activeInHierarchy_)
            for (size_t k = 0; k < objects_[i]->components_.size(); ++k)
                objects_[i]->components_[k]->Activated();
    // Inactive objects hear this too, but those made by the hooks above lie beyond count and do
    // not.
    for (size_t i = 0; i < count; ++i)
        for (size_t k = 0; k < objects_[i]->components_.size(); ++k)
            objects_[i]->components_[k]->SceneCreated();
}

SceneObject& Scene::Instantiate(const SceneObject& templ, SceneObject* parent) {
    // Build the copy detached, then join it so every hook sees the whole copy.
    bool wasAwoken = awoken_;
    // With the flag down, CreateObject does not join the copies one by one while they still lack
    // components and children.
    awoken_ = false;
    std::vector<SceneObject*> made;
    auto copy = [&](auto& self, const SceneObject& from, SceneObject* to) -> SceneObject& {
        SceneObject& o = CreateObject(from.name, to);
        o.SetTag(from.Tag());
        o.localPosition = from.localPosition;
        o.localRotation = from.localRotation;
        o.localScale = from.localScale;
        o.activeSelf_ = from.activeSelf_;
        // CreateObject looked only at the parent, so the flag is worked out again with the copied
        // activeSelf_: a switched-off template under an active parent goes from true to false.
        // Parents are copied before children, so the parent's flag is final here.
        o.activeInHierarchy_ = o.activeSelf_ && (!to || to->activeInHierarchy_);
        for (const auto& c : from.components_) {
            auto clone = c->Clone();
            // The clone must belong to the new object and this scene's runtime, and must not pass
            // for started, or it would miss its own FirstFrame.
            clone->owner_ = &o;
            clone->runtime_ = runtime_;
            clone->started_ = false;
            o.components_.push_back(std::move(clone));
            if (to) ++to->childrenChanges_;
        }
        made.push_back(&o);
        for (const SceneObject* child : from.children_) self(self, *child, &o);
        return o;
    };
    SceneObject& root = copy(copy, templ, parent);
    // Restored before any hook runs, so objects the hooks create join normally. In a scene not yet
    // awake the copy simply waits for Awake to register it.
    awoken_ = wasAwoken;
    if (awoken_) {
        for (SceneObject* o : made) {
            o->joined_ = true;
            for (auto& c : o->components_) Register(*c);
        }
        for (SceneObject* o : made)
            for (size_t k = 0; k < o->components_.size(); ++k) o->components_[k]->Created();
        for (SceneObject* o : made)
            if (o->activeInHierarchy_)
                for (size_t k = 0; k < o->components_.size(); ++k) o->components_[k]->Activated();
    }
    return root;
}

void Scene::Destroy(SceneObject& object) {
    if (!object.alive_) return;
    // Switched off while still marked alive. The memory stays until the end of Frame, so pointers
    // to the object remain usable for the rest of this frame.
    object.SetActive(false);
    auto mark = [&](auto& self, SceneObject& o) -> void {
        o.alive_ = false;
        doomed_.push_back(&o);
        for (SceneObject* c : o.children_) self(self, *c);
    };
    mark(mark, object);
}

SceneObject* Scene::Find(const std::string& name) const {
    for (const auto& o : objects_)
        if (o->activeInHierarchy_ && o->name == name) return o.get();
    return nullptr;
}

// "GUI/Shop/" gives "GUI" and then "Shop", after which from equals the length, 9, and the loop
// ends. An empty path gives null.
SceneObject* Scene::FindPath(const std::string& path) const {
    SceneObject* at = nullptr;
    bool first = true;
    // Segments between slashes, as getline splits them: a trailing slash adds none.
    for (size_t from = 0; from < path.size();) {
        size_t slash = path.find('/', from);
        size_t stop = slash == std::string::npos ? path.size() : slash;
        std::string_view segment(path.data() + from, stop - from);
        from = stop + 1;
        if (first) {
            first = false;
            // The first segment is compared with root names only, so "#0" there means a root of
            // that name, not an index.
            for (SceneObject* r : roots_)
                if (r->name == segment && r->alive_) {
                    at = r;
                    break;
                }
        } else if (!segment.empty() && segment[0] == '#') {
            size_t index = 0;
            // The number must fill the whole segment: "#5" is child 5, while "#5x" stops at the x
            // and "#" has no digits, so both give null.
            auto [end, err] =
                std::from_chars(segment.data() + 1, segment.data() + segment.size(), index);
            at = (err == std::errc() && end == segment.data() + segment.size()) ? at->Child(index)
                                                                                : nullptr;
        } else {
            at = at->FindChild(segment);
        }
        // Leaves at the first segment that matches nothing, since the next one would be looked up
        // through a null pointer.
        if (!at) return nullptr;
    }
    return at;
}

std::vector<SceneObject*> Scene::FindAllWithTag(const std::string& tag) const {
    std::vector<SceneObject*> found;
    if (tag.empty()) {
        // Retagged keeps no list for the empty tag, so untagged objects are found by a full scan.
        for (const auto& o : objects_)
            if (o->activeInHierarchy_ && o->tag_.empty()) found.push_back(o.get());
        return found;
    }
    auto it = tagged_.find(tag);
    if (it == tagged_.end()) return found;
    found.reserve(it->second.size());  // one allocation, not one per doubling
    for (SceneObject* o : it->second)
        if (o->activeInHierarchy_) found.push_back(o);
    return found;
}

// Called with the new tag already in tag_ and the old one in before. The object is inserted by
// order_, so a late retag still leaves the list in scene order.
void Scene::Retagged(SceneObject& o, const std::string& before) {
    if (!before.empty()) Untag(o, before);
    if (o.tag_.empty()) return;
    auto& list = tagged_[o.tag_];
    auto at = std::lower_bound(
        list.begin(), list.end(), &o,
        [](const SceneObject* a, const SceneObject* b) { return a->order_ < b->order_; });
    list.insert(at, &o);
}

void Scene::Untag(SceneObject& o, const std::string& tag) {
    auto it = tagged_.find(tag);
    if (it == tagged_.end()) return;
    std::erase(it->second, &o);
    // A tag nobody carries loses its entry, so the map does not grow with every tag once used.
    if (it->second.empty()) tagged_.erase(it);
}

template <class F>
void Scene::ForEachActive(F&& f) {
    // Hooks may add objects; a snapshot keeps the walk well defined.
    std::vector<Component*> all;
    for (auto& o : objects_)
        if (o->activeInHierarchy_)
            for (auto& c : o->components_)
                if (c->enabled) all.push_back(c.get());
    // An earlier hook may have switched this object off, so activity is checked again. The
    // pointers still hold because destroyed objects are freed only in Frame.
    for (Component* c : all)
        if (c->object().activeInHierarchy_) f(*c);
}

void Scene::SendFocus(bool focused) {
    ForEachActive([&](Component& c) { c.FocusChanged(focused); });
}

void Scene::SendPause(bool paused) {
    ForEachActive([&](Component& c) { c.Paused(paused); });
}

template <class Entry, class Hook>
void Scene::RunPhase(std::vector<Entry>& running, Hook hook) {
    // Components that join from now on wait for the next phase. A hook may switch objects on
    // and off, which changes the list: the walk then goes on after the last one it ran.
    // Every change of the list is counted, so while the count stands its storage does too,
    // and nobody has joined: only after a change is the end looked for again. The clock
    // stands still while a frame runs.
    const std::uint64_t limit = joined_;
    const double now = runtime_->clock.RealtimeSinceStartup();
    std::uint64_t changes = runningChanges_;
    const Entry* list = running.data();
    size_t size = running.size();  // all joined before the phase
    for (size_t i = 0; i < size;) {
        const Entry& entry = list[i];
        if constexpr (std::is_same_v<Entry, Running>) {
            if (entry.Asleep(now)) {
                ++i;
                continue;
            }
            runningAt_ = i;
        }
        // Copied before the hook runs, because a change of the list can move or erase what entry
        // refers to.
        std::uint64_t order = OrderOf(entry);
        Component* c = ComponentIn(entry);
        // A component still waiting for its FirstFrame, or disabled, is passed over but keeps its
        // place.
        if (c->started_ && c->enabled) hook(*c);
        if (changes == runningChanges_) {
            ++i;
            continue;
        }
        changes = runningChanges_;
        list = running.data();
        // Say the limit is 8, the list is 2, 5, 7, and the hook of 5 removes 2 and adds 8: the
        // list becomes 5, 7, 8. The end is now 2, which leaves out the newcomer, and the walk goes
        // on at index 1 with 7. An older component switched on behind the walk waits for the next
        // phase.
        size = std::lower_bound(list, list + running.size(), limit, Before<Entry>) - list;
        i = std::upper_bound(list, list + size, order, After<Entry>) - list;
    }
}

void Scene::Frame() {
    ++frameCount_;
    std::vector<SceneObject*> taps;
    // Swapped out first, so a tap queued by a Tapped hook waits for the next frame and does not
    // disturb this loop.
    taps.swap(taps_);
    for (SceneObject* o : taps) {
        if (!o->alive_ || !o->activeInHierarchy_) continue;
        for (size_t k = 0; k < o->components_.size(); ++k)
            if (o->components_[k]->enabled) o->components_[k]->Tapped();
    }

    // First frames: components whose object is active; the rest wait.
    if (!startable_.empty()) {
        std::vector<Component*> starting;
        // Three outcomes: an inactive object's component leaves the list to wait for
        // ActivityChanged, a disabled one stays to be looked at next frame, and the others move to
        // starting.
        auto keep = std::remove_if(startable_.begin(), startable_.end(), [&](Component* c) {
            if (!c->object().activeInHierarchy_) {
                c->waitsToStart_ = true;
                return true;
            }
            if (!c->enabled) return false;
            starting.push_back(c);
            return true;
        });
        // The list is settled before any hook runs, since FirstFrame may add components and so
        // append to startable_.
        startable_.erase(keep, startable_.end());
        for (Component* c : starting) {
            // Set before the hook, and before the phases below, so PerFrame can follow FirstFrame
            // in the same frame.
            c->started_ = true;
            c->FirstFrame();
        }
    }

    RunPhase(perFrame_, [](Component& c) { c.PerFrame(); });
    RunPhase(latePerFrame_, [](Component& c) { c.LatePerFrame(); });

    if (!doomed_.empty()) {
        // A Destroyed hook may destroy more objects: they go in this frame too, before any
        // object is freed, so that no list is left pointing at one.
        std::vector<SceneObject*> doomed;
        while (!doomed_.empty()) {
            std::vector<SceneObject*> now;
            // Swapped out so that Destroyed hooks can append to doomed_ while this batch is
            // walked; the outer loop then picks up the additions.
            now.swap(doomed_);
            for (SceneObject* o : now)
                for (auto& c : o->components_) {
                    c->Destroyed();
                    Unregister(*c);
                }
            doomed.insert(doomed.end(), now.begin(), now.end());
        }
        for (SceneObject* o : doomed) {
            if (o == held_) held_ = nullptr;
            if (o->parent_) {
                // The parent may be doomed as well, but nothing has been freed yet, so its child
                // list can still be edited.
                auto& siblings = o->parent_->children_;
                siblings.erase(std::remove(siblings.begin(), siblings.end(), o), siblings.end());
                ++o->parent_->childrenChanges_;
            }
            roots_.erase(std::remove(roots_.begin(), roots_.end(), o), roots_.end());
            if (!o->tag_.empty()) Untag(*o, o->tag_);
        }
        // Objects are kept in the order they were made: the scan starts at the oldest doomed.
        std::uint64_t oldest = doomed.front()->order_;
        // With doomed orders 40, 12 and 30 the scan starts at 12, and older objects are not
        // touched.
        for (SceneObject* o : doomed) oldest = std::min(oldest, o->order_);
        auto from =
            std::lower_bound(objects_.begin(), objects_.end(), oldest,
                             [](const auto& o, std::uint64_t order) { return o->order_ < order; });
        // remove_if keeps the survivors in their order, so objects_ stays sorted for the next
        // search.
        objects_.erase(
            std::remove_if(from, objects_.end(), [](const auto& o) { return !o->alive_; }),
            objects_.end());
    }
}

/*
 * Exercises a scene from the outside: activity, copying, deferred destruction, taps, collider and
 * tag lookups, sleeping components, world positions and building from JSON. The fixture tests make
 * their objects and step the scene with Frame; where hooks are involved, components are attached
 * before Awake, which fires the first of them. Probes write their hooks into a journal owned by
 * the fixture, and tests clear it to look at one stretch of time. The sleep tests count runs
 * instead, one of them moving the runtime's clock by hand. The last test stands alone, with its
 * own registry.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneFile.h"
#include "platform/engine/Widgets.h"

namespace {

// Records which hooks ran, in order, into a shared journal.
class Probe : public ComponentOf<Probe> {
public:
    std::vector<std::string>* journal = nullptr;
    std::string label;
    int value = 0;

    void Note(const std::string& hook) {
        // A probe without a journal stays silent, as the ones built from JSON in the last test do.
        if (journal) journal->push_back(label + ":" + hook);
    }
    void Created() override { Note("Created"); }
    void Activated() override { Note("Activated"); }
    void Deactivated() override { Note("Deactivated"); }
    void FirstFrame() override { Note("FirstFrame"); }
    void PerFrame() override { Note("PerFrame"); }
    void LatePerFrame() override { Note("Late"); }
    void Tapped() override { Note("Tapped"); }
    void Destroyed() override { Note("Destroyed"); }
    // Adds to the value instead of setting it, so a bound call shows both that it arrived and
    // which argument it carried.
    void Bump(int by) { value += by; }
};

class SceneTest : public ::testing::Test {
protected:
    std::vector<std::string> journal;  // outlives the scene: unloading it notes Destroyed
    // The scene is constructed from this runtime, so it must be declared before the scene and
    // outlive it.
    Runtime runtime;
    Scene scene{runtime, "Test"};

    // Call it before Awake. The journal is set only after Add returns, so in a live scene, where
    // joining fires hooks at once, Created and Activated would go unnoted.
    Probe& AddProbe(SceneObject& o, const std::string& label) {
        Probe& p = o.Add<Probe>();
        p.journal = &journal;
        p.label = label;
        return p;
    }
};

TEST_F(SceneTest, HooksFireInFrameOrderAndOnlyForActiveObjects) {
    SceneObject& a = scene.CreateObject("A");
    SceneObject& b = scene.CreateObject("B");
    // Created still fires for an inactive object; Activated and the frame hooks wait until it is
    // switched on.
    b.SetActive(false);
    AddProbe(a, "a");
    AddProbe(b, "b");
    scene.Awake();
    scene.Frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"a:Created", "b:Created", "a:Activated",
                                                 "a:FirstFrame", "a:PerFrame", "a:Late"}));
    journal.clear();
    // Activated fires inside this call. In the frame that follows, b's FirstFrame comes before a's
    // PerFrame, although a stands first in the scene.
    b.SetActive(true);
    scene.Frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"b:Activated", "b:FirstFrame", "a:PerFrame",
                                                 "b:PerFrame", "a:Late", "b:Late"}));
}

TEST_F(SceneTest, ParentActivityGovernsChildren) {
    SceneObject& parent = scene.CreateObject("P");
    SceneObject& child = scene.CreateObject("C", &parent);
    AddProbe(child, "c");
    scene.Awake();
    journal.clear();
    parent.SetActive(false);
    // Switching the parent leaves the child's own flag alone, which is how the child comes back by
    // itself when the parent does.
    EXPECT_TRUE(child.ActiveSelf());
    EXPECT_FALSE(child.ActiveInHierarchy());
    // Find passes over objects that are not active in the hierarchy, while FindPath reaches them
    // all the same.
    EXPECT_EQ(scene.Find("C"), nullptr);
    EXPECT_EQ(scene.FindPath("P/C"), &child);
    parent.SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"c:Deactivated", "c:Activated"}));
}

// Switches another object on from its Activated hook, while its own branch is being switched.
class Switcher : public ComponentOf<Switcher> {
public:
    SceneObject* target = nullptr;
    // Calls back into SetActive while the scene is still walking the branch above, so the walk
    // must cope with activity changing under it.
    void Activated() override { target->SetActive(true); }
};

// Switching an object walks down only as far as activity changes: a branch switched off on its
// own keeps quiet, and a hook that switches a branch meanwhile leaves every object's activity
// as the flags say.
TEST_F(SceneTest, SwitchingAnObjectReachesTheDescendantsWhoseActivityChanges) {
    SceneObject& top = scene.CreateObject("P");
    SceneObject& off = scene.CreateObject("C", &top);
    SceneObject& under = scene.CreateObject("G", &off);
    SceneObject& on = scene.CreateObject("D", &top);
    off.SetActive(false);
    AddProbe(under, "g");
    AddProbe(on, "d");
    // Added after D's probe, so "d:Activated" is noted before the hook wakes G.
    on.Add<Switcher>().target = &off;
    // Awake already activates D, whose hook switches C on. G is therefore awake when the steps
    // begin, although C was switched off above.
    scene.Awake();
    // Works out each object's activity afresh from its own flag and its parent's activity; a root
    // depends on its own flag alone. A disagreement means that a nested switch left a stale state
    // behind.
    auto consistent = [&] {
        for (const SceneObject* o : scene.AllObjects()) {
            const SceneObject* p = o->Parent();
            if (o->ActiveInHierarchy() != (o->ActiveSelf() && (!p || p->ActiveInHierarchy())))
                return false;
        }
        return true;
    };
    using Notes = std::vector<std::string>;
    // The steps build on each other and must stay in this order. The third finds C off by the
    // first and relies on D's hook to switch it on, which is why the fourth puts both probes to
    // sleep. The last one notes nothing, because G was already inactive through the top object.
    const std::vector<std::tuple<std::string, std::function<void()>, Notes>> steps = {
        {"C off by hand", [&] { off.SetActive(false); }, {"g:Deactivated"}},
        {"top off", [&] { top.SetActive(false); }, {"d:Deactivated"}},
        {"top on: D's hook wakes G", [&] { top.SetActive(true); }, {"d:Activated", "g:Activated"}},
        {"top off: both sleep", [&] { top.SetActive(false); }, {"g:Deactivated", "d:Deactivated"}},
        {"C off while top is off", [&] { off.SetActive(false); }, {}},
    };
    for (const auto& [what, step, expected] : steps) {
        journal.clear();
        step();
        EXPECT_EQ(journal, expected) << what;
        EXPECT_TRUE(consistent()) << what;
    }
}

TEST_F(SceneTest, InstantiateCopiesTreeAndFiresCreatedOnTheCopy) {
    SceneObject& templ = scene.CreateObject("T");
    templ.localScale = {2, 2, 2};
    scene.CreateObject("Child", &templ).SetTag("x");
    AddProbe(templ, "t").value = 7;
    SceneObject& holder = scene.CreateObject("Holder");
    scene.Awake();
    journal.clear();
    // In a scene that is awake the copy's Created and Activated fire before Instantiate returns,
    // so no frame is needed. They carry the label "t" because the copy takes over the probe's
    // label and journal.
    SceneObject& copy = scene.Instantiate(templ, &holder);
    EXPECT_EQ(copy.Parent(), &holder);
    EXPECT_EQ(copy.localScale, (Vec3{2, 2, 2}));
    ASSERT_EQ(copy.ChildCount(), 1u);
    EXPECT_EQ(copy.Child(0)->Tag(), "x");
    EXPECT_EQ(copy.Get<Probe>()->value, 7);
    EXPECT_NE(copy.Get<Probe>(), templ.Get<Probe>());
    EXPECT_EQ(journal, (std::vector<std::string>{"t:Created", "t:Activated"}));
}

TEST_F(SceneTest, DestroyIsDeferredToTheEndOfTheFrame) {
    SceneObject& a = scene.CreateObject("A");
    AddProbe(a, "a");
    scene.Awake();
    scene.Frame();
    journal.clear();
    scene.Destroy(a);
    // Destroy switches the object off but leaves it counted until the next frame ends. The journal
    // below therefore holds no PerFrame or Late for that frame.
    EXPECT_EQ(scene.ObjectCount(), 1u);
    scene.Frame();
    EXPECT_EQ(scene.ObjectCount(), 0u);
    EXPECT_EQ(journal, (std::vector<std::string>{"a:Deactivated", "a:Destroyed"}));
}

// Destroys another object when its own is destroyed, as an owner may take its parts along.
class TakesAlong : public ComponentOf<TakesAlong> {
public:
    SceneObject* other = nullptr;
    // Runs while the scene is already removing objects at the end of a frame, so the request
    // arrives in the middle of that work and must still be served in the same frame.
    void Destroyed() override {
        if (other) object().scene().Destroy(*other);
    }
};

TEST_F(SceneTest, AnObjectDestroyedByADestroyedHookGoesInTheSameFrame) {
    // The one taken along is made after, and is a child of a third object: both its list
    // entries (the scene's and its parent's) must go with it.
    SceneObject& owner = scene.CreateObject("Owner");
    SceneObject& holder = scene.CreateObject("Holder");
    SceneObject& part = scene.CreateObject("Part", &holder);
    owner.Add<TakesAlong>().other = &part;
    AddProbe(part, "part");
    scene.Awake();
    scene.Frame();
    journal.clear();
    scene.Destroy(owner);
    scene.Frame();
    // The part is not marked when the frame begins, so it runs both frame hooks first. Only then
    // does the owner's destruction take it along, with Deactivated before Destroyed.
    const std::vector<std::string> lastFrame{"part:PerFrame", "part:Late", "part:Deactivated",
                                             "part:Destroyed"};
    EXPECT_EQ(journal, lastFrame);
    EXPECT_EQ(scene.ObjectCount(), 1u);
    EXPECT_EQ(holder.ChildCount(), 0u);
    // One more frame must add nothing: the part is neither run nor destroyed a second time.
    scene.Frame();
    EXPECT_EQ(journal, lastFrame);
}

TEST_F(SceneTest, TapsReachOnlyActiveObjects) {
    SceneObject& a = scene.CreateObject("A");
    AddProbe(a, "a");
    scene.Awake();
    scene.Frame();
    journal.clear();
    scene.Tap(a);
    scene.Frame();
    a.SetActive(false);
    // The object is inactive when this tap is made, so the frame delivers nothing and the count
    // stays at one.
    scene.Tap(a);
    scene.Frame();
    EXPECT_EQ(journal[0], "a:Tapped");
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "a:Tapped"), 1);
}

TEST_F(SceneTest, TheSceneKeepsItsObjectsWithCollidersInSceneOrder) {
    SceneObject& a = scene.CreateObject("A");
    SceneObject& plain = scene.CreateObject("Plain");
    SceneObject& b = scene.CreateObject("B");
    a.Add<Collider>();
    b.Add<Collider>();
    b.Add<Collider>();  // two colliders: the object is listed once
    AddProbe(plain, "plain");
    scene.Awake();
    EXPECT_EQ(scene.ColliderObjects(), (std::vector<SceneObject*>{&a, &b}));
    // A collider added later to an earlier object takes its place in scene order; a copy
    // made now comes last.
    plain.Add<Collider>();
    SceneObject& copy = scene.Instantiate(a, nullptr);
    EXPECT_EQ(scene.ColliderObjects(), (std::vector<SceneObject*>{&a, &plain, &b, &copy}));
    // The list is checked after a frame because the object is removed only when that frame ends.
    scene.Destroy(b);
    scene.Frame();
    EXPECT_EQ(scene.ColliderObjects(), (std::vector<SceneObject*>{&a, &plain, &copy}));
}

TEST_F(SceneTest, TagSearchesFollowRetaggingActivityCopiesAndRemoval) {
    SceneObject& a = scene.CreateObject("A");
    SceneObject& b = scene.CreateObject("B");
    SceneObject& parent = scene.CreateObject("P");
    SceneObject& c = scene.CreateObject("C", &parent);
    // Tagged before A although it comes later in the scene, so a search that answered in tagging
    // order would fail below.
    c.SetTag("F");
    a.SetTag("F");
    b.SetTag("G");
    scene.Awake();
    using List = std::vector<SceneObject*>;
    EXPECT_EQ(scene.FindAllWithTag("F"), (List{&a, &c}));  // scene order, not tagging order
    b.SetTag("F");
    EXPECT_EQ(scene.FindAllWithTag("F"), (List{&a, &b, &c}));
    EXPECT_EQ(scene.FindAllWithTag("G"), List{});
    // C keeps its tag but is inactive through its parent, so searches leave it out until the
    // parent is back on.
    parent.SetActive(false);
    EXPECT_EQ(scene.FindAllWithTag("F"), (List{&a, &b}));
    parent.SetActive(true);
    a.SetTag("");
    EXPECT_EQ(scene.FindAllWithTag("F"), (List{&b, &c}));
    // The empty tag can be searched like any other. It finds A, whose tag was taken away, and the
    // parent, which never had one.
    EXPECT_EQ(scene.FindAllWithTag(""), (List{&a, &parent}));
    SceneObject& copy = scene.Instantiate(b, nullptr);
    EXPECT_EQ(scene.FindAllWithTag("F"), (List{&b, &c, &copy}));
    scene.Destroy(b);
    // Gone from searches straight after Destroy, before the frame that removes it.
    EXPECT_EQ(scene.FindAllWithTag("F"), (List{&c, &copy}));
    scene.Frame();
    EXPECT_EQ(scene.FindAllWithTag("F"), (List{&c, &copy}));
    copy.SetTag("f");  // tags are compared exactly
    EXPECT_EQ(scene.FindAllWithTag("F"), List{&c});
    EXPECT_EQ(scene.FindAllWithTag("f"), List{&copy});
}

// Sleeps after every PerFrame until `until`.
class Sleeper : public ComponentOf<Sleeper> {
public:
    double until = 1.0;
    int runs = 0, lateRuns = 0;
    void PerFrame() override {
        ++runs;
        // Renewed after every run. If the clock has already reached `until`, the sleep is over at
        // once and the next frame runs the component again.
        SleepUntil(until);
    }
    void LatePerFrame() override { ++lateRuns; }
};

// Wakes a sleeper from its own PerFrame.
class Waker : public ComponentOf<Waker> {
public:
    Sleeper* target = nullptr;
    // Good for a single wake: PerFrame clears it, so the sleeper is not woken again in later
    // frames. The target is touched only when this is set.
    bool wake = false;
    void PerFrame() override {
        if (wake) target->Wake();
        wake = false;
    }
};

TEST_F(SceneTest, ASleepSkipsPerFrameUntilItsTimeOrAWake) {
    SceneObject& o = scene.CreateObject("O");
    // One waker stands on each side of the sleeper. Components run in the order they were added,
    // so `before` can wake it ahead of its turn and `after` only once that turn has passed.
    Waker& before = o.Add<Waker>();
    Sleeper& sleeper = o.Add<Sleeper>();
    Waker& after = o.Add<Waker>();
    before.target = after.target = &sleeper;
    EXPECT_FALSE(sleeper.Sleeping()) << "not in the scene's frames yet";
    scene.Awake();
    scene.Frame();  // runs once, then sleeps until 1.0
    EXPECT_TRUE(sleeper.Sleeping());
    runtime.clock.Advance(0.5);
    scene.Frame();
    EXPECT_EQ(sleeper.runs, 1);
    EXPECT_EQ(sleeper.lateRuns, 2) << "only PerFrame sleeps";

    const double tiny = std::ldexp(1.0, -20);  // sums stay exact
    // The steps add up to exactly 1.0: 0.5, then 0.5 less 2^-20, then 2^-20. This frame falls just
    // short of the time and the next one exactly on it.
    runtime.clock.Advance(0.5 - tiny);         // just before its time
    scene.Frame();
    EXPECT_EQ(sleeper.runs, 1);
    EXPECT_TRUE(sleeper.Sleeping());
    runtime.clock.Advance(tiny);
    // Sleeping follows the clock directly; no frame has to run before it turns false.
    EXPECT_FALSE(sleeper.Sleeping());
    scene.Frame();
    EXPECT_EQ(sleeper.runs, 2) << "due at its time";

    // The last run slept until 1.0 with the clock already at 1.0, so the sleeper is awake here.
    // The next frame makes the third run and sleeps until 10, a time the clock never reaches, so
    // later runs need a wake.
    sleeper.until = 10;
    scene.Frame();
    EXPECT_EQ(sleeper.runs, 3);
    before.wake = true;  // woken earlier in the same frame: runs in that frame
    scene.Frame();
    EXPECT_EQ(sleeper.runs, 4);
    EXPECT_TRUE(sleeper.Sleeping());
    after.wake = true;  // woken after its turn: awake, runs in the next frame
    scene.Frame();
    EXPECT_EQ(sleeper.runs, 4);
    EXPECT_FALSE(sleeper.Sleeping());
    scene.Frame();
    EXPECT_EQ(sleeper.runs, 5);
    sleeper.Wake();  // between frames
    scene.Frame();
    EXPECT_EQ(sleeper.runs, 6);
    scene.Frame();
    EXPECT_EQ(sleeper.runs, 6);
}

TEST_F(SceneTest, ASleepingComponentSwitchedOffAndOnOrCopiedStartsAwake) {
    SceneObject& o = scene.CreateObject("O");
    Sleeper& sleeper = o.Add<Sleeper>();
    sleeper.until = 100;
    scene.Awake();
    scene.Frame();
    scene.Frame();
    EXPECT_EQ(sleeper.runs, 1);
    // Switching off drops the sleep, so after switching on it runs in the first of the two frames
    // and sleeps through the second: runs go from 1 to 2.
    o.SetActive(false);
    EXPECT_FALSE(sleeper.Sleeping());
    sleeper.Wake();  // not running: nothing to wake
    o.SetActive(true);
    scene.Frame();
    scene.Frame();
    EXPECT_EQ(sleeper.runs, 2);

    Sleeper& copy = *scene.Instantiate(o, nullptr).Get<Sleeper>();
    // The copy takes the count along with the other fields; it is reset so that only the copy's
    // own runs are counted.
    copy.runs = 0;
    scene.Frame();
    scene.Frame();
    EXPECT_EQ(copy.runs, 1) << "runs once, then sleeps on its own";
    EXPECT_EQ(sleeper.runs, 2);
    // Wakes the copy alone; a sleep shared between the two would raise the original's count as
    // well.
    copy.Wake();
    scene.Frame();
    EXPECT_EQ(copy.runs, 2);
    EXPECT_EQ(sleeper.runs, 2) << "the original sleeps on";
}

TEST_F(SceneTest, WorldPositionFollowsParents) {
    SceneObject& p = scene.CreateObject("P");
    p.localPosition = {10, 0, 0};
    p.localScale = {2, 2, 1};
    SceneObject& c = scene.CreateObject("C", &p);
    c.localPosition = {1, 1, 0};
    // The local position is scaled by the parent and then shifted: x is 10 + 2 * 1 = 12 and y is 0
    // + 2 * 1 = 2.
    EXPECT_EQ(c.WorldPosition(), (Vec3{12, 2, 0}));
    // The way back undoes the shift and then the scale: x is (14 - 10) / 2 = 2 and y is (4 - 0) /
    // 2 = 2.
    c.SetWorldPosition({14, 4, 0});
    EXPECT_EQ(c.localPosition, (Vec3{2, 2, 0}));
}

TEST(SceneFileTest, BuildsObjectsFieldsReferencesAndBindings) {
    Runtime runtime;
    Scene scene(runtime, "S");
    ComponentRegistry registry;
    RegisterEngineComponents(registry);
    // The names given here are the ones the JSON uses: "value" as a field of the component,
    // "Probe.Bump" as the method of a button binding.
    registry.Add<Probe>("Probe").Field("value", &Probe::value).Method("Bump", &Probe::Bump);
    auto file = nlohmann::json::parse(R"({"objects": [
        {"name": "Root", "position": [1, 2, 3], "components": [{"component": "Probe", "value": 4}],
         "children": [
            {"name": "Label", "active": false, "components": [{"component": "TextLabel", "text": "hi"}]},
            {"name": "Go", "components": [{"component": "Button",
                "onClick": [{"target": "Root", "method": "Probe.Bump", "arg": 3}]}]}
         ]},
        {"name": "Odd", "components": [{"component": "Nope"}, {"component": "Probe", "colour": 1}]}
    ]})");
    // Unknown names do not stop the build; they come back as warnings, and the rest of the tree is
    // still made.
    auto warnings = SceneFile::Build(scene, file, registry);
    scene.Awake();
    SceneObject* root = scene.FindPath("Root");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->localPosition, (Vec3{1, 2, 3}));
    EXPECT_EQ(root->Get<Probe>()->value, 4);
    // "#0" picks a child by its index, here Label, and finds it although it is inactive.
    EXPECT_EQ(scene.FindPath("Root/#0")->Get<TextLabel>()->text, "hi");
    EXPECT_FALSE(scene.FindPath("Root/Label")->ActiveSelf());
    // The click runs the binding, which calls Bump with 3 on Root's probe: 4 + 3 = 7.
    scene.FindPath("Root/Go")->Get<Button>()->Click();
    EXPECT_EQ(root->Get<Probe>()->value, 7);
    EXPECT_EQ(warnings.size(), 2u);  // the unknown type and the unknown field
}

}  // namespace

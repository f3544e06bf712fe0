// Who runs in a frame, and in what order, when hooks switch objects and components on and off,
// make objects or add components while the frame is under way.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Runtime.h"
#include "platform/engine/Scene.h"

namespace {

using Journal = std::vector<std::string>;

// Notes each hook as "label.hook" and runs, once, what the case asks of that hook.
struct Script {
    // Note writes through this pointer without a check, so it must be set before the component can
    // receive its first hook; World::Add sees to that.
    Journal* journal = nullptr;
    std::string label;
    // An empty action means the hook only notes itself. Each is started after the note, so what
    // the action causes stands behind the hook in the journal: "a.P", then "b.off".
    std::function<void()> onTap, onFirst, onPerFrame, onLate;

    void Note(const char* hook) const { journal->push_back(label + "." + hook); }
    static void Once(std::function<void()>& action) {
        if (!action) return;
        auto run = std::move(action);
        // Cleared before the call, since a moved-from std::function may still hold something. The
        // hook is thus already spent if the action leads back to it, and a case's second frame
        // runs without it.
        action = nullptr;
        run();
    }
};

// The hooks both kinds of component note alike.
template <class Self>
class Noting : public ComponentOf<Self>, public Script {
public:
    void Created() override { Note("new"); }
    void Activated() override { Note("on"); }
    void Deactivated() override { Note("off"); }
    void PerFrame() override {
        Note("P");
        Once(onPerFrame);
    }
    void LatePerFrame() override {
        Note("L");
        Once(onLate);
    }
};

// Runs from the frame it joins (no first-frame hook).
class Runner : public Noting<Runner> {
public:
    // A tap waits for the next Frame and is delivered ahead of the first-frame and per-frame
    // hooks, so "a.T" opens the frame's notes.
    void Tapped() override {
        Note("T");
        Once(onTap);
    }
    // Only this kind notes its destruction; a Starter leaves no "gone" in the journal.
    void Destroyed() override { Note("gone"); }
};

// Has a first-frame hook, so it waits for its first active frame.
class Starter : public Noting<Starter> {
public:
    // Noted once in a component's life, ahead of the per-frame hooks of all objects. Until it has
    // run, the component gets neither PerFrame nor LatePerFrame.
    void FirstFrame() override {
        Note("F");
        Once(onFirst);
    }
};

// Objects in scene order: A (a), B (b, b2), C (c), S (starter s, inactive), T (starter t,
// inactive), P with child Q (q). After one frame every runner has run and the journal is empty.
struct World {
    // Declared first and so destroyed last: components may still note hooks while the scene is
    // torn down.
    Journal journal;
    Runtime runtime;
    // Members are initialised in the order they are declared, so the scene must stand before its
    // objects and the objects before their components. Moving a line here also changes the scene
    // order that the expected journals rely on.
    Scene scene{runtime, "Order"};
    SceneObject& A = scene.CreateObject("A");
    SceneObject& B = scene.CreateObject("B");
    SceneObject& C = scene.CreateObject("C");
    SceneObject& S = scene.CreateObject("S");
    SceneObject& T = scene.CreateObject("T");
    SceneObject& P = scene.CreateObject("P");
    SceneObject& Q = scene.CreateObject("Q", &P);
    Runner& a = Add<Runner>(A, "a");
    Runner& b = Add<Runner>(B, "b");
    // A second component on B shows that switching an object reaches both of its components, while
    // `enabled` reaches just one.
    Runner& b2 = Add<Runner>(B, "b2");
    Runner& c = Add<Runner>(C, "c");
    Starter& s = Add<Starter>(S, "s");
    Starter& t = Add<Starter>(T, "t");
    Runner& q = Add<Runner>(Q, "q");

    World() {
        // Switched off before Awake, so neither starter has used up its first frame when a case
        // begins.
        S.SetActive(false);
        T.SetActive(false);
        scene.Awake();
        scene.Frame();
        journal.clear();
    }
    template <class K>
    K& Add(SceneObject& o, const std::string& label) {
        // Labelled before it joins: joining a live scene runs its first hooks at once.
        auto made = std::make_unique<K>();
        made->journal = &journal;
        made->label = label;
        // The object takes over ownership. The reference handed back is the same component, made
        // as a K above, so the downcast holds.
        return static_cast<K&>(o.AddComponent(std::move(made)));
    }
};

struct OrderCase {
    const char* name;
    std::function<void(World&)> arrange;  // before the first frame; its own notes are dropped
    // The number of entries also sets how many frames the case runs.
    std::vector<Journal> frames;          // what each following frame notes
    // Runs only when a second frame is listed, and its notes are dropped like those of `arrange`.
    std::function<void(World&)> between = nullptr;  // after the first of them
};

// All PerFrame hooks come before the first LatePerFrame. The starters s and t are missing because
// their objects are still off.
const Journal kPlain{"a.P", "b.P", "b2.P", "c.P", "q.P", "a.L", "b.L", "b2.L", "c.L", "q.L"};

// The inner lambdas keep a reference to the World they are given. That is sound because they are
// stored in that World's own components and go away with it.
const std::vector<OrderCase> kCases{
    {"NothingHappens", [](World&) {}, {kPlain}},
    {"AnEarlierOneSwitchesALaterOneOff",
     [](World& w) { w.a.onPerFrame = [&w] { w.B.SetActive(false); }; },
     {{"a.P", "b.off", "b2.off", "c.P", "q.P", "a.L", "c.L", "q.L"}}},
    {"ALaterOneSwitchesAnEarlierOneOff",
     [](World& w) { w.c.onPerFrame = [&w] { w.A.SetActive(false); }; },
     {{"a.P", "b.P", "b2.P", "c.P", "a.off", "q.P", "b.L", "b2.L", "c.L", "q.L"}}},
    {"AnEarlierOneSwitchesALaterOneOn",
     [](World& w) {
         w.B.SetActive(false);
         // B's turn is still to come when a runs, so b and b2 get both hooks in this very frame.
         w.a.onPerFrame = [&w] { w.B.SetActive(true); };
     },
     {{"a.P", "b.on", "b2.on", "b.P", "b2.P", "c.P", "q.P", "a.L", "b.L", "b2.L", "c.L", "q.L"}}},
    {"ALaterOneSwitchesAnEarlierOneOnForTheLateHooksOnly",
     [](World& w) {
         w.A.SetActive(false);
         // A's turn has passed by the time c runs: a notes "a.on" at once, gets no PerFrame, and
         // joins again for the late hooks.
         w.c.onPerFrame = [&w] { w.A.SetActive(true); };
     },
     {{"b.P", "b2.P", "c.P", "a.on", "q.P", "a.L", "b.L", "b2.L", "c.L", "q.L"}}},
    {"OffAndOnAgainBeforeItsTurn",
     [](World& w) {
         // Both switches take effect at once and are noted in full, yet b and b2 still run just
         // once, at their usual place.
         w.a.onPerFrame = [&w] {
             w.B.SetActive(false);
             w.B.SetActive(true);
         };
     },
     {{"a.P", "b.off", "b2.off", "b.on", "b2.on", "b.P", "b2.P", "c.P", "q.P", "a.L", "b.L", "b2.L",
       "c.L", "q.L"}}},
    {"AComponentSwitchesItsOwnObjectOff",
     [](World& w) { w.b.onPerFrame = [&w] { w.B.SetActive(false); }; },
     {{"a.P", "b.P", "b.off", "b2.off", "c.P", "q.P", "a.L", "c.L", "q.L"}}},
    {"AnEarlierOneDisablesALaterComponent",
     [](World& w) { w.a.onPerFrame = [&w] { w.b2.enabled = false; }; },
     {{"a.P", "b.P", "c.P", "q.P", "a.L", "b.L", "c.L", "q.L"}}},
    {"AnEarlierOneEnablesALaterComponent",
     [](World& w) {
         w.b.enabled = false;
         // The flag is read when the component's turn comes. Unlike SetActive it fires no "on" or
         // "off", so the journal equals the plain one.
         w.a.onPerFrame = [&w] { w.b.enabled = true; };
     },
     {kPlain}},
    {"AParentSwitchedOffTakesItsChild",
     [](World& w) { w.a.onPerFrame = [&w] { w.P.SetActive(false); }; },
     {{"a.P", "q.off", "b.P", "b2.P", "c.P", "a.L", "b.L", "b2.L", "c.L"}}},
    {"AParentSwitchedOnBringsItsChild",
     [](World& w) {
         w.P.SetActive(false);
         // Q's own flag was never cleared, so switching P on is enough. "q.on" is noted at once,
         // inside a's hook, but "q.P" keeps its place at the end.
         w.a.onPerFrame = [&w] { w.P.SetActive(true); };
     },
     {{"a.P", "q.on", "b.P", "b2.P", "c.P", "q.P", "a.L", "b.L", "b2.L", "c.L", "q.L"}}},
    {"AChildSwitchedOnUnderAnInactiveParentStaysQuiet",
     [](World& w) {
         w.P.SetActive(false);
         w.Q.SetActive(false);
         // Q's own flag goes on, but P is still off, so Q's activity does not change and not even
         // "q.on" is noted.
         w.a.onPerFrame = [&w] { w.Q.SetActive(true); };
     },
     {{"a.P", "b.P", "b2.P", "c.P", "a.L", "b.L", "b2.L", "c.L"}}},
    {"AStarterSwitchedOnStartsTheNextFrame",
     [](World& w) { w.a.onPerFrame = [&w] { w.S.SetActive(true); }; },
     {{"a.P", "s.on", "b.P", "b2.P", "c.P", "q.P", "a.L", "b.L", "b2.L", "c.L", "q.L"},
      {"s.F", "a.P", "b.P", "b2.P", "c.P", "s.P", "q.P", "a.L", "b.L", "b2.L", "c.L", "s.L",
       "q.L"}}},
    {"AStarterSwitchedOnByATapStartsThisFrame",
     [](World& w) {
         w.a.onTap = [&w] { w.S.SetActive(true); };
         // The tap is only queued here. It reaches a inside the following frame, early enough for
         // s to have its first-frame hook there too.
         w.scene.Tap(w.A);
     },
     {{"a.T", "s.on", "s.F", "a.P", "b.P", "b2.P", "c.P", "s.P", "q.P", "a.L", "b.L", "b2.L", "c.L",
       "s.L", "q.L"}}},
    {"AStarterSwitchingOnAnotherInItsFirstFrame",
     [](World& w) {
         w.S.SetActive(true);
         // The frame's round of first-frame hooks does not take in a starter switched on during
         // it: t notes "t.on" now and waits a whole frame for F, P and L.
         w.s.onFirst = [&w] { w.T.SetActive(true); };
     },
     {{"s.F", "t.on", "a.P", "b.P", "b2.P", "c.P", "s.P", "q.P", "a.L", "b.L", "b2.L", "c.L", "s.L",
       "q.L"},
      {"t.F", "a.P", "b.P", "b2.P", "c.P", "s.P", "t.P", "q.P", "a.L", "b.L", "b2.L", "c.L", "s.L",
       "t.L", "q.L"}}},
    {"ADisabledStarterWaitsUntilEnabled",
     [](World& w) {
         w.S.SetActive(true);
         // Active but disabled: s does not lose its first frame, it is put off until the flag is
         // set again.
         w.s.enabled = false;
     },
     {kPlain,
      {"s.F", "a.P", "b.P", "b2.P", "c.P", "s.P", "q.P", "a.L", "b.L", "b2.L", "c.L", "s.L",
       "q.L"}},
     [](World& w) { w.s.enabled = true; }},
    {"AStarterSwitchedOffAndOnBetweenFramesStartsOnce",
     [](World& w) { w.S.SetActive(true); },
     {{"s.F", "a.P", "b.P", "b2.P", "c.P", "s.P", "q.P", "a.L", "b.L", "b2.L", "c.L", "s.L", "q.L"},
      {"a.P", "b.P", "b2.P", "c.P", "s.P", "q.P", "a.L", "b.L", "b2.L", "c.L", "s.L", "q.L"}},
     [](World& w) {
         // The first-frame hook belongs to the component's life and not to each activation, so the
         // second frame has no "s.F".
         w.S.SetActive(false);
         w.S.SetActive(true);
         w.journal.clear();
     }},
    {"ATapSwitchesALaterOneOn",
     [](World& w) {
         w.B.SetActive(false);
         w.a.onTap = [&w] { w.B.SetActive(true); };
         w.scene.Tap(w.A);
     },
     {{"a.T", "b.on", "b2.on", "a.P", "b.P", "b2.P", "c.P", "q.P", "a.L", "b.L", "b2.L", "c.L",
       "q.L"}}},
    {"ALateHookSwitchesALaterOneOff",
     [](World& w) { w.a.onLate = [&w] { w.B.SetActive(false); }; },
     {{"a.P", "b.P", "b2.P", "c.P", "q.P", "a.L", "b.off", "b2.off", "c.L", "q.L"}}},
    {"ALateHookSwitchesALaterOneOn",
     [](World& w) {
         w.B.SetActive(false);
         // b and b2 were off during the PerFrame round and so missed it, but their late turn is
         // still ahead.
         w.a.onLate = [&w] { w.B.SetActive(true); };
     },
     {{"a.P", "c.P", "q.P", "a.L", "b.on", "b2.on", "b.L", "b2.L", "c.L", "q.L"}}},
    // Components run in the order they joined the scene: one added to an earlier object
    // later runs after every object that was there before it.
    {"AComponentAddedLaterRunsAfterTheOthers",
     [](World& w) { w.Add<Runner>(w.A, "a2"); },
     {{"a.P", "b.P", "b2.P", "c.P", "q.P", "a2.P", "a.L", "b.L", "b2.L", "c.L", "q.L", "a2.L"}}},
    {"AComponentAddedDuringTheFrameRunsItsLateHook",
     [](World& w) { w.a.onPerFrame = [&w] { w.Add<Runner>(w.A, "a2"); }; },
     {{"a.P", "a2.new", "a2.on", "b.P", "b2.P", "c.P", "q.P", "a.L", "b.L", "b2.L", "c.L", "q.L",
       "a2.L"}}},
    {"AnObjectMadeDuringTheFrameRunsItsLateHook",
     [](World& w) {
         // The new runner gets its late hook in this frame and its first PerFrame in the next,
         // behind q, because it joined last.
         w.a.onPerFrame = [&w] {
             SceneObject& n = w.scene.CreateObject("N");
             w.Add<Runner>(n, "n");
         };
     },
     {{"a.P", "n.new", "n.on", "b.P", "b2.P", "c.P", "q.P", "a.L", "b.L", "b2.L", "c.L", "q.L",
       "n.L"},
      {"a.P", "b.P", "b2.P", "c.P", "q.P", "n.P", "a.L", "b.L", "b2.L", "c.L", "q.L", "n.L"}}},
    {"AStarterMadeDuringTheFrameWaitsForTheNext",
     [](World& w) {
         // Unlike a runner, a new starter gets no late hook in this frame either, since its
         // first-frame hook has not run yet.
         w.a.onPerFrame = [&w] {
             SceneObject& n = w.scene.CreateObject("N");
             w.Add<Starter>(n, "n");
         };
     },
     {{"a.P", "n.new", "n.on", "b.P", "b2.P", "c.P", "q.P", "a.L", "b.L", "b2.L", "c.L", "q.L"},
      {"n.F", "a.P", "b.P", "b2.P", "c.P", "q.P", "n.P", "a.L", "b.L", "b2.L", "c.L", "q.L",
       "n.L"}}},
    {"ACopyMadeDuringTheFrameRunsItsLateHooks",
     [](World& w) { w.c.onPerFrame = [&w] { w.scene.Instantiate(w.B, nullptr); }; },
     {{"a.P", "b.P", "b2.P", "c.P", "b.new", "b2.new", "b.on", "b2.on", "q.P", "a.L", "b.L", "b2.L",
       "c.L", "q.L", "b.L", "b2.L"}}},
    {"AnObjectDestroyedByAnEarlierOne",
     [](World& w) { w.a.onPerFrame = [&w] { w.scene.Destroy(w.B); }; },
     {{"a.P", "b.off", "b2.off", "c.P", "q.P", "a.L", "c.L", "q.L", "b.gone", "b2.gone"},
      {"a.P", "c.P", "q.P", "a.L", "c.L", "q.L"}}},
    {"AnObjectDestroyedBetweenFramesMakesNoGaps",
     [](World& w) {
         // The objects are switched off at once, in notes dropped with the rest of the arranging,
         // but "gone" comes only at the end of the next frame, after the late hooks.
         w.scene.Destroy(w.A);
         w.scene.Destroy(w.C);
     },
     {{"b.P", "b2.P", "q.P", "b.L", "b2.L", "q.L", "a.gone", "c.gone"},
      {"b.P", "b2.P", "q.P", "b.L", "b2.L", "q.L"}}},
};

class SceneFrameOrder : public testing::TestWithParam<OrderCase> {};

// Each case gets its own World, so nothing carries over between cases. Within a case the frames
// share it, and the second starts from what the first left behind.
TEST_P(SceneFrameOrder, RunsTheHooksOfTheActiveInJoiningOrder) {
    const OrderCase& order = GetParam();
    World w;
    order.arrange(w);
    w.journal.clear();
    for (size_t f = 0; f < order.frames.size(); ++f) {
        // Must come before the clear below, so that "s.off" or "s.on" from switching between
        // frames does not count as part of the frame.
        if (f == 1 && order.between) order.between(w);
        w.journal.clear();
        w.scene.Frame();
        EXPECT_EQ(w.journal, order.frames[f]) << "frame " << f + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SceneFrameOrder, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<OrderCase>& info) {
                             // GoogleTest builds the test name from this, so case names must be
                             // unique and hold only letters, digits and underscores.
                             return std::string(info.param.name);
                         });

}  // namespace

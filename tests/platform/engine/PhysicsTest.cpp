#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Physics.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Widgets.h"

namespace {

class EntryLog : public ComponentOf<EntryLog> {
public:
    std::vector<std::string>* entered = nullptr;
    void TriggerEntered(SceneObject& other) override { entered->push_back(other.name); }
};

// A body that stays at the origin, 1 by 1, and notes the triggers it starts to touch.
class TriggerTest : public ::testing::Test {
protected:
    Runtime runtime;
    Scene scene{runtime, "Triggers"};
    SceneObject& body = scene.CreateObject("Body");
    std::vector<std::string> entered;

    void SetUp() override {
        body.Add<Collider>();
        body.Add<Rigidbody>();
        body.Add<EntryLog>().entered = &entered;
        scene.Awake();
    }
    SceneObject& Trigger(const std::string& name, Vec3 at, float size = 1) {
        SceneObject& o = scene.CreateObject(name);
        o.localPosition = at;
        Collider& c = o.Add<Collider>();
        c.width = c.height = size;
        c.isTrigger = true;
        return o;
    }
    std::vector<std::string> Frame() {
        entered.clear();
        runtime.clock.Advance(1.0 / 60);
        scene.Frame();
        return entered;
    }
};

// The body keeps what it found among the scene's colliders; whatever changes there between two
// frames (a flag, an object switched, made, given a collider, or destroyed and its place taken
// by a new one) must count in the next frame as if it looked afresh.
TEST_F(TriggerTest, TheTriggersTouchedFollowEveryChangeAmongTheColliders) {
    using Names = std::vector<std::string>;
    SceneObject& a = Trigger("A", {0.5f, 0, 0});
    Collider& ac = *a.Get<Collider>();
    SceneObject* late = nullptr;
    const std::vector<std::tuple<std::string, std::function<void()>, Names>> steps = {
        {"a trigger it overlaps", [] {}, {"A"}},
        {"still inside: entered once", [] {}, {}},
        {"its trigger flag off", [&] { ac.isTrigger = false; }, {}},
        {"its trigger flag on", [&] { ac.isTrigger = true; }, {"A"}},
        {"its collider off", [&] { ac.enabled = false; }, {}},
        {"its collider on", [&] { ac.enabled = true; }, {"A"}},
        {"its object off", [&] { a.SetActive(false); }, {}},
        {"its object on", [&] { a.SetActive(true); }, {"A"}},
        {"one made beside it",
         [&] {
             Trigger("B", {-0.5f, 0, 0});
         },
         {"B"}},
        {"one out of reach",
         [&] {
             Trigger("Far", {5, 0, 0});
         },
         {}},
        {"A destroyed", [&] { scene.Destroy(a); }, {}},
        {"a small one out of reach, maybe where A was, and one inside",
         [&] {
             Trigger("Small", {3, 0, 0}, 0.5f);
             Trigger("C", {0, 0.5f, 0});
         },
         {"C"}},
        {"an object gains a trigger",
         [&] {
             late = &scene.CreateObject("Late");
             late->localPosition = {0, -0.5f, 0};
         },
         {}},
        {"", [&] { late->Add<Collider>().isTrigger = true; }, {"Late"}},
        {"the body moves away from them all",
         [&] {
             body.localPosition = {20, 0, 0};
         },
         {}},
    };
    for (const auto& [what, step, expected] : steps) {
        step();
        EXPECT_EQ(Frame(), expected) << what;
    }
}

// The body reads its own collider each frame: one it gains later, or one switched off, counts.
TEST_F(TriggerTest, TheBodysOwnColliderCountsAsItIsNow) {
    Trigger("A", {0.5f, 0, 0});
    body.Get<Collider>()->enabled = false;
    EXPECT_EQ(Frame(), std::vector<std::string>{});
    body.Get<Collider>()->enabled = true;
    EXPECT_EQ(Frame(), std::vector<std::string>{"A"});
}

}  // namespace

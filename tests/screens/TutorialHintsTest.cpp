#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>

#include "MainSceneFixture.h"
#include "platform/engine/DrawList.h"
#include "platform/ui/Overlays.h"
#include "platform/ui/TapGesture.h"
#include "screens/GuiScreens.h"
#include "screens/Tutorial_Sc.h"

namespace {

// What a hint asks the player to tap. Wait: it asks for nothing, the game moves on by itself.
enum class Target { Wait, Gate, Fabricator1, Hand, Research, Skip };

// Every hint the tutorial shows, read as a new player reads it. A hint missing here fails
// the test, so a new or reworded hint has to say what it asks for.
const std::map<std::string, Target> kHintAsks = {
    {"Tap the gate to hire the deliveryman", Target::Gate},
    {"The deliveryman brings the first parts...", Target::Wait},
    {"Tap Fabricator 1 to start it", Target::Fabricator1},
    {"Your first walker is on its way to the end...", Target::Wait},
    {"Walkers earn brains. Tap the gate again", Target::Gate},
    {"Tap the hand to buy: he brings more parts", Target::Hand},
    {"Tap the hand again", Target::Hand},
    {"Tap the hand to close this screen", Target::Hand},
    {"Tap Fabricator 1 to open it", Target::Fabricator1},
    {"Tap the hand to buy: each level earns more", Target::Hand},
    {"Well done! Tap the hand to go on", Target::Hand},
    {"Tap Research", Target::Research},
    {"Tap the hand to start Research 1", Target::Hand},
    {"It takes time: tap the hand to speed it up", Target::Hand},
    {"Here are 60 skulls: tap Skip to finish it now", Target::Skip},
};

using Shape = std::pair<int, int>;

// A new game on a phone or tablet of one shape, played by a player who does exactly what
// each hint says: a finger down and up on the middle of what the hint names, where this
// shape's layout draws it, through the same hit test and tap gesture the backends use.
class TutorialHintsTest : public MainSceneFixture, public ::testing::WithParamInterface<Shape> {
protected:
    TutorialHintsTest() { tutorialOver = false; }

    Tutorial_Sc& tutorial() { return Get<Tutorial_Sc>(GuiPath(GuiScreen::Tutorial)); }

    // The frame the player sees now, as a backend builds it.
    const DrawList& Shown() {
        auto [w, h] = GetParam();
        builder_.Build(scene(), w, h, shown_);
        overlays_.Append(runtime(), shown_);
        return shown_;
    }

    SceneObject* Named(Target t) {
        switch (t) {
            case Target::Gate:
                return &At("Deliveryman Gate");
            case Target::Fabricator1:
                return &At("Fabricators/Fabricator 1");
            case Target::Hand: {  // the frame of the blinking hand drawn now
                SceneObject& pointer = At(GuiPath(GuiScreen::Tutorial) + "/#0");
                return pointer.Child(0)->ActiveSelf() ? pointer.Child(0) : pointer.Child(1);
            }
            case Target::Research:
                return &At(GuiPath(GuiScreen::FabricatorScreen) + "/#8/#1");
            case Target::Skip:
                return &At(GuiPath(GuiScreen::FabricatorScreen) + "/#9/#3/#1/#2");
            case Target::Wait:
                break;
        }
        return nullptr;
    }

    // A finger down on the middle of o and up again a frame later; false when o is not
    // drawn inside the window.
    bool TapOn(SceneObject& o, std::string& where) {
        auto [w, h] = GetParam();
        float x, y, rw, rh;
        if (!Shown().RectOf(&o, x, y, rw, rh)) return where = "not drawn", false;
        where =
            "at " + std::to_string(static_cast<int>(x)) + "," + std::to_string(static_cast<int>(y));
        if (x < 0 || y < 0 || x >= w || y >= h) return where += ", off the window", false;
        HitResult hit = Shown().HitTest(x, y);
        where += hit.target ? ", on " + hit.target->name : ", on nothing";
        tap_.Press(x, y, true, scene(), Shown());
        Frame();
        tap_.Release(x, y, scene(), Shown());
        Frame();
        return true;
    }

    // A button or world object other than the named one that also lies under the hand's tap
    // box, where nothing else covers it: a tap meant for it would move the tutorial on.
    std::string AlsoUnderTheHand(const SceneObject& named) {
        DrawList list = Shown();
        SceneObject* pointer = &At(GuiPath(GuiScreen::Tutorial) + "/#0");
        float px, py, pw, ph;
        if (!list.RectOf(pointer, px, py, pw, ph)) return "";
        std::erase_if(list.uiRegions, [&](const HitRegion& r) { return r.target == pointer; });
        auto check = [&](const HitRegion& r) -> std::string {
            if (!r.target || r.target == &named) return "";
            float left = std::max(r.x - r.w / 2, px - pw / 2),
                  right = std::min(r.x + r.w / 2, px + pw / 2);
            float top = std::max(r.y - r.h / 2, py - ph / 2),
                  bottom = std::min(r.y + r.h / 2, py + ph / 2);
            // Edges that meet within a pixel leave no room for a finger.
            if (right - left < 1 || bottom - top < 1) return "";
            return list.HitTest((left + right) / 2, (top + bottom) / 2).target == r.target
                       ? r.target->name
                       : "";
        };
        for (const HitRegion& r : list.uiRegions)
            if (std::string name = check(r); !name.empty()) return name;
        for (const HitRegion& r : list.worldRegions)
            if (std::string name = check(r); !name.empty()) return name;
        return "";
    }

    // Plays on until the phase changes (or a game hour has passed).
    void WaitForPhaseAfter(int phase) {
        for (int i = 0; i < 60 * 3600 && tutorial().phase == phase; ++i) Frame();
    }

private:
    DrawListBuilder builder_;
    DrawList shown_;
    Overlays overlays_;
    TapGesture tap_;
};

TEST_P(TutorialHintsTest, DoingWhatEachHintSaysMovesTheTutorialOn) {
    auto [w, h] = GetParam();
    runtime().input.screenWidth = static_cast<float>(w);
    runtime().input.screenHeight = static_cast<float>(h);
    Frame();
    int phasesPlayed = 0;
    while (tutorial().phase < Tutorial_Sc::kOver && phasesPlayed < Tutorial_Sc::kOver) {
        const int phase = tutorial().phase;
        SceneObject& hint = At("GUI/Tutorial Hint");
        ASSERT_TRUE(hint.ActiveInHierarchy()) << "no hint in phase " << phase;
        const std::string text = hint.Get<TextLabel>()->text;
        auto asked = kHintAsks.find(text);
        ASSERT_NE(asked, kHintAsks.end())
            << "phase " << phase << ": no action known for \"" << text << "\"";
        SCOPED_TRACE("phase " + std::to_string(phase) + " \"" + text + "\"");
        std::string where = "waiting";
        if (asked->second == Target::Wait) {
            WaitForPhaseAfter(phase);
        } else {
            SceneObject& named = *Named(asked->second);
            // What lies under the hand is the hand's when the hint names the hand.
            if (asked->second != Target::Hand) {
                EXPECT_EQ(AlsoUnderTheHand(named), "") << "the hand takes its taps too";
            }
            ASSERT_TRUE(TapOn(named, where)) << where;
        }
        // Entering phase 28 pays for the speed-up and ends the tutorial at once.
        const int next = phase + 1 == 28 ? Tutorial_Sc::kOver : phase + 1;
        ASSERT_EQ(tutorial().phase, next) << "the tap " << where << " did not move it on";
        ++phasesPlayed;
    }
    EXPECT_EQ(phasesPlayed, 28);  // phases 0 to 27, each moved on by what its hint says
    EXPECT_EQ(tutorial().phase, Tutorial_Sc::kOver);
    EXPECT_FALSE(At("GUI/Tutorial Hint").ActiveSelf());
}

INSTANTIATE_TEST_SUITE_P(Shapes, TutorialHintsTest,
                         ::testing::Values(Shape{360, 640}, Shape{390, 844}, Shape{412, 915},
                                           Shape{768, 1024}, Shape{844, 390}),
                         [](const auto& info) {
                             return std::to_string(info.param.first) + "x" +
                                    std::to_string(info.param.second);
                         });

}  // namespace

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "MainSceneFixture.h"
#include "platform/engine/DrawList.h"
#include "screens/Fabricator_UI_Sc.h"
#include "screens/GuiScreens.h"
#include "screens/HUD_UI.h"
#include "screens/Tutorial_Sc.h"
#include "simulation/Deliveryman_Sc.h"
#include "simulation/Fabricator_Sc.h"
#include "simulation/Undead_Creation_Sc.h"
#include "simulation/Undead_Sc.h"

namespace {

class TutorialTest : public MainSceneFixture {
protected:
    TutorialTest() { tutorialOver = false; }
    Tutorial_Sc& tutorial() { return Get<Tutorial_Sc>(GuiPath(GuiScreen::Tutorial)); }
    Undead_Creation_Sc& game() { return Get<Undead_Creation_Sc>("Main"); }
    Deliveryman_Sc& man() { return Get<Deliveryman_Sc>("Delivery Road/Deliveryman"); }
    Fabricator_Sc& first() { return Get<Fabricator_Sc>("Fabricators/Fabricator 1"); }
    SceneObject& pointer() { return At(GuiPath(GuiScreen::Tutorial) + "/#0"); }
    bool PointerShown() { return pointer().ActiveInHierarchy(); }
    void TapPointer() {
        scene().Tap(pointer());
        Frame();
    }
    // Plays on until the phase changes (or a game hour has passed).
    void WaitForPhaseAfter(int phase) {
        for (int i = 0; i < 60 * 3600 && tutorial().phase == phase; ++i) Frame();
    }
};

TEST_F(TutorialTest, ANewGameStartsInPhaseZeroWithInputClosed) {
    Frame();
    EXPECT_EQ(tutorial().phase, 0);
    EXPECT_FALSE(Undead_Creation_Sc::enableInput);
    EXPECT_TRUE(Get<HUD_UI>("GUI").disableUIClick);
    EXPECT_TRUE(PointerShown());
    EXPECT_EQ(pointer().localPosition, (Vec3{-835, 202, 0}));
    EXPECT_EQ(At("Main Camera").localPosition, (Vec3{4.19f, 21.79f, -19.0f}));
}

TEST_F(TutorialTest, AFinishedTutorialNeverShows) {
    tutorial().phase = 31;
    Frame();
    EXPECT_TRUE(Undead_Creation_Sc::enableInput);
    EXPECT_FALSE(At(GuiPath(GuiScreen::Tutorial)).ActiveSelf());
    EXPECT_EQ(tutorial().phase, 31);
}

// A saved game near the top of the skull balance: the 60 skulls of phase 27 stop there instead
// of overflowing into a balance the save reader refuses.
TEST_F(TutorialTest, TheSixtySkullsStopAtTheTopOfTheBalance) {
    constexpr int kTop = std::numeric_limits<int>::max();
    Frame();
    for (int before : {kTop - 60, kTop - 59, kTop}) {
        SCOPED_TRACE(before);
        tutorial().phase = 26;
        game().skulls = before;
        tutorial().SetPhase(true);
        EXPECT_EQ(tutorial().phase, 27);
        EXPECT_EQ(game().skulls, kTop);
    }
}

// Replayed at every launch in phases 1 and 3, the free levels stop at the highest level.
TEST_F(TutorialTest, ReplayedFreeLevelsStopAtTheHighestLevel) {
    Frame();
    for (int below : {1, 0}) {
        SCOPED_TRACE(below);
        man().level = Deliveryman_Sc::MaxLevel() - below;
        tutorial().phase = 1;
        tutorial().SetPhase(false);
        EXPECT_EQ(man().level, Deliveryman_Sc::MaxLevel());
        first().level = first().MaxLevel() - below;
        tutorial().phase = 3;
        tutorial().SetPhase(false);
        EXPECT_EQ(first().level, first().MaxLevel());
    }
}

TEST_F(TutorialTest, ASavedPhaseIsPerformedAgainAtStartUp) {
    tutorial().phase = 5;
    man().level = 8;
    Frame();
    EXPECT_EQ(tutorial().phase, 5);
    EXPECT_TRUE(At(GuiPath(GuiScreen::DeliverymanScreen))
                    .ActiveSelf());  // the deliveryman screen opened again
    EXPECT_EQ(game().income.ToString(), "2.8K");
    EXPECT_TRUE(Get<HUD_UI>("GUI").disableUIClick);
}

TEST_F(TutorialTest, ThePointerBlinksEveryOneAndAHalfSeconds) {
    Frame();
    SceneObject& a = *pointer().Child(0);
    SceneObject& b = *pointer().Child(1);
    EXPECT_TRUE(a.ActiveSelf());
    Run(1.4);
    EXPECT_TRUE(a.ActiveSelf());
    Run(0.2);
    EXPECT_FALSE(a.ActiveSelf());
    EXPECT_TRUE(b.ActiveSelf());
    Run(1.6);
    EXPECT_TRUE(a.ActiveSelf());
}

TEST_F(TutorialTest, TheWholeTutorialFromANewGameToPhase29) {
    Frame();
    TapPointer();  // 0 → 1: the deliveryman is hired
    EXPECT_EQ(tutorial().phase, 1);
    EXPECT_EQ(man().level, 1);
    EXPECT_FALSE(PointerShown());
    EXPECT_EQ(Get<TextLabel>("Deliveryman Gate/Deliveryman Gate Text").text, "1");

    WaitForPhaseAfter(1);  // the first delivery
    ASSERT_EQ(tutorial().phase, 2);
    EXPECT_TRUE(PointerShown());
    EXPECT_FALSE(game().parts.isZero());

    TapPointer();  // 2 → 3: the first fabricator is released
    EXPECT_EQ(first().level, 1);
    EXPECT_FALSE(PointerShown());

    // An undead cashed in while the tutorial waits elsewhere does not count; the first
    // arrival does.
    WaitForPhaseAfter(3);
    ASSERT_EQ(tutorial().phase, 4);
    EXPECT_FALSE(game().income.isZero());

    TapPointer();  // 4 → 5: the deliveryman screen opens, 2850 more income
    EXPECT_TRUE(At(GuiPath(GuiScreen::DeliverymanScreen)).ActiveSelf());
    for (int phase = 5; phase < 13; ++phase) TapPointer();  // 5..12: seven purchases, 13: close
    EXPECT_EQ(tutorial().phase, 13);
    EXPECT_EQ(man().level, 8);
    EXPECT_FALSE(At(GuiPath(GuiScreen::DeliverymanScreen)).ActiveSelf());

    TapPointer();  // 14: the fabricator screen for the first fabricator
    EXPECT_TRUE(At(GuiPath(GuiScreen::FabricatorScreen)).ActiveSelf());
    for (int phase = 14; phase < 23; ++phase) TapPointer();  // 15..23: nine purchases
    EXPECT_EQ(first().level, 10);
    TapPointer();  // 24
    TapPointer();  // 25: level 10, research panel
    EXPECT_TRUE(At(GuiPath(GuiScreen::FabricatorScreen) + "/#9").ActiveSelf());
    TapPointer();  // 26: research 1 starts
    EXPECT_EQ(game().upgradeInProgress, &first());
    TapPointer();  // 27: 60 skulls, speed-up panel
    EXPECT_EQ(game().skulls, 60);
    TapPointer();  // 28: the speed-up is paid; the tutorial ends

    EXPECT_EQ(tutorial().phase, 29);
    EXPECT_EQ(first().researchLvl, 1);
    EXPECT_EQ(game().upgradeInProgress, nullptr);
    EXPECT_EQ(game().skulls, 1);  // 60 minus the 59 whole minutes left
    EXPECT_TRUE(Undead_Creation_Sc::enableInput);
    EXPECT_FALSE(At(GuiPath(GuiScreen::Tutorial)).ActiveSelf());
    EXPECT_EQ(At("Main Camera").localPosition, (Vec3{1.6f, 23.27f, -15.22f}));
    // It ends on the factory, with no screen of its last steps left open.
    for (size_t screen : {1, 2, 3, 4, 5, 6, 8, 10})
        EXPECT_FALSE(At("GUI").Child(screen)->ActiveSelf()) << "GUI child " << screen;
    EXPECT_FALSE(Get<HUD_UI>("GUI").disableUIClick);
    EXPECT_FALSE(At("GUI/Tutorial Hint").ActiveSelf());
}

// Where the pointer must stand in each phase it is shown in: on the object the next tap's
// step is about (phase 12's tap closes the screen, 23's only moves on: the pointer stays on
// the buy button). Checked on the draw list of every shape a player holds.
TEST_F(TutorialTest, ThePointerStandsOnWhatEachStepNeedsAtEveryShape) {
    const std::pair<int, int> shapes[] = {{360, 640},  {360, 780},   {390, 844}, {412, 915},
                                          {768, 1024}, {1536, 2048}, {1280, 720}};
    auto target = [](int phase) -> std::string {
        if (phase == 0 || phase == 4) return "Deliveryman Gate";
        if (phase == 2 || phase == 13) return "Fabricators/Fabricator 1";
        if (phase >= 5 && phase <= 12) return GuiPath(GuiScreen::DeliverymanScreen) + "/#5/#3";
        if (phase >= 14 && phase <= 23) return GuiPath(GuiScreen::FabricatorScreen) + "/#7/#3";
        if (phase == 24) return GuiPath(GuiScreen::FabricatorScreen) + "/#8/#1";
        if (phase == 25 || phase == 26) return GuiPath(GuiScreen::FabricatorScreen) + "/#9/#2/#0";
        return GuiPath(GuiScreen::FabricatorScreen) + "/#9/#3/#1/#2";  // 27: skip
    };
    auto region = [](const DrawList& list, const SceneObject* o) -> const HitRegion* {
        for (const HitRegion& r : list.uiRegions)
            if (r.owner == o) return &r;
        for (const HitRegion& r : list.worldRegions)
            if (r.target == o) return &r;
        return nullptr;
    };
    DrawListBuilder builder;
    DrawList list;
    std::vector<std::string> hints;
    Frame();
    while (tutorial().phase < Tutorial_Sc::kOver) {
        int phase = tutorial().phase;
        SceneObject& hint = At("GUI/Tutorial Hint");
        EXPECT_TRUE(hint.ActiveInHierarchy()) << "no hint in phase " << phase;
        hints.push_back(hint.Get<TextLabel>()->text);
        if (!PointerShown()) {
            WaitForPhaseAfter(phase);
            ASSERT_NE(tutorial().phase, phase);
            continue;
        }
        for (auto [w, h] : shapes) {
            builder.Build(scene(), w, h, list);
            const HitRegion* on = region(list, &At(target(phase)));
            const HitRegion* p = region(list, &pointer());
            ASSERT_TRUE(on && p) << "phase " << phase << " at " << w << "x" << h;
            EXPECT_TRUE(on->Contains(p->x, p->y))
                << "phase " << phase << " at " << w << "x" << h << ": the pointer at " << p->x
                << "," << p->y << " is off " << target(phase) << " (" << on->x << "," << on->y
                << " " << on->w << "x" << on->h << ")";
            EXPECT_TRUE(p->x >= 0 && p->x <= w && p->y >= 0 && p->y <= h);
        }
        TapPointer();
    }
    ASSERT_EQ(hints.size(), 28u);  // phases 0 to 27; the tap in 27 ends the tutorial
    for (size_t phase = 0; phase < hints.size(); ++phase)
        EXPECT_FALSE(hints[phase].empty()) << "phase " << phase;
    EXPECT_FALSE(At("GUI/Tutorial Hint").ActiveSelf());
}

TEST_F(TutorialTest, WaitingPhasesIgnoreThePointerAndOtherArrivals) {
    Frame();
    TapPointer();  // phase 1: hidden, waiting for the delivery
    scene().Tap(pointer());
    Frame();
    EXPECT_EQ(tutorial().phase, 1);

    // An arrival in phase 2 does not move the tutorial on.
    WaitForPhaseAfter(1);
    ASSERT_EQ(tutorial().phase, 2);
    Undead_Creation_Sc& g = game();
    g.CreateUndead(1, AlphabeticNotation(1.0), nullptr, ArmourSet{});
    Undead_Sc& u = *g.undeadArmy.back();
    u.state = 4;
    u.targetLocation = u.object().localPosition;
    g.MovementTick();
    EXPECT_TRUE(g.undeadArmy.empty());
    EXPECT_EQ(tutorial().phase, 2);
}

// A game saved in phases 15 to 28 replays its phase on the fabricator screen, as the first
// run did: the screen is shown again for the first fabricator, so each step acts on it.
class TutorialReplayTest : public TutorialTest, public ::testing::WithParamInterface<int> {};

TEST_P(TutorialReplayTest, ASavedPhaseCompletesAsItWouldHave) {
    const int saved = GetParam();
    // What the earlier phases left behind.
    tutorial().phase = saved;
    man().level = 8;
    first().level = saved >= 26 ? 10 : 1 + (saved - 15);
    game().income = AlphabeticNotation(1e6);
    if (saved >= 27) {
        game().upgradeInProgress = &first();
        first().upgradeDatetime = runtime().clock.Now().AddHours(1);
    }
    if (saved == 28) game().skulls = 60;
    const int levelBefore = first().level;
    Frame();

    Fabricator_UI_Sc& screen = Get<Fabricator_UI_Sc>(GuiPath(GuiScreen::FabricatorScreen));
    if (saved <= 27) {
        EXPECT_TRUE(At(GuiPath(GuiScreen::FabricatorScreen)).ActiveSelf());
        EXPECT_EQ(screen.undead, &first());
    }
    if (saved <= 23) {
        EXPECT_GT(first().level, levelBefore);  // the replayed purchase
    } else if (saved == 26) {
        EXPECT_EQ(game().upgradeInProgress, &first());
    } else if (saved == 27) {
        EXPECT_TRUE(At(GuiPath(GuiScreen::FabricatorScreen) + "/#9/#3")
                        .ActiveSelf());  // the speed-up panel
    }

    for (int taps = 0; taps < 20 && tutorial().phase < Tutorial_Sc::kOver; ++taps) TapPointer();
    EXPECT_EQ(tutorial().phase, Tutorial_Sc::kOver);
    EXPECT_EQ(first().researchLvl, 1);
    EXPECT_EQ(game().upgradeInProgress, nullptr);
    EXPECT_LT(game().skulls, 60 * (saved == 27 ? 2 : 1));  // the speed-up was paid
    EXPECT_TRUE(Undead_Creation_Sc::enableInput);
}

INSTANTIATE_TEST_SUITE_P(Phases15To28, TutorialReplayTest, ::testing::Range(15, 29),
                         [](const auto& info) { return "Phase" + std::to_string(info.param); });

}  // namespace

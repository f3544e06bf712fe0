#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "screens/FabricatorScreenFixture.h"
#include "screens/Tutorial_Sc.h"

// A fabricator sleeps between its production steps and marker looks. Every path of the game
// that changes what it reads (its level, speed, research or multiplikator) must wake it, or
// the change shows late: a level bought would not bump the machine, a faster speed would
// make the next step late.
namespace {

class FabricatorWakeTest;

struct WakePath {
    const char* name;
    int type;                                // the fabricator the path changes
    void (*prepare)(FabricatorWakeTest& t);  // before the fabricator falls asleep
    void (*change)(FabricatorWakeTest& t);   // the path itself
};

void PrintTo(const WakePath& path, std::ostream* out) {
    *out << path.name;
}

class FabricatorWakeTest : public FabricatorScreenFixture,
                           public ::testing::WithParamInterface<WakePath> {
public:
    using FabricatorScreenFixture::Fab;
    using FabricatorScreenFixture::Frame;
    using FabricatorScreenFixture::game;
    using FabricatorScreenFixture::Get;
    using FabricatorScreenFixture::ui;

    Tutorial_Sc& tutorial() { return Get<Tutorial_Sc>(GuiPath(GuiScreen::Tutorial)); }
    // Fabricator 1 at `level`, its screen open.
    void Open(int level) {
        Fab(1).level = level;
        Fab(1).SetType();
        ui().Show(&Fab(1));
    }
    void StartResearch(double minutesLeft) {
        Fab(1).upgradeDatetime = Now() + TimeSpan::FromMinutes(minutesLeft);
        game().upgradeInProgress = &Fab(1);
    }
};

const WakePath kPaths[] = {
    {"ALevelBought", 1, [](FabricatorWakeTest& t) { t.Open(1); },
     [](FabricatorWakeTest& t) {
         t.ui().BuyOne();
         EXPECT_EQ(t.Fab(1).level, 2);
     }},
    {"TenLevelsBought", 1,
     [](FabricatorWakeTest& t) {
         t.Open(1);
         t.ui().SetMultiplikator(10);
     },
     [](FabricatorWakeTest& t) {
         t.ui().BuyOne();
         EXPECT_EQ(t.Fab(1).level, 11);
     }},
    {"TheMultiplierChosen", 1, [](FabricatorWakeTest& t) { t.Open(1); },
     [](FabricatorWakeTest& t) {
         t.ui().SetMultiplikator(50);
         EXPECT_EQ(t.Fab(1).multiplikator, 50);
     }},
    {"TheNextOneReleased", 2, [](FabricatorWakeTest& t) { t.Open(1); },
     [](FabricatorWakeTest& t) {
         t.ui().Show(&t.Fab(2));
         EXPECT_EQ(t.Fab(2).level, 1);
     }},
    {"ItsSpeedRecomputed", 1,
     [](FabricatorWakeTest& t) {
         t.Open(1);
         t.Fab(1).level = 26;  // a level set without its values
     },
     [](FabricatorWakeTest& t) {
         t.Fab(1).GetSpeed();
         EXPECT_EQ(t.Fab(1).speed, 2.0f);
     }},
    {"TheTutorialsLevel", 1,
     [](FabricatorWakeTest& t) {
         t.Open(1);
         t.tutorial().phase = 2;
     },
     [](FabricatorWakeTest& t) {
         t.tutorial().SetPhase(true);
         EXPECT_EQ(t.Fab(1).level, 2);
     }},
    {"TheTutorialsResearchLevel", 1,
     [](FabricatorWakeTest& t) {
         t.Open(1);
         t.tutorial().phase = 24;
     },
     [](FabricatorWakeTest& t) {
         t.tutorial().SetPhase(true);
         EXPECT_EQ(t.Fab(1).level, 10);
     }},
    {"AResearchBoughtOut", 1,
     [](FabricatorWakeTest& t) {
         t.Open(10);
         t.StartResearch(100);
         t.game().skulls = 500;
     },
     [](FabricatorWakeTest& t) {
         t.ui().BuySpeedUp();
         EXPECT_EQ(t.Fab(1).researchLvl, 1);
     }},
    {"AResearchFinishedByAVideo", 1, [](FabricatorWakeTest& t) { t.Open(10); },
     [](FabricatorWakeTest& t) {
         t.StartResearch(-0.5);  // started just now: the controller has not looked yet
         t.game().ad = Fabricator_UI_Sc::kAdTag;
         t.ui().Finished("rewardedVideo", ShowResult::Finished);
         EXPECT_EQ(t.Fab(1).researchLvl, 1);
     }},
    {"AResearchDoneOnTime", 1, [](FabricatorWakeTest& t) { t.Open(10); },
     [](FabricatorWakeTest& t) {
         t.StartResearch(0.5);
         // The controller looks every few seconds; after the frame it finished the research
         // in, the fabricator (whose turn came first) must be awake.
         for (int k = 0; k < 600 && t.Fab(1).researchLvl == 0; ++k) t.Frame();
         EXPECT_EQ(t.Fab(1).researchLvl, 1);
     }},
};

TEST_P(FabricatorWakeTest, ThePathWakesTheSleepingFabricator) {
    const WakePath& path = GetParam();
    game().income = AlphabeticNotation(1e30);
    path.prepare(*this);
    Run(1);
    Fabricator_Sc& f = Fab(path.type);
    ASSERT_TRUE(f.Sleeping()) << "asleep between its steps";
    path.change(*this);
    EXPECT_FALSE(f.Sleeping());
}

INSTANTIATE_TEST_SUITE_P(EveryPath, FabricatorWakeTest, ::testing::ValuesIn(kPaths),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

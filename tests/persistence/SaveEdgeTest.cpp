// The edges of what a saved game may hold, each from both sides: the last value the reader takes
// and the first it refuses (refused for its own field, the rest loaded), and the values it takes
// but brings back into play (a boost far ahead, walkers past the army limit).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "SaveTestSupport.h"
#include "persistence/SaveBounds.h"
#include "platform/engine/Animator.h"
#include "screens/GuiScreens.h"
#include "screens/Settings_UI_Sc.h"
#include "screens/Tutorial_Sc.h"
#include "simulation/Deliveryman_Sc.h"
#include "simulation/Fabricator_Sc.h"
#include "simulation/Undead_Creation_Sc.h"
#include "simulation/Undead_Sc.h"

namespace {

// The headless clock's start: the games below are saved a day before it.
const DateTime kSavedAt = DateTime::FromCivil(2025, 12, 31, 12);

std::string Ticks(DateTime t) {
    return R"({"ticks": )" + std::to_string(t.ticks) + "}";
}

struct WalkerJson {
    std::string state = "1";
    std::string type = "3";
    std::string speed = "0.1";
    std::string scaleZ = "1.4";
    std::string income = R"({"coefficient": 5.0, "magnitude": 1})";
    std::string Text() const {
        return R"({"state": )" + state +
               R"(, "targetLocation": {"x": -28.68, "y": -3.62, "z": -49.9},
            "type": )" +
               type + R"(, "speed": )" + speed + R"(, "income": )" + income + R"(,
            "position": {"x": -10.0, "y": -3.7, "z": -49.9},
            "scale": {"x": 1.4, "y": 1.4, "z": )" +
               scaleZ + "}}";
    }
};

std::string Army(const std::vector<WalkerJson>& walkers) {
    std::string s = R"(, "undeadArmy": [)";
    for (size_t i = 0; i < walkers.size(); ++i) s += (i ? ", " : "") + walkers[i].Text();
    return s + "]";
}
std::string Army(size_t count, WalkerJson w = {}) {
    return Army(std::vector<WalkerJson>(count, w));
}

// A game past its tutorial, saved at kSavedAt, with 77 skulls; each row adds to it. The settings
// record comes first unless settingsLast.
std::string Game(const std::string& controllerExtra = "", const std::string& extraObjects = "",
                 const std::string& settings = R"("maxZombies": 50)", bool settingsLast = false) {
    const std::string settingsRecord =
        R"("GUI/Settings Screen": {"Settings_UI_Sc": {)" + settings + "}}";
    return R"({"format": "undead-foundry-save", "version": 1, "keys": {"MainScene": {)" +
           (settingsLast ? "" : settingsRecord + ",") +
           R"("Main": {"Undead_Creation_Sc": {"skulls": 77, "offlineDate": )" + Ticks(kSavedAt) +
           controllerExtra + R"(}},
        "GUI/Tutorial": {"Tutorial_Sc": {"phase": 29}})" +
           extraObjects + (settingsLast ? "," + settingsRecord : "") + "}}}";
}

using Check = std::function<void(GameSession&)>;
struct EdgeRow {
    const char* name;
    std::string text;
    bool sound;  // loads in full (else: what is sound, one problem)
    Check check = [](GameSession&) {};
};

Undead_Creation_Sc& Controller(GameSession& g) {
    return *g.scene()->FindPath("Main")->Get<Undead_Creation_Sc>();
}
Fabricator_Sc& Fab(GameSession& g, int type) {
    return *g.scene()
                ->FindPath("Fabricators/Fabricator " + std::to_string(type))
                ->Get<Fabricator_Sc>();
}
Check ArmyOf(size_t n) {
    return [n](GameSession& g) { EXPECT_EQ(Controller(g).undeadArmy.size(), n); };
}
std::string Coefficient(double c) {
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", c);
    return text;
}
std::string Income(double c, std::int32_t m) {
    return R"(, "income": {"coefficient": )" + Coefficient(c) + R"(, "magnitude": )" +
           std::to_string(m) + "}";
}
std::string Research(int level, int lvl, int ads) {
    return R"(, "Fabricators/Fabricator 2": {"Fabricator_Sc": {"level": )" + std::to_string(level) +
           R"(, "researchLvl": )" + std::to_string(lvl) + R"(, "researchAds": )" +
           std::to_string(ads) + "}}";
}
const std::string kResearchOn2 =
    R"(, "upgradeInProgress": {"object": "Fabricators/Fabricator 2", "component": "Fabricator_Sc"})";

WalkerJson State(int s) {
    WalkerJson w;
    w.state = std::to_string(s);
    return w;
}
WalkerJson Speed(const char* s) {
    WalkerJson w;
    w.speed = s;
    return w;
}
WalkerJson ScaleZ(const char* z) {
    WalkerJson w;
    w.scaleZ = z;
    return w;
}

// 32 walkers of types 1 to 20 and again; the one at index 3 has a type that does not exist.
std::string ArmyWithABadFourth() {
    std::vector<WalkerJson> walkers(32);
    for (size_t i = 0; i < walkers.size(); ++i) walkers[i].type = std::to_string(1 + i % 20);
    walkers[3].type = "21";
    return Army(walkers);
}

const EdgeRow kRows[] = {
    // Walker states: 4 is the last on the way, 5 cashes in at once and is never saved.
    {"WalkerInState4", Game(Army({State(4)})), true, ArmyOf(1)},
    {"WalkerInState5", Game(Army({State(5), State(1)})), false, ArmyOf(1)},
    // Coefficients: the last double below 1000 at the top magnitude, then 1000 itself.
    {"CoefficientJustBelow1000", Game(Income(std::nextafter(1000.0, 0.0), 1'000'000)), true,
     [](GameSession& g) { EXPECT_EQ(Controller(g).income.coefficient, SaveBounds::kLargestCoefficient); }},
    {"CoefficientExactly1000", Game(Income(1000.0, 3)), false,
     [](GameSession& g) { EXPECT_TRUE(Controller(g).income.isZero()); }},
    {"MagnitudeOnePastTheTop", Game(Income(1.0, 1'000'001)), false},
    // Scales: z must be above 0; the smallest float above it is taken.
    {"WalkerScaleZZero", Game(Army({ScaleZ("0"), State(1)})), false, ArmyOf(1)},
    {"WalkerScaleZJustAboveZero", Game(Army({ScaleZ("1.401298464324817e-45")})), true, ArmyOf(1)},
    // Speeds: the slowest stretch's 0.1 is the least; 0 never arrives.
    {"WalkerSpeedZero", Game(Army({Speed("0"), State(2)})), false, ArmyOf(1)},
    {"WalkerSpeedJustBelowTheSlowest", Game(Army({Speed("0.099999999")})), false, ArmyOf(0)},
    {"WalkerSpeedTheSlowest", Game(Army({Speed("0.1")})), true, ArmyOf(1)},
    // One bad walker is left out alone; the others come back in their order.
    {"OneBadWalkerOfThirtyTwo",
     Game(ArmyWithABadFourth(), "", R"("maxZombies": 50)"), false,
     [](GameSession& g) {
         auto& army = Controller(g).undeadArmy;
         ASSERT_EQ(army.size(), 31u);
         for (size_t i = 0; i < army.size(); ++i) {
             size_t saved = i < 3 ? i : i + 1;
             EXPECT_EQ(army[i]->type, static_cast<int>(1 + saved % 20)) << i;
         }
     }},
    // The army limit, the settings read whichever record comes first: up to it the walkers come
    // back, past it they are cashed in at once (a limit lowered while the army was full).
    {"ArmyOfExactlyTheLimit", Game(Army(30), "", R"("maxZombies": 30)"), true, ArmyOf(30)},
    {"ArmyOneAboveTheLimit", Game(Army(31), "", R"("maxZombies": 30)"), true,
     [](GameSession& g) {
         EXPECT_EQ(Controller(g).undeadArmy.size(), 30u);
         EXPECT_EQ(static_cast<double>(Controller(g).income), 5000.0);  // the 31st's income
     }},
    {"ArmyLimitRecordAfterTheArmy", Game(Army(31), "", R"("maxZombies": 30)", true), true,
     ArmyOf(30)},
    // The highest limit: a full army of it loads, one walker more is beyond any game.
    {"ArmyOfTheHighestLimit",
     Game(Army(SaveBounds::kMaxMaxZombies), "",
          R"("maxZombies": )" + std::to_string(SaveBounds::kMaxMaxZombies)),
     true, ArmyOf(SaveBounds::kMaxMaxZombies)},
    {"ArmyOneAboveTheHighestLimit",
     Game(Army(SaveBounds::kMaxMaxZombies + 1), "",
          R"("maxZombies": )" + std::to_string(SaveBounds::kMaxMaxZombies)),
     false, ArmyOf(SaveBounds::kMaxMaxZombies)},
    // Army limits: the highest loads, one step more is beyond any game.
    {"ArmyLimitTheHighest", Game("", "", R"("maxZombies": 100000)"), true,
     [](GameSession& g) {
         EXPECT_EQ(g.scene()->FindPath(GuiPath(GuiScreen::SettingsScreen))->Get<Settings_UI_Sc>()->maxZombies, 100000);
     }},
    {"ArmyLimitBeyondAnyGame", Game("", "", R"("maxZombies": 100001)"), false},
    // Research: on a released fabricator only; researchAds at most researchLvl.
    {"ResearchOnALevelOneFabricator", Game(kResearchOn2, Research(1, 0, -1)), true,
     [](GameSession& g) { EXPECT_EQ(Controller(g).upgradeInProgress, &Fab(g, 2)); }},
    {"ResearchOnALockedFabricator", Game(kResearchOn2, Research(0, 0, -1)), false,
     [](GameSession& g) { EXPECT_EQ(Controller(g).upgradeInProgress, nullptr); }},
    {"ResearchAdsAtResearchLvl", Game("", Research(120, 2, 2)), true,
     [](GameSession& g) { EXPECT_EQ(Fab(g, 2).researchAds, 2); }},
    {"ResearchAdsAboveResearchLvl", Game("", Research(120, 2, 3)), false,
     [](GameSession& g) {
         EXPECT_EQ(Fab(g, 2).researchAds, -1);
         EXPECT_EQ(Fab(g, 2).researchLvl, 2);
     }},
    // The doubled multiplier needs a boost running at the save moment.
    {"MultiplierTwoWhileTheBoostRan",
     Game(R"(, "adsMultiplikator": 2, "bonusDateTimer": )" + Ticks(kSavedAt + TimeSpan{1})), true},
    {"MultiplierTwoAfterTheBoostEnded",
     Game(R"(, "adsMultiplikator": 2, "bonusDateTimer": )" + Ticks(kSavedAt)), false,
     [](GameSession& g) { EXPECT_EQ(Controller(g).adsMultiplikator, 1); }},
    {"MultiplierTwoWithoutABoost", Game(R"(, "adsMultiplikator": 2)"), false},
    // A boost at most 8 hours ahead of now (the launch, 2026-01-01 12:00) stays; one beyond (the
    // clock was turned back) ends 8 hours from now.
    {"BoostEightHoursAhead",
     Game(R"(, "bonusDateTimer": )" + Ticks(DateTime::FromCivil(2026, 1, 1, 20))), true,
     [](GameSession& g) {
         EXPECT_EQ(Controller(g).bonusDateTimer, DateTime::FromCivil(2026, 1, 1, 20));
     }},
    {"BoostBeyondEightHours",
     Game(R"(, "bonusDateTimer": )" + Ticks(DateTime::FromCivil(2026, 1, 1, 20) + TimeSpan{1})),
     true,
     [](GameSession& g) {
         EXPECT_EQ(Controller(g).bonusDateTimer, DateTime::FromCivil(2026, 1, 1, 20));
         bool noted = false;
         for (const Log::Line& l : g.runtime().log.Lines())
             noted = noted || l.text.find("it ends at 2026-01-01 20:00:00") != std::string::npos;
         EXPECT_TRUE(noted);
     }},
};

class SaveEdgeTest : public SaveFolderTest, public ::testing::WithParamInterface<EdgeRow> {};

TEST_P(SaveEdgeTest, TheLastValueLoadsAndTheFirstBeyondIsRefusedAlone) {
    const EdgeRow& row = GetParam();
    WriteFile(row.text);
    auto game = Launch();
    SaveManager& m = Manager(*game);
    EXPECT_EQ(m.loadOutcome,
              row.sound ? SaveManager::LoadOutcome::Loaded : SaveManager::LoadOutcome::LoadedSound)
        << m.loadReport;
    if (!row.sound) {
        int problems = 0;
        for (const Log::Line& l : game->runtime().log.Lines())
            if (l.text.rfind("save: unsound value skipped: ", 0) == 0) ++problems;
        EXPECT_EQ(problems, 1);
    }
    // The rest is loaded.
    EXPECT_EQ(Controller(*game).skulls, 77);
    EXPECT_EQ(Get<Tutorial_Sc>(*game, GuiPath(GuiScreen::Tutorial)).phase, 29);
    row.check(*game);
}

INSTANTIATE_TEST_SUITE_P(Edges, SaveEdgeTest, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.name); });

class TopAmountTest : public SaveFolderTest {};

// An income near the top of what a save holds, and a walker bringing as much again: the sum stops
// at the largest amount a save holds, so the game's next save loads in full.
TEST_F(TopAmountTest, ACashInAtTheTopStaysThereAndTheNextSaveLoads) {
    const std::string nearTop = R"({"coefficient": 999.5, "magnitude": 1000000})";
    WalkerJson w;
    w.state = "4";
    w.income = nearTop;
    std::string text = Game(Army({w}) + R"(, "income": )" + nearTop);
    // At the end of its last stretch: it arrives on the first movement tick.
    const std::string from = R"("targetLocation": {"x": -28.68, "y": -3.62, "z": -49.9})";
    text.replace(text.find(from), from.size(),
                 R"("targetLocation": {"x": -10.0, "y": -3.65, "z": -49.9})");
    WriteFile(text);
    {
        auto game = Launch();
        ASSERT_EQ(Manager(*game).loadOutcome, SaveManager::LoadOutcome::Loaded);
        Undead_Creation_Sc& g = Controller(*game);
        for (int i = 0; i < 10 && !g.undeadArmy.empty(); ++i) game->Step(0.031);
        ASSERT_TRUE(g.undeadArmy.empty());
        EXPECT_EQ(g.income.coefficient, SaveBounds::kLargestCoefficient);
        EXPECT_EQ(g.income.magnitude, SaveBounds::kMaxMagnitude);
        ASSERT_TRUE(game->Close());
    }
    auto again = Launch();
    EXPECT_EQ(Manager(*again).loadOutcome, SaveManager::LoadOutcome::Loaded)
        << Manager(*again).loadReport;
    EXPECT_EQ(Controller(*again).income.magnitude, SaveBounds::kMaxMagnitude);
}

class RestoredWalkerTest : public SaveFolderTest {};

// Facing, pose and the count of walkers on the last stretch follow from the saved state, as the
// route set them when the walker entered it.
TEST_F(RestoredWalkerTest, StatesOneTwoAndFourFaceStandAndCountAsTheRouteLeftThem) {
    struct Case {
        int state;
        bool facesForward;  // rotation0, else rotation180
        bool walks;         // the walk animation runs
        int walking;        // walkingZombies with this one walker restored
    };
    for (const Case& c :
         {Case{1, false, false, 0}, Case{2, true, false, 1}, Case{4, true, true, 1}}) {
        SCOPED_TRACE("state " + std::to_string(c.state));
        WriteFile(Game(Army({State(c.state)})));
        auto game = Launch();
        ASSERT_EQ(Manager(*game).loadOutcome, SaveManager::LoadOutcome::Loaded);
        Undead_Creation_Sc& g = Controller(*game);
        ASSERT_EQ(g.undeadArmy.size(), 1u);
        Undead_Sc& u = *g.undeadArmy[0];
        EXPECT_EQ(u.state, c.state);
        EXPECT_EQ(u.object().localRotation, c.facesForward ? g.rotation0 : g.rotation180);
        Animator* a = u.object().Get<Animator>();
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->enabled, c.walks);
        if (c.walks) {
            EXPECT_TRUE(a->GetBool("Walk"));
        }
        EXPECT_EQ(g.walkingZombies, c.walking);
        game.reset();
        GameSession::ResetClassState();
    }
}

}  // namespace

/*
 * Checks that a game's state comes back after a save, from single JSON values up to whole
 * launches. The first tests write a SaveRecord, dump it to text, parse it again and compare. The
 * scene tests launch a game on a temporary folder, change fields, save by closing, by SaveNow, by
 * running long enough or by losing focus, and then inspect the file or a second launch. In the
 * two-launch tests an inner scope ends the first game before the second starts, so the values can
 * reach it through the save file. The last tests drive SaveStore on its own, for failed writes and
 * for the choice of folder.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstring>

#include "SaveTestSupport.h"
#include "persistence/SavedRecords.h"
#include "platform/engine/CharacterRig.h"
#include "screens/GuiScreens.h"
#include "screens/Settings_UI_Sc.h"
#include "screens/Tutorial_Sc.h"
#include "simulation/Deliveryman_Sc.h"
#include "simulation/Fabricator_Sc.h"
#include "simulation/Undead_Creation_Sc.h"
#include "simulation/Undead_Sc.h"

namespace {

using nlohmann::ordered_json;

// Keeps the order in which the record holds its properties, so comparing the result with a list
// checks names and order at once.
std::vector<std::string> Names(const SaveRecord& r) {
    std::vector<std::string> names;
    for (const SaveProperty& p : r.Properties()) names.push_back(p.Name());
    return names;
}

// Parses with ordered_json, which keeps properties in the order of the text; nlohmann's plain json
// would sort them by key.
SaveRecord Parse(const char* text) {
    return SaveRecord::FromJson(ordered_json::parse(text));
}

TEST(SaveRecordTest, DoublesReadBackBitForBit) {
    // Values that a careless number format would damage: 0.1 and 1/3 have no exact binary form,
    // 5e-324 is the smallest double above zero, 1.7976931348623157e308 is the largest finite one,
    // and -0.0 differs from 0.0 in its sign alone.
    const double values[] = {
        0.1, 1.0 / 3, 5e-324, 999.9999999999999, 2.0, -0.0, 1.7976931348623157e308};
    for (double v : values) {
        SaveRecord r;
        r.WriteDouble("v", v);
        // Goes through dumped text rather than the JSON object in memory, so the printing and
        // parsing of digits is part of what is tested.
        SaveRecord back = SaveRecord::FromJson(ordered_json::parse(r.Json().dump()));
        double got = back.Properties()[0].AsDouble();
        // Compares bits because == treats -0.0 and 0.0 as equal and would miss a lost sign.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(got), std::bit_cast<std::uint64_t>(v)) << v;
    }
}

TEST(SaveRecordTest, NonFiniteDoublesAreRefusedWhenWritten) {
    // JSON has no notation for NaN or infinity, and nlohmann would dump them as null. Throwing at
    // the write makes the save fail instead of storing a value that cannot be read back.
    SaveRecord r;
    EXPECT_THROW(r.WriteDouble("v", std::nan("")), SaveValueError);
    EXPECT_THROW(r.WriteDouble("v", INFINITY), SaveValueError);
}

TEST(SaveRecordTest, EveryKindRoundTripsAndWrongTypesAreRefused) {
    SaveRecord inner;
    inner.WriteInt("a", 1);
    SaveRecord r;
    r.WriteInt("i", -7)
        .WriteBool("b", true)
        .WriteDouble("d", 2.5)
        .WriteDateTime("t", DateTime::FromCivil(2026, 3, 4, 5, 6, 7) + TimeSpan{1234567})
        .WriteString("s", "x")
        .WriteRecord("r", inner)
        .WriteList("l", {inner, inner})
        .WriteReference("ref", SaveReference{"Fabricators/Fabricator 3", "Fabricator_Sc"})
        .WriteReference("none", std::nullopt);
    // The names are compared first, because the indexes into p below count on the properties
    // coming back in the order they were written.
    SaveRecord back = SaveRecord::FromJson(ordered_json::parse(r.Json().dump()));
    EXPECT_EQ(Names(back),
              (std::vector<std::string>{"i", "b", "d", "t", "s", "r", "l", "ref", "none"}));
    auto p = back.Properties();
    EXPECT_EQ(p[0].AsInt(), -7);
    EXPECT_TRUE(p[1].AsBool());
    EXPECT_EQ(p[2].AsDouble(), 2.5);
    EXPECT_EQ(p[3].AsDateTime(), DateTime::FromCivil(2026, 3, 4, 5, 6, 7) + TimeSpan{1234567});
    EXPECT_EQ(p[4].AsString(), "x");
    EXPECT_EQ(p[5].AsRecord(), inner);
    EXPECT_EQ(p[6].AsList().size(), 2u);
    EXPECT_EQ(p[7].AsReference(), (SaveReference{"Fabricators/Fabricator 3", "Fabricator_Sc"}));
    EXPECT_EQ(p[8].AsReference(), std::nullopt);
    // The accessors throw on a value of another kind instead of converting it: true is not read as
    // 1, nor -7 as a bool or a date.
    EXPECT_THROW(p[1].AsInt(), SaveValueError);
    EXPECT_THROW(p[2].AsInt(), SaveValueError);  // 2.5 is no int
    EXPECT_THROW(p[0].AsBool(), SaveValueError);
    EXPECT_THROW(p[4].AsDouble(), SaveValueError);
    EXPECT_THROW(p[0].AsDateTime(), SaveValueError);
    // 2147483648 is one more than the largest 32-bit int, 2147483647, so it must be refused rather
    // than wrapped to a negative number.
    EXPECT_THROW(Parse(R"({"i": 2147483648})").Properties()[0].AsInt(), SaveValueError);
    // The shape is right here, an object with whole ticks, but a date before tick zero is refused
    // as well.
    EXPECT_THROW(Parse(R"({"t": {"ticks": -1}})").Properties()[0].AsDateTime(), SaveValueError);
}

TEST(BigNumberRecordTest, IsCoefficientThenMagnitudeAndReadsBackAsStored) {
    // Sets the fields one by one so that the unusual pair 0.05 and 2 reaches the writer as it is.
    // One step of magnitude is a factor of 1000, so the value is 0.05 * 1000 * 1000 = 50000, shown
    // as 50K.
    AlphabeticNotation a;
    a.coefficient = 0.05;  // not normal form: kept as is
    a.magnitude = 2;
    SaveRecord r = SavedRecords::WriteBigNumber(a);
    EXPECT_EQ(Names(r), (std::vector<std::string>{"coefficient", "magnitude"}));
    AlphabeticNotation back =
        SavedRecords::ReadBigNumber(SaveRecord::FromJson(ordered_json::parse(r.Json().dump())));
    EXPECT_EQ(back.coefficient, 0.05);
    EXPECT_EQ(back.magnitude, 2);
    EXPECT_EQ(back.ToString(), "50K");

    LargeNumber n(123456.0);
    // Both number classes share one record format: the same writer takes a LargeNumber, and just
    // the reader differs.
    LargeNumber m = SavedRecords::ReadLargeNumber(SavedRecords::WriteBigNumber(n));
    EXPECT_EQ(m.coefficient, n.coefficient);
    EXPECT_EQ(m.magnitude, n.magnitude);
}

TEST(BigNumberRecordTest, OnlyMagnitudeIsZeroAndOtherPropertiesAreSkipped) {
    // An absent coefficient stays 0, and zero times any power is zero, so a magnitude of 5 left
    // alone does not make a number.
    AlphabeticNotation a = SavedRecords::ReadBigNumber(Parse(R"({"magnitude": 5})"));
    EXPECT_EQ(a.coefficient, 0.0);
    EXPECT_TRUE(a.isZero());
    AlphabeticNotation b =
        SavedRecords::ReadBigNumber(Parse(R"({"colour": "red", "coefficient": 1.5})"));
    EXPECT_EQ(b.coefficient, 1.5);
    EXPECT_EQ(b.magnitude, 0);
}

// ---------------------------------------------------------------- through the scene

class SavedGameTest : public SaveFolderTest {};

TEST_F(SavedGameTest, RecordsAreWrittenWithTheNamesAndOrderOfThePart) {
    auto game = Launch();
    // Capture returns the document itself, so the names can be checked without reading the save
    // file.
    SaveDocument d = Manager(*game).Capture();
    auto names = [&](const char* path, const char* type) {
        const SaveRecord* r = d.Find("MainScene", path, type);
        // EXPECT_NE does not stop the test, so a missing record has to be handled here. The empty
        // list then fails the comparison as well, instead of a null pointer being followed.
        EXPECT_NE(r, nullptr) << path;
        return r ? Names(*r) : std::vector<std::string>{};
    };
    // These names are the file format. If one is renamed in the code, older saves hold it as an
    // unknown property, which loading skips, and the field silently keeps its default.
    EXPECT_EQ(names("Main", "Undead_Creation_Sc"),
              (std::vector<std::string>{"undeadArmy", "skulls", "rated", "upgradeInProgress",
                                        "parts", "income", "bonusDateTimer", "adsMultiplikator",
                                        "offlineDate", "statistics"}));
    EXPECT_EQ(names("Fabricators/Fabricator 7", "Fabricator_Sc"),
              (std::vector<std::string>{"level", "researchLvl", "researchAds", "upgradeDatetime"}));
    EXPECT_EQ(names("Delivery Road/Deliveryman", "Deliveryman_Sc"),
              (std::vector<std::string>{"level"}));
    EXPECT_EQ(names("GUI/Settings Screen", "Settings_UI_Sc"),
              (std::vector<std::string>{"musicOn", "soundOn", "maxZombies", "numberNotation",
                                        "batterySaver"}));
    EXPECT_EQ(names("GUI/Tutorial", "Tutorial_Sc"), (std::vector<std::string>{"phase"}));
}

TEST_F(SavedGameTest, EverySavedFieldSurvivesARestart) {
    // The small spans added to round times make a date that was rounded on its way through the
    // file compare unequal.
    const DateTime boost = DateTime::FromCivil(2026, 1, 1, 15) + TimeSpan{7};
    const DateTime research = DateTime::FromCivil(2026, 1, 2, 3) + TimeSpan{3};
    {
        // The values set below differ from those of a new game, so a field that was not restored
        // shows up as a mismatch.
        auto game = Launch();
        auto& g = Get<Undead_Creation_Sc>(*game, "Main");
        g.skulls = 4242;
        g.rated = true;
        // A pointer to an object in this scene. It cannot outlive the game, so the file holds a
        // reference by path and component type, which loading must resolve again.
        g.upgradeInProgress = &Get<Fabricator_Sc>(*game, "Fabricators/Fabricator 3");
        g.parts.coefficient = 0.05;
        g.parts.magnitude = 2;
        g.income = AlphabeticNotation(123.456789, 7);
        g.bonusDateTimer = boost;
        g.adsMultiplikator = 2;
        auto& f = Get<Fabricator_Sc>(*game, "Fabricators/Fabricator 3");
        f.level = 17;
        f.researchLvl = 2;
        f.researchAds = 1;
        f.upgradeDatetime = research;
        Get<Deliveryman_Sc>(*game, "Delivery Road/Deliveryman").level = 33;
        auto& s = Get<Settings_UI_Sc>(*game, GuiPath(GuiScreen::SettingsScreen));
        s.musicOn = false;
        s.soundOn = false;
        s.maxZombies = 70;
        Get<Tutorial_Sc>(*game, GuiPath(GuiScreen::Tutorial)).phase = 5;
        // Close writes the save that the next Launch reads. It is an ASSERT because the
        // comparisons below mean nothing if the save failed.
        ASSERT_TRUE(game->Close());
    }
    auto game = Launch();
    EXPECT_EQ(Manager(*game).loadOutcome, SaveManager::LoadOutcome::Loaded);
    auto& g = Get<Undead_Creation_Sc>(*game, "Main");
    EXPECT_EQ(g.skulls, 4242);
    EXPECT_TRUE(g.rated);
    // Compares with Fabricator 3 of the second game: the reference must lead to the new object at
    // the same path.
    EXPECT_EQ(g.upgradeInProgress, &Get<Fabricator_Sc>(*game, "Fabricators/Fabricator 3"));
    EXPECT_EQ(g.parts.coefficient, 0.05);
    EXPECT_EQ(g.parts.magnitude, 2);
    EXPECT_EQ(g.parts.ToString(), "50K");
    // The expected coefficient comes from the same constructor call, so anything the constructor
    // does to its arguments applies to both sides.
    EXPECT_EQ(g.income.coefficient, AlphabeticNotation(123.456789, 7).coefficient);
    EXPECT_EQ(g.income.magnitude, 7);
    EXPECT_EQ(g.bonusDateTimer, boost);
    EXPECT_EQ(g.adsMultiplikator, 2);
    auto& f = Get<Fabricator_Sc>(*game, "Fabricators/Fabricator 3");
    EXPECT_EQ(f.level, 17);
    EXPECT_EQ(f.researchLvl, 2);
    EXPECT_EQ(f.researchAds, 1);
    EXPECT_EQ(f.upgradeDatetime, research);
    // A neighbour that was never changed. It shows that records are matched by path and not just
    // by component type.
    EXPECT_EQ(Get<Fabricator_Sc>(*game, "Fabricators/Fabricator 4").level, 0);
    EXPECT_EQ(Get<Deliveryman_Sc>(*game, "Delivery Road/Deliveryman").level, 33);
    auto& s = Get<Settings_UI_Sc>(*game, GuiPath(GuiScreen::SettingsScreen));
    EXPECT_FALSE(s.musicOn);
    EXPECT_FALSE(s.soundOn);
    EXPECT_EQ(s.maxZombies, 70);
    // Saved in tutorial phase 5: loads phase 5 before any first frame (the replay is the
    // tutorial's).
    EXPECT_EQ(Get<Tutorial_Sc>(*game, GuiPath(GuiScreen::Tutorial)).phase, 5);
    // The deliveryman's speed comes from the loaded level on his first frame.
    game->Step(1.0 / 60);
    EXPECT_EQ(Get<Deliveryman_Sc>(*game, "Delivery Road/Deliveryman").speed,
              Deliveryman_Sc::SpeedOfLevel(33));
}

TEST_F(SavedGameTest, NoResearchLoadsAsNone) {
    {
        auto game = Launch();
        Get<Undead_Creation_Sc>(*game, "Main").upgradeInProgress = nullptr;
        ASSERT_TRUE(game->Close());
    }
    // No research is written as an explicit null rather than left out. The search text has no
    // space after the colon, so it also relies on the file being written in compact form.
    EXPECT_NE(ReadFile(SaveFile()).find("\"upgradeInProgress\":null"), std::string::npos);
    auto game = Launch();
    EXPECT_EQ(Get<Undead_Creation_Sc>(*game, "Main").upgradeInProgress, nullptr);
}

TEST_F(SavedGameTest, UnknownPropertiesAreSkippedAndAbsentOnesKeepTheirValue) {
    // Mixes what a reader must tolerate: unknown properties (someday, colour), a path that is not
    // in the scene, and records that carry just some of their fields.
    WriteFile(R"({"format": "undead-foundry-save", "version": 1, "keys": {"MainScene": {
        "Main": {"Undead_Creation_Sc": {"someday": [1, 2], "skulls": 9, "income": {"magnitude": 3}}},
        "Delivery Road/Deliveryman": {"Deliveryman_Sc": {"colour": "blue"}},
        "GUI/Settings Screen": {"Settings_UI_Sc": {"maxZombies": 80}},
        "Nowhere/At All": {"Fabricator_Sc": {"level": 3}}}}})");
    auto game = Launch();
    // Skipped extras do not count as damage: the outcome is Loaded, not LoadedSound, and no file
    // is moved aside.
    EXPECT_EQ(Manager(*game).loadOutcome, SaveManager::LoadOutcome::Loaded);
    auto& g = Get<Undead_Creation_Sc>(*game, "Main");
    EXPECT_EQ(g.skulls, 9);
    EXPECT_FALSE(g.rated);           // absent: default
    EXPECT_TRUE(g.income.isZero());  // only "magnitude": zero
    EXPECT_EQ(g.adsMultiplikator, 1);
    EXPECT_EQ(Get<Deliveryman_Sc>(*game, "Delivery Road/Deliveryman").level, 0);
    auto& s = Get<Settings_UI_Sc>(*game, GuiPath(GuiScreen::SettingsScreen));
    EXPECT_TRUE(s.musicOn);
    EXPECT_EQ(s.maxZombies, 80);
    EXPECT_EQ(Get<Tutorial_Sc>(*game, GuiPath(GuiScreen::Tutorial)).phase,
              -1);  // no record: a new game's phase
    EXPECT_TRUE(KeptAside().empty());
}

TEST_F(SavedGameTest, ThePhaseAboveTwentyNineLoadsAsTheEndOfTheTutorial) {
    WriteFile(R"({"format": "undead-foundry-save", "version": 1, "keys": {"MainScene": {
        "GUI/Tutorial": {"Tutorial_Sc": {"phase": 31}}}}})");
    auto game = Launch();
    // 31 is brought down to 29, the last phase, and this is not reported as damage either.
    EXPECT_EQ(Get<Tutorial_Sc>(*game, GuiPath(GuiScreen::Tutorial)).phase, 29);
    EXPECT_EQ(Manager(*game).loadOutcome, SaveManager::LoadOutcome::Loaded);
}

TEST_F(SavedGameTest, TheArmyComesBackAsLiveWalkersInTheSameOrder) {
    // Holds copies of the state, since the walkers themselves are gone once the first game ends.
    std::vector<SavedRecords::WalkerState> before;
    int walkingBefore = 0;
    {
        auto game = Launch();
        auto& g = Get<Undead_Creation_Sc>(*game, "Main");
        Get<Tutorial_Sc>(*game, GuiPath(GuiScreen::Tutorial)).phase = 29;
        game->Step(1.0 / 60);
        // The types are deliberately out of order, so an army that came back sorted would fail.
        // After each walker 40 steps of 0.031 s pass, about 1.24 s, which leaves the five at
        // different points of the route.
        for (int type : {1, 7, 13, 20, 4}) {
            g.CreateUndead(type, AlphabeticNotation(10.0 * type), nullptr, ArmourSet{});
            for (int i = 0; i < 40; ++i) game->Step(0.031);  // spread them along the route
        }
        ASSERT_EQ(g.undeadArmy.size(), 5u);
        g.SyncArmy();  // the tick moves them in the army's packed state
        for (Undead_Sc* u : g.undeadArmy) {
            SavedRecords::WalkerState w;
            w.state = u->state;
            w.targetLocation = u->targetLocation;
            w.type = u->type;
            w.speed = u->speed;
            w.income = u->income;
            w.position = u->object().localPosition;
            w.scale = u->object().localScale;
            before.push_back(w);
        }
        // Kept apart from the army because the counter is not among the saved properties; loading
        // has to bring it back to the same number.
        walkingBefore = g.walkingZombies;
        ASSERT_TRUE(Manager(*game).SaveNow());
    }  // no close: the game is killed here
    auto game = Launch();
    auto& g = Get<Undead_Creation_Sc>(*game, "Main");
    ASSERT_EQ(g.undeadArmy.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) {
        SCOPED_TRACE(i);
        Undead_Sc& u = *g.undeadArmy[i];
        EXPECT_TRUE(u.object().ActiveInHierarchy());
        EXPECT_EQ(u.state, before[i].state);
        EXPECT_EQ(u.targetLocation, before[i].targetLocation);
        EXPECT_EQ(u.type, before[i].type);
        // Compared exactly, without a tolerance, because doubles are stored so that they read back
        // unchanged.
        EXPECT_EQ(u.speed, before[i].speed);
        EXPECT_EQ(u.income.coefficient, before[i].income.coefficient);
        EXPECT_EQ(u.income.magnitude, before[i].income.magnitude);
        EXPECT_EQ(u.object().localPosition, before[i].position);
        EXPECT_EQ(u.object().localScale, before[i].scale);
    }
    EXPECT_EQ(g.walkingZombies, walkingBefore);
    // They walk on and cash in: the income total grows by their incomes.
    for (int i = 0; i < 3000 && !g.undeadArmy.empty(); ++i) game->Step(0.031);
    // The loop above stops after 3000 steps, 93 s of play, so a restored walker that got stuck
    // fails here instead of hanging the test.
    EXPECT_TRUE(g.undeadArmy.empty());
    EXPECT_EQ(g.walkingZombies, 0);
    // Each walker carries ten times its type, so the total is 10 * 45 = 450 if each one pays
    // exactly once. The tolerance allows for rounding in the additions.
    EXPECT_NEAR(static_cast<double>(g.income), 10.0 * (1 + 7 + 13 + 20 + 4), 1e-9);
}

// Every sprite path a walker's rig wears, slot by slot.
std::vector<std::string> Worn(const CharacterRig& rig) {
    // The slots are listed in a fixed order, so equal lists mean equal sprites in equal places. A
    // sprite slot added to the rig must be added here too, or its loss after loading goes
    // unnoticed.
    std::vector<std::string> paths{rig.beard.Path(),  rig.ears.Path(),
                                   rig.hair.Path(),   rig.head.Path(),
                                   rig.helmet.Path(), rig.primaryMeleeWeapon.Path(),
                                   rig.load.Path()};
    for (const Sprite& s : rig.body) paths.push_back(s.Path());
    for (const CharacterRig::Expression& e : rig.expressions)
        for (const Sprite* s : {&e.eyebrows, &e.eyes, &e.mouth}) paths.push_back(s->Path());
    for (const Sprite& s : rig.armour) paths.push_back(s.Path());
    return paths;
}

TEST_F(SavedGameTest, TheRestoredArmyWearsTheSpritesItWore) {
    std::vector<std::vector<std::string>> before;
    {
        auto game = Launch();
        auto& g = Get<Undead_Creation_Sc>(*game, "Main");
        Get<Tutorial_Sc>(*game, GuiPath(GuiScreen::Tutorial)).phase = 29;
        game->Step(1.0 / 60);
        // The first and last types too: each is dressed by its own fabricator.
        for (const char* path : {"Fabricators/Fabricator 3", "Fabricators/Fabricator 12",
                                 "Fabricators/Fabricator 1", "Fabricators/Fabricator 20"}) {
            // Level and research are set before SetType and SetArmour, and those run before the
            // fabricator's type, look and armour are handed to CreateUndead. In another order the
            // walker could be dressed from stale values.
            auto& f = Get<Fabricator_Sc>(*game, path);
            f.level = 1;
            f.researchLvl = 5;  // armour, helmet and weapon
            f.SetType();
            f.SetArmour();
            g.CreateUndead(f.type, f.income, f.look, f.armour);
        }
        ASSERT_EQ(g.undeadArmy.size(), 4u);
        EXPECT_EQ(g.undeadArmy[3]->type, 20);
        for (Undead_Sc* u : g.undeadArmy) {
            ASSERT_NE(u->model, nullptr);
            before.push_back(Worn(*u->model));
        }
        // Guards the comparison further down: if the walkers looked alike or wore no helmet,
        // mixed-up or missing sprites could still compare equal.
        EXPECT_NE(before[0], before[1]);
        EXPECT_FALSE(g.undeadArmy[0]->model->helmet.IsNone());
        ASSERT_TRUE(Manager(*game).SaveNow());
    }
    auto game = Launch();
    game->Step(1.0 / 60);  // the restored walkers are dressed on the first frame
    auto& g = Get<Undead_Creation_Sc>(*game, "Main");
    ASSERT_EQ(g.undeadArmy.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) {
        ASSERT_NE(g.undeadArmy[i]->model, nullptr);
        EXPECT_EQ(Worn(*g.undeadArmy[i]->model), before[i]) << i;
    }
}

TEST_F(SavedGameTest, APeriodicSaveStoresTheSaveMomentAsOfflineDate) {
    DateTime savedAt;
    {
        auto game = Launch();
        game->Step(1.0 / 60);
        // 31 s of play in single frames, enough to pass the periodic save at 30 s but not to reach
        // another one.
        for (int i = 0; i < 31 * 60; ++i) game->Step(1.0 / 60);  // no focus loss, ever
        // Taken from the game's clock, not the computer's, because the steps above advance the
        // game's time far faster than real time. The live offlineDate stays unset: the save moment
        // goes into the saved record alone.
        savedAt = game->runtime().clock.Now();
        // The game is killed here: no close, no focus loss.
        EXPECT_EQ(Get<Undead_Creation_Sc>(*game, "Main").offlineDate, DateTime::MinValue());
    }
    auto game = Launch();
    DateTime offline = Get<Undead_Creation_Sc>(*game, "Main").offlineDate;
    EXPECT_GT(offline, DateTime::MinValue());
    EXPECT_LE(offline, savedAt);
    // The save falls about one second before savedAt, since 31 s were played and it came at 30 s.
    // The limit of 1.5 s leaves some room for frame timing.
    EXPECT_GE(offline, savedAt - TimeSpan::FromSeconds(1.5));  // the save at 30 s of play
}

TEST_F(SavedGameTest, FocusLossAndPauseSave) {
    auto game = Launch();
    game->Step(1.0 / 60);
    // The skulls change before each event, so finding 5 and then 6 in the file proves that focus
    // loss and pause each wrote a save of their own.
    Get<Undead_Creation_Sc>(*game, "Main").skulls = 5;
    game->scene()->SendFocus(false);
    EXPECT_NE(ReadFile(SaveFile()).find("\"skulls\":5"), std::string::npos);
    Get<Undead_Creation_Sc>(*game, "Main").skulls = 6;
    game->scene()->SendPause(true);
    EXPECT_NE(ReadFile(SaveFile()).find("\"skulls\":6"), std::string::npos);
}

TEST(SaveStoreTest, AFailedWriteKeepsTheOldSaveAndSaysSo) {
    SaveStore store;
    Log log;
    auto medium = std::make_unique<MemorySaveMedium>();
    // The reference is taken before the move, because the store owns the medium afterwards and the
    // test still needs to switch failWrites and read the text.
    MemorySaveMedium& m = *medium;
    store.SetMedium(std::move(medium));
    SaveDocument d;
    d.Put("K", "Main", "X", SaveRecord().WriteInt("a", 1));
    ASSERT_TRUE(store.Save(d, log));
    std::string old = *m.text;
    m.failWrites = true;
    // The second document differs from the first, so a failed save that had replaced the text
    // would be seen in the comparison with old.
    d.Put("K", "Main", "X", SaveRecord().WriteInt("a", 2));
    EXPECT_FALSE(store.Save(d, log));
    EXPECT_EQ(*m.text, old);
    ASSERT_FALSE(log.Lines().empty());
    EXPECT_EQ(log.Lines().back().level, Log::Level::Warning);
}

TEST(SaveStoreTest, TheFolderComesFromTheFlagThenTheVariableThenXdg) {
    // Environment variables belong to the whole process, so the destructor puts them back even if
    // the test ends early; other tests would otherwise see the changed values.
    struct Restore {
        std::vector<std::pair<const char*, std::optional<std::string>>> saved;
        Restore() {
            for (const char* n : {SaveStore::kFolderVariable, "XDG_DATA_HOME", "HOME"}) {
                const char* v = std::getenv(n);
                // An empty optional stands for a variable that was not set, as opposed to one set
                // to an empty string. The destructor needs the difference to choose between setenv
                // and unsetenv.
                saved.emplace_back(n, v ? std::optional<std::string>(v) : std::nullopt);
            }
        }
        ~Restore() {
            for (auto& [n, v] : saved) v ? setenv(n, v->c_str(), 1) : unsetenv(n);
        }
    } restore;
    // A folder given directly is used as it stands, so this holds whatever the environment
    // contains at the start. The steps below then take the sources away one at a time, each
    // relying on the variables left by the step before.
    EXPECT_EQ(SaveStore::ResolveFolder("/x/y"), "/x/y");
    setenv(SaveStore::kFolderVariable, "/from/env", 1);
    EXPECT_EQ(SaveStore::ResolveFolder(""), "/from/env");
    unsetenv(SaveStore::kFolderVariable);
    setenv("XDG_DATA_HOME", "/xdg", 1);
    EXPECT_EQ(SaveStore::ResolveFolder(""), "/xdg/undead-foundry");
    setenv(SaveStore::kFolderVariable, "", 1);  // set but empty: as if unset
    EXPECT_EQ(SaveStore::ResolveFolder(""), "/xdg/undead-foundry");
    setenv("XDG_DATA_HOME", "relative", 1);  // not absolute: ignored
    setenv("HOME", "/home/p", 1);
    // With no usable XDG_DATA_HOME the folder falls back to .local/share under HOME, the default
    // that the XDG convention names.
    EXPECT_EQ(SaveStore::ResolveFolder(""), "/home/p/.local/share/undead-foundry");
    setenv("XDG_DATA_HOME", "", 1);  // empty: ignored too
    EXPECT_EQ(SaveStore::ResolveFolder(""), "/home/p/.local/share/undead-foundry");
    setenv("HOME", "", 1);  // nowhere to save
    EXPECT_EQ(SaveStore::ResolveFolder(""), "");
}

}  // namespace

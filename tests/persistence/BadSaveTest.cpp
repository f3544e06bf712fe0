/*
 * Writes damaged saves into a save folder, launches the game on them and checks what survives.
 * Texts that cannot be read as a save must lead to a new game, while texts with bad values must
 * keep their sound records; either way one untouched copy is kept aside. One parameterised test
 * takes each text through a first launch, a kill, a relaunch, a clean close and a last launch. The
 * remaining tests cover the neighbouring cases: a permitted research, time away after a rewrite,
 * nesting at the limit, and a folder or pipe in the save's place.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "SaveTestSupport.h"
#include "bonuses/Offline_Income_Ui_Sc.h"
#include "persistence/SaveBounds.h"
#include "screens/GuiScreens.h"
#include "screens/Settings_UI_Sc.h"
#include "screens/Tutorial_Sc.h"
#include "simulation/Deliveryman_Sc.h"
#include "simulation/Fabricator_Sc.h"
#include "simulation/Undead_Creation_Sc.h"

namespace {

// The argument is pasted in unchecked as the members of "MainScene", so it must be comma-separated
// "path": {...} pairs without outer braces. The three closing braces end the scene, "keys" and the
// document.
std::string Save(const std::string& objects) {
    return R"({"format": "undead-foundry-save", "version": 1, "keys": {"MainScene": {)" + objects +
           "}}}";
}
// A sound game in tutorial phase 12 with 77 skulls, deliveryman level 4; each case breaks a part.
std::string SoundGame(const std::string& controllerExtra = "",
                      const std::string& extraObjects = "") {
    // Both extras must begin with a comma: the first continues the controller's record after
    // "skulls", the second adds objects after the tutorial. An extra may repeat a key: "skulls":
    // -5 then follows "skulls": 77, and the cases that do so expect the later value to count.
    return Save(R"("Main": {"Undead_Creation_Sc": {"skulls": 77)" + controllerExtra + R"(}},
        "Delivery Road/Deliveryman": {"Deliveryman_Sc": {"level": 4}},
        "GUI/Tutorial": {"Tutorial_Sc": {"phase": 12}})" +
                extraObjects);
}

// The name becomes the end of the test's name, so it must be unique and hold only letters, digits
// or underscores. The phase is read only when newGame is false.
struct BadCase {
    const char* name;
    std::string text;
    bool newGame;    // true: nothing is loaded; false: the sound part is loaded
    int phase = 12;  // the tutorial phase after loading
};

// SaveFolderTest already brings in the GoogleTest fixture base, so the parameter comes through
// WithParamInterface; TestWithParam would add that base a second time.
class BadSaveTest : public SaveFolderTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadSaveTest, TheGameStartsTheFileIsKeptAsideAndTheLogSaysSo) {
    const BadCase& c = GetParam();
    WriteFile(c.text);
    auto game = Launch();  // must not crash
    SaveManager& m = Manager(*game);

    std::vector<std::string> aside = KeptAside();
    // ASSERT, because aside[0] is used from here to the end of the test and an empty list would be
    // read out of range.
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadFile(aside[0]), c.text);  // kept byte for byte
    bool warned = false;
    for (const Log::Line& l : game->runtime().log.Lines())
        if (l.level == Log::Level::Warning && l.text.find(aside[0]) != std::string::npos)
            warned = true;
    EXPECT_TRUE(warned) << "no warning names " << aside[0];

    if (c.newGame) {
        EXPECT_EQ(m.loadOutcome, SaveManager::LoadOutcome::BrokenNewGame);
        EXPECT_NE(m.loadReport.find("a new game starts"), std::string::npos) << m.loadReport;
        // -1 is the phase of a game that has loaded nothing, so the 12 in the file must not have
        // come through.
        EXPECT_EQ(Get<Tutorial_Sc>(*game, GuiPath(GuiScreen::Tutorial)).phase, -1);
        EXPECT_EQ(game->runtime().notice.Text(), SaveManager::kNoticeUnreadableAside);
    } else {
        EXPECT_EQ(m.loadOutcome, SaveManager::LoadOutcome::LoadedSound);
        EXPECT_NE(m.loadReport.find("loaded what is sound"), std::string::npos) << m.loadReport;
        // Phase and deliveryman level sit in other records than most of the faults, so finding
        // them intact shows that one bad record does not take the rest with it. PhaseFarOut
        // damages the phase itself and therefore expects -1.
        EXPECT_EQ(Get<Tutorial_Sc>(*game, GuiPath(GuiScreen::Tutorial)).phase, c.phase);
        EXPECT_EQ(Get<Deliveryman_Sc>(*game, "Delivery Road/Deliveryman").level, 4);
        EXPECT_EQ(game->runtime().notice.Text(), SaveManager::kNoticeUnsoundCopied);
    }
    // Values no game produces never reach the fields.
    auto& g = Get<Undead_Creation_Sc>(*game, "Main");
    EXPECT_GE(g.skulls, 0);
    // The reference may be null, as when the save names a fabricator that does not exist. If one
    // is set, its target must still have research left: level 5 is the finished one.
    if (g.upgradeInProgress) {
        EXPECT_LT(g.upgradeInProgress->researchLvl, 5);
    }
    EXPECT_TRUE(std::isfinite(g.income.coefficient));
    EXPECT_TRUE(std::isfinite(g.parts.coefficient));
    int maxZombies = Get<Settings_UI_Sc>(*game, GuiPath(GuiScreen::SettingsScreen)).maxZombies;
    // The two army limit cases, 2000000000 and -50, fall on either side of this range; the others
    // check that the value stays inside it too.
    EXPECT_TRUE(maxZombies >= SaveBounds::kMinMaxZombies &&
                maxZombies <= SaveBounds::kMaxMaxZombies)
        << maxZombies;

    // Killed before its first save: the next launch still finds what was sound.
    game.reset();
    // The first game was destroyed without Close and without a single Step, so this launch sees
    // only what the first launch itself left on disk.
    auto afterKill = Launch();
    if (c.newGame) {
        // NewGame, not BrokenNewGame: the broken file no longer stands in the save's place, so it
        // is not met and reported a second time.
        EXPECT_EQ(Manager(*afterKill).loadOutcome, SaveManager::LoadOutcome::NewGame);
    } else {
        // Loaded, not LoadedSound: the first launch already wrote the sound part back as a save,
        // so nothing is left to reject.
        EXPECT_EQ(Manager(*afterKill).loadOutcome, SaveManager::LoadOutcome::Loaded)
            << Manager(*afterKill).loadReport;
        EXPECT_EQ(Get<Tutorial_Sc>(*afterKill, GuiPath(GuiScreen::Tutorial)).phase, c.phase);
        EXPECT_EQ(Get<Deliveryman_Sc>(*afterKill, "Delivery Road/Deliveryman").level, 4);
    }
    // Still one copy: the relaunch had nothing to set aside.
    EXPECT_EQ(KeptAside().size(), 1u);

    // The game plays on and its next save is a sound file; the kept copy stays.
    for (int i = 0; i < 30; ++i) afterKill->Step(1.0 / 60);
    ASSERT_TRUE(afterKill->Close());
    EXPECT_EQ(ReadFile(aside[0]), c.text);
    // The game is destroyed before the next launch, so two games never share the save folder.
    afterKill.reset();
    auto again = Launch();
    EXPECT_EQ(Manager(*again).loadOutcome, SaveManager::LoadOutcome::Loaded);
}

// Arrays nested levels deep inside a record's unknown property.
std::string Nested(int levels) {
    // Nested(2) gives "deep": [[]], the innermost array being empty. The brackets balance, so
    // depth is the only thing that can make the text unreadable.
    return SoundGame(R"(, "deep": )" + std::string(static_cast<size_t>(levels), '[') +
                     std::string(static_cast<size_t>(levels), ']'));
}
// The levels a save's own structure takes around a property's value: the document, "keys",
// "MainScene", "Main" and the record.
constexpr int kRecordDepth = 5;

// Half the text ends before the closing braces, so it is not valid JSON and not even its intact
// first half may be loaded.
std::string Truncated() {
    std::string full = SoundGame();
    return full.substr(0, full.size() / 2);
}

// The cases that start a new game come first: there the text, its format, version, nesting or
// structure is wrong. In the others the structure holds and only a value is bad. 1e400 does not
// fit a double and spoils the whole file, while 1e300 fits and is only an unsound coefficient.
// BinaryJunk passes its length because its first byte is zero, which would otherwise end the
// string at once.
const BadCase kCases[] = {
    {"Truncated", Truncated(), true},
    {"Empty", "", true},
    {"NotJson", "skulls = 5\n", true},
    {"BinaryJunk", std::string("\x00\xff\xfe{", 4), true},
    {"NaNLiteral", SoundGame(R"(, "income": {"coefficient": NaN, "magnitude": 1})"), true},
    {"NumberBeyondDouble", SoundGame(R"(, "income": {"coefficient": 1e400, "magnitude": 1})"),
     true},
    {"NotAnObject", "[1, 2, 3]", true},
    {"OtherFormat", R"({"format": "other-game", "version": 1, "keys": {}})", true},
    {"NewerVersion", R"({"format": "undead-foundry-save", "version": 2, "keys": {}})", true},
    {"OlderVersion", R"({"format": "undead-foundry-save", "version": 0, "keys": {}})", true},
    {"FormatIsANumber", R"({"format":1})", true},
    {"FormatIsAList", R"({"format": ["undead-foundry-save"], "version": 1, "keys": {}})", true},
    {"VersionIsText", R"({"format": "undead-foundry-save", "version": "1", "keys": {}})", true},
    {"VersionIsAFraction", R"({"format": "undead-foundry-save", "version": 1.5, "keys": {}})",
     true},
    {"VersionHuge",
     R"({"format": "undead-foundry-save", "version": 18446744073709551615, "keys": {}})", true},
    {"KeysIsAList", R"({"format": "undead-foundry-save", "version": 1, "keys": [1]})", true},
    {"KeyIsNotAnObject", Save(R"("Main": 5)"), true},
    {"NestedEightyThousandLevels", Nested(87000), true},
    {"NestedOneLevelTooDeep", Nested(SaveStore::kMaxDepth - kRecordDepth + 1), true},
    {"RecordIsNotAnObject", Save(R"("Main": {"Undead_Creation_Sc": 5})"), true},
    {"SkullsAsText", SoundGame(R"(, "rated": true, "skulls": "lots")"), false},
    {"SkullsHuge", SoundGame(R"(, "skulls": 1000000000000000000000000000000)"), false},
    {"SkullsNegative", SoundGame(R"(, "skulls": -5)"), false},
    {"RatedAsNumber", SoundGame(R"(, "rated": 1)"), false},
    {"CoefficientHuge", SoundGame(R"(, "income": {"coefficient": 1e300, "magnitude": 1})"), false},
    {"CoefficientNegative", SoundGame(R"(, "parts": {"coefficient": -3.0, "magnitude": 1})"),
     false},
    {"CoefficientNull", SoundGame(R"(, "income": {"coefficient": null, "magnitude": 1})"), false},
    {"MagnitudeHuge", SoundGame(R"(, "income": {"coefficient": 1.5, "magnitude": 2147483647})"),
     false},
    {"DateAsText", SoundGame(R"(, "offlineDate": "yesterday")"), false},
    {"DateBeforeYearOne", SoundGame(R"(, "bonusDateTimer": {"ticks": -10})"), false},
    {"MultiplierTen", SoundGame(R"(, "adsMultiplikator": 10)"), false},
    {"ResearchOfAMissingFabricator",
     SoundGame(
         R"(, "upgradeInProgress": {"object": "Fabricators/Fabricator 99", "component": "Fabricator_Sc"})"),
     false},
    {"ArmyNotAList", SoundGame(R"(, "undeadArmy": {"state": 1})"), false},
    {"WalkerInStateNine", SoundGame(R"(, "undeadArmy": [{"state": 9, "type": 3}])"), false},
    {"WalkerWithoutType", SoundGame(R"(, "undeadArmy": [{"state": 1}])"), false},
    {"NegativeLevel",
     SoundGame("", R"(, "Fabricators/Fabricator 2": {"Fabricator_Sc": {"level": -3}})"), false},
    {"LevelFarOut",
     SoundGame("", R"(, "Fabricators/Fabricator 2": {"Fabricator_Sc": {"level": 2000000000}})"),
     false},
    {"ResearchLevelSix",
     SoundGame("", R"(, "Fabricators/Fabricator 2": {"Fabricator_Sc": {"researchLvl": 6}})"),
     false},
    {"ResearchRunningOnAFinishedFabricator",
     SoundGame(
         R"(, "upgradeInProgress": {"object": "Fabricators/Fabricator 2", "component": "Fabricator_Sc"})",
         R"(, "Fabricators/Fabricator 2": {"Fabricator_Sc": {"level": 700, "researchLvl": 5}})"),
     false},
    {"HugeArmyLimit",
     SoundGame("", R"(, "GUI/Settings Screen": {"Settings_UI_Sc": {"maxZombies": 2000000000}})"),
     false},
    {"NegativeArmyLimit",
     SoundGame("", R"(, "GUI/Settings Screen": {"Settings_UI_Sc": {"maxZombies": -50}})"), false},
    {"PhaseFarOut", Save(R"("Delivery Road/Deliveryman": {"Deliveryman_Sc": {"level": 4}},
        "GUI/Tutorial": {"Tutorial_Sc": {"phase": 12, "phase": 99999}})"),
     false, -1},
};

// The other side of the research rule: a research running on level 4 is a sound game.
class RunningResearchTest : public SaveFolderTest {};
// Differs from ResearchRunningOnAFinishedFabricator only in the level, 4 instead of 5, which pins
// the edge of the rule. The check compares addresses: the saved path must lead to the scene's own
// fabricator.
TEST_F(RunningResearchTest, ALastResearchOnLevelFourLoads) {
    WriteFile(SoundGame(
        R"(, "upgradeInProgress": {"object": "Fabricators/Fabricator 2", "component": "Fabricator_Sc"})",
        R"(, "Fabricators/Fabricator 2": {"Fabricator_Sc": {"level": 700, "researchLvl": 4}})"));
    auto game = Launch();
    EXPECT_EQ(Manager(*game).loadOutcome, SaveManager::LoadOutcome::Loaded);
    EXPECT_EQ(Get<Undead_Creation_Sc>(*game, "Main").upgradeInProgress,
              &Get<Fabricator_Sc>(*game, "Fabricators/Fabricator 2"));
    EXPECT_TRUE(KeptAside().empty());
}

// The sound part is saved with the loaded offline moment, not the launch's: a game killed before
// its next save is still offered its time away at the next launch.
class SoundPartTest : public SaveFolderTest {};
TEST_F(SoundPartTest, TheRewrittenSaveKeepsTheLoadedOfflineDateSoTheTimeAwayIsStillOffered) {
    // One hour before the default launch date, which gives the 3600 seconds expected at the end.
    const DateTime left = GameSession::Options().launchDate.AddHours(-1);
    // The negative skulls are there to make the save unsound, so that the launch rewrites it; the
    // date beside them is valid and must survive that rewrite.
    WriteFile(Save(R"("Main": {"Undead_Creation_Sc": {"skulls": -5, "offlineDate": {"ticks": )" +
                   std::to_string(left.ticks) + R"(}}},
        "Fabricators/Fabricator 1": {"Fabricator_Sc": {"level": 30}},
        "GUI/Tutorial": {"Tutorial_Sc": {"phase": 29}})"));
    {
        auto game = Launch();
        ASSERT_EQ(Manager(*game).loadOutcome, SaveManager::LoadOutcome::LoadedSound);
        ASSERT_EQ(KeptAside().size(), 1u);
        // Read while the game is open but before any Step, so the file holds what the launch
        // wrote. Had the launch's own date been written, the time away would shrink to nothing at
        // the next start.
        auto saved = nlohmann::ordered_json::parse(ReadFile(SaveFile()));
        EXPECT_EQ(saved["keys"]["MainScene"]["Main"]["Undead_Creation_Sc"]["offlineDate"]["ticks"],
                  left.ticks);
    }  // killed before its first frame
    auto game = Launch();
    EXPECT_EQ(Manager(*game).loadOutcome, SaveManager::LoadOutcome::Loaded);
    // The offer is checked after one frame, since launching alone does not run one.
    game->Step(1.0 / 60);
    auto& offline = Get<Offline_Income_Ui_Sc>(*game, GuiPath(GuiScreen::OfflineIncomeScreen));
    ASSERT_EQ(offline.shows, 1);
    const double rate =
        static_cast<double>(Get<Undead_Creation_Sc>(*game, "Main").CalculateOverallIncome());
    // With no income the check below would compare zero with zero and pass without proving
    // anything.
    ASSERT_GT(rate, 0);
    // An hour at the current rate, give or take one second's income: at 2 a second, 7200 within 2.
    EXPECT_NEAR(static_cast<double>(offline.offlineIncome), rate * 3600, rate);
}

// The generator ends each test's name with the case's name instead of its index, so a failure
// names the broken file.
INSTANTIATE_TEST_SUITE_P(BrokenFiles, BadSaveTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

class SaveDepthTest : public SaveFolderTest {};

// The record's five levels and the arrays together reach exactly kMaxDepth; NestedOneLevelTooDeep
// adds one more and must fail. An unknown property alone does not make a save unsound, so nothing
// is set aside.
TEST_F(SaveDepthTest, NestingUpToTheLimitStillLoads) {
    WriteFile(Nested(SaveStore::kMaxDepth - kRecordDepth));
    auto game = Launch();
    EXPECT_EQ(Manager(*game).loadOutcome, SaveManager::LoadOutcome::Loaded)
        << Manager(*game).loadReport;
    EXPECT_EQ(Get<Tutorial_Sc>(*game, GuiPath(GuiScreen::Tutorial)).phase, 12);
    EXPECT_TRUE(KeptAside().empty());
}

class SaveFolderEntryTest : public SaveFolderTest {};

TEST_F(SaveFolderEntryTest, AFolderWhereTheSaveShouldBeIsNamedAsSuchAndMovedAside) {
    std::filesystem::create_directory(SaveFile());
    // A file inside shows whether the folder is moved with its contents or recreated empty.
    std::ofstream(SaveFile() + "/inside.txt") << "keep me";
    auto game = Launch();
    SaveManager& m = Manager(*game);
    EXPECT_EQ(m.loadOutcome, SaveManager::LoadOutcome::BrokenNewGame);
    EXPECT_NE(m.loadReport.find("it is a folder, not a save file"), std::string::npos)
        << m.loadReport;
    // The report must give the real cause and not describe the folder as a cut-off save.
    EXPECT_EQ(m.loadReport.find("truncated"), std::string::npos) << m.loadReport;
    std::vector<std::string> aside = KeptAside();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadFile(aside[0] + "/inside.txt"), "keep me");  // moved whole, not emptied
    EXPECT_TRUE(game->Close());                                // and the game saves again
    EXPECT_TRUE(std::filesystem::is_regular_file(SaveFile()));
}

// Opening a pipe for reading normally blocks until something opens it for writing, and nothing
// does here. A launch that opened it like a file would therefore never return, and the test would
// hang instead of failing.
TEST_F(SaveFolderEntryTest, APipeWhereTheSaveShouldBeDoesNotHangTheLaunch) {
    // ASSERT, because without the pipe the launch would find an empty place and the test would
    // check nothing.
    ASSERT_EQ(mkfifo(SaveFile().c_str(), 0600), 0);
    auto game = Launch();
    SaveManager& m = Manager(*game);
    EXPECT_EQ(m.loadOutcome, SaveManager::LoadOutcome::BrokenNewGame);
    EXPECT_NE(m.loadReport.find("not a plain file"), std::string::npos) << m.loadReport;
    EXPECT_TRUE(game->Close());
}

}  // namespace

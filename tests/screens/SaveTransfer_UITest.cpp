// The settings screen's "Export save" and "Import save": a game moves between two save folders
// (two devices) through the exported file, and a file the save reader would set aside never
// replaces anything.
#include <gtest/gtest.h>

#include "game/SaveFiles.h"
#include "numbers/NumberNotation.h"
#include "persistence/SaveTestSupport.h"
#include "platform/services/SaveTransfer.h"
#include "screens/GuiScreens.h"
#include "screens/HUD_UI.h"
#include "screens/SaveTransfer_UI.h"
#include "screens/Settings_UI_Sc.h"
#include "screens/Tutorial_Sc.h"
#include "simulation/Deliveryman_Sc.h"
#include "simulation/Fabricator_Sc.h"
#include "simulation/Undead_Creation_Sc.h"
#include "simulation/Undead_Sc.h"

namespace {

const std::string kGroup = GuiPath(GuiScreen::SettingsScreen) + "/#7";
// The question is a child of the group, so its buttons are reached through this longer path.
const std::string kQuestion = GuiPath(GuiScreen::SettingsScreen) + "/#7/#3";

// A snapshot by value of what the transfer must preserve. It holds no pointers into a scene, so it
// can be compared after that scene has been replaced or its session closed.
struct Progress {
    AlphabeticNotation income;
    int skulls, phase, fabricator1, fabricator2;
    std::vector<int> armyTypes;
    std::vector<double> armyIncome;
};

// Plays both devices in one process: the base fixture's dir is the first device's save folder and
// other is the second's. The helpers take a session as their argument because a test may have two
// open at once.
class SaveTransferTest : public SaveFolderTest {
protected:
    std::filesystem::path other;  // the second device's save folder

    void SetUp() override {
        SaveFolderTest::SetUp();
        // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
        // pointer to a literal.
        char templ[] = "/tmp/foundry-saves-XXXXXX";
        ASSERT_NE(mkdtemp(templ), nullptr);
        other = templ;
    }
    void TearDown() override {
        SaveFolderTest::TearDown();
        std::filesystem::remove_all(other);
    }

    // A game on folder with the desktop's transfer backend, settings screen open.
    std::unique_ptr<GameSession> Open(const std::filesystem::path& folder) {
        // Class-level state outlives a session, so it is reset before the next one is built,
        // including when an earlier session is still open.
        GameSession::ResetClassState();
        GameSession::Options o;
        o.assets = std::string(FOUNDRY_ROOT) + "/assets";
        o.saveDir = folder.string();
        auto s = std::make_unique<GameSession>(o);
        SaveTransfer& t = s->runtime().saveTransfer;
        // The backend is put in place before the scene loads and works on the same folder as the
        // saves. The tests find its files at export/save.json and import/save.json below that
        // folder.
        t.SetBackend(std::make_unique<FileSaveTransfer>(t, folder.string()));
        EXPECT_TRUE(s->LoadMainScene());
        return s;
    }
    // Looks up the object afresh, taps it and runs one frame so the effect is visible to the next
    // check. The assertion leaves this helper alone, not the calling test, when the path is not
    // found.
    static void Tap(GameSession& s, const std::string& path) {
        SceneObject* o = s.scene()->FindPath(path);
        ASSERT_NE(o, nullptr) << path;
        s.scene()->Tap(*o);
        s.Step(1.0 / 60);
    }
    // Runs a frame before the tap, so state that a test sets after Open is in place before the
    // first frame.
    static void OpenSettings(GameSession& s) {
        s.Step(1.0 / 60);
        Tap(s, "GUI/HUD/Settings Button");
        ASSERT_TRUE(s.scene()->FindPath(GuiPath(GuiScreen::SettingsScreen))->ActiveSelf());
    }
    // Found again on each call, because a completed import replaces the scene and a kept reference
    // would point into the old one.
    static SaveTransfer_UI& Ui(GameSession& s) { return Get<SaveTransfer_UI>(s, kGroup); }
    // Reads the question's own active flag, not that of its parents, so closing the settings
    // screen around it would not by itself make this false.
    static bool Asking(GameSession& s) { return s.scene()->FindPath(kQuestion)->ActiveSelf(); }
    // Both conditions must hold on one line: the level is Warning and the text contains the part.
    // The same words logged at another level do not count.
    static bool Warned(GameSession& s, const std::string& part) {
        for (const Log::Line& l : s.runtime().log.Lines())
            if (l.level == Log::Level::Warning && l.text.find(part) != std::string::npos)
                return true;
        return false;
    }
    static void Put(const std::filesystem::path& file, const std::string& text) {
        std::filesystem::create_directories(file.parent_path());
        // Binary mode keeps the bytes as given, which the byte-for-byte comparisons need. The
        // temporary stream closes at the end of the statement, so the file is complete when Put
        // returns.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    }
    // rfind with position 0 can match only at the start, which makes it a prefix test. The folder
    // is not searched recursively, and the order of the results is not defined.
    static std::vector<std::string> Files(const std::filesystem::path& folder,
                                          const std::string& prefix) {
        std::vector<std::string> found;
        for (const auto& e : std::filesystem::directory_iterator(folder))
            if (e.path().filename().string().rfind(prefix, 0) == 0)
                found.push_back(e.path().string());
        return found;
    }

    // Copies the values out of the live scene; walkers are recorded in army order, so the two
    // lists also compare their order.
    static Progress Read(GameSession& s) {
        auto& g = Get<Undead_Creation_Sc>(s, "Main");
        Progress p{g.income,
                   g.skulls,
                   Get<Tutorial_Sc>(s, GuiPath(GuiScreen::Tutorial)).phase,
                   Get<Fabricator_Sc>(s, "Fabricators/Fabricator 1").level,
                   Get<Fabricator_Sc>(s, "Fabricators/Fabricator 2").level,
                   {},
                   {}};
        for (Undead_Sc* u : g.undeadArmy) {
            p.armyTypes.push_back(u->type);
            p.armyIncome.push_back(static_cast<double>(u->income));
        }
        return p;
    }

    // A game in progress on the second device, saved: 321 skulls, tutorial over.
    std::unique_ptr<GameSession> OtherGameInProgress() {
        auto game = Open(other);
        // Set before OpenSettings runs the first frame, so the game starts past the tutorial.
        Get<Tutorial_Sc>(*game, GuiPath(GuiScreen::Tutorial)).phase = 29;
        Get<Undead_Creation_Sc>(*game, "Main").skulls = 321;
        OpenSettings(*game);
        // Writes save.json now, so the tests can read the file and later prove that a refused or
        // unanswered import left it alone.
        EXPECT_TRUE(Manager(*game).SaveNow());
        return game;
    }
};

TEST_F(SaveTransferTest, AnExportedGameInProgressContinuesOnAnotherDevice) {
    // Device one: mid-tutorial, levels bought, walkers on their way.
    auto first = Open(dir);
    Get<Tutorial_Sc>(*first, GuiPath(GuiScreen::Tutorial)).phase =
        12;  // before the first frame, as a load would
    auto& g = Get<Undead_Creation_Sc>(*first, "Main");
    g.income = AlphabeticNotation(1234567.0);
    g.skulls = 77;
    Get<Fabricator_Sc>(*first, "Fabricators/Fabricator 1").level = 12;
    Get<Fabricator_Sc>(*first, "Fabricators/Fabricator 2").level = 3;
    first->Step(1.0 / 60);
    // Each walker gets 30 steps of 0.031, about 0.93 seconds, before the next is created, so they
    // stand at different points of the way. Their incomes are 10, 20 and 10.
    for (int type : {1, 2, 1}) {
        g.CreateUndead(type, AlphabeticNotation(10.0 * type), nullptr, ArmourSet{});
        for (int i = 0; i < 30; ++i) first->Step(0.031);
    }
    // All three must still be walking; one that had already arrived would leave less of an army to
    // compare.
    ASSERT_EQ(g.undeadArmy.size(), 3u);
    Get<HUD_UI>(*first, "GUI").disableUIClick = false;  // the tutorial holds the lock
    OpenSettings(*first);
    Tap(*first, std::string(kGroup) + "/Export");
    // Taken after the export's frame, so the comparisons below rely on that frame not changing the
    // income or the army.
    const Progress sent = Read(*first);

    // The exported file is the save file, byte for byte, written just now.
    const std::filesystem::path exported = dir / "export" / "save.json";
    ASSERT_TRUE(std::filesystem::exists(exported)) << Ui(*first).Message();
    // Comparing against this device's own save file also shows that the file on disk was brought
    // up to the exported state.
    EXPECT_EQ(ReadFile(exported.string()), ReadFile(SaveFile()));
    EXPECT_NE(Ui(*first).Message().find(exported.string()), std::string::npos)
        << Ui(*first).Message();
    EXPECT_TRUE(first->runtime().log.Contains("save: Save exported to " + exported.string()));

    // Device two has a game of its own; the import asks first, then replaces it.
    auto second = OtherGameInProgress();
    const std::string secondSave = ReadFile((other / "save.json").string());
    Put(other / "import" / "save.json", ReadFile(exported.string()));
    Tap(*second, std::string(kGroup) + "/Import");
    ASSERT_TRUE(Asking(*second)) << Ui(*second).Message();
    EXPECT_EQ(ReadFile((other / "save.json").string()), secondSave);  // nothing yet
    // Kept for its address alone. Once the import has replaced the scene it must not be
    // dereferenced.
    Scene* before = second->scene();
    Tap(*second, std::string(kQuestion) + "/Replace");
    ASSERT_NE(second->scene(), before) << Ui(*second).Message();  // the scene came again

    const Progress got = Read(*second);
    // Coefficient and magnitude are compared exactly, so the number has to survive the trip
    // through the file without rounding.
    EXPECT_EQ(got.income.coefficient, sent.income.coefficient);
    EXPECT_EQ(got.income.magnitude, sent.income.magnitude);
    EXPECT_EQ(got.skulls, 77);
    EXPECT_EQ(got.phase, 12);
    EXPECT_EQ(got.fabricator1, 12);
    EXPECT_EQ(got.fabricator2, 3);
    EXPECT_EQ(got.armyTypes, sent.armyTypes);
    EXPECT_EQ(got.armyIncome, sent.armyIncome);
    EXPECT_EQ(Manager(*second).loadOutcome, SaveManager::LoadOutcome::Loaded);

    // Device two's own game was kept aside, as it was at the moment of the import.
    std::vector<std::string> kept = Files(other, "save.json.before-import-");
    ASSERT_EQ(kept.size(), 1u);
    // The file kept aside holds device two's 321 skulls, not the 77 that arrived.
    EXPECT_NE(ReadFile(kept[0]).find("\"skulls\":321"), std::string::npos);

    // The imported game plays and saves on as the second device's own.
    for (int i = 0; i < 30; ++i) second->Step(1.0 / 60);
    // The session is closed and destroyed before the folder is opened again, so the values read
    // next come from the file and not from memory.
    ASSERT_TRUE(second->Close());
    second.reset();
    auto again = Open(other);
    EXPECT_EQ(Read(*again).phase, 12);
    EXPECT_EQ(Read(*again).fabricator1, 12);
}

// The player's statistics and display settings are part of the save, so they move with it.
TEST_F(SaveTransferTest, TheStatisticsAndDisplaySettingsTravelWithTheExportedGame) {
    auto first = Open(dir);
    Get<Tutorial_Sc>(*first, GuiPath(GuiScreen::Tutorial)).phase = 29;
    // A reference into the live game, so its values go on changing with the frames; the copy named
    // at, taken after the export, is the fixed one.
    PlayerStatistics& sent = Get<Undead_Creation_Sc>(*first, "Main").statistics;
    sent.secondsPlayed = 7200.5;
    sent.incomeEarned = AlphabeticNotation(6.5, 12);
    sent.walkersCashedIn = 98765;
    sent.skullsEarned = 1660;
    sent.skullsSpent = 575;
    sent.bestIncomePerSecond = AlphabeticNotation(2.25, 9);
    sent.offlineIncomeCollected = AlphabeticNotation(1.5, 11);
    sent.videosWatched = 31;
    auto& settings = Get<Settings_UI_Sc>(*first, GuiPath(GuiScreen::SettingsScreen));
    // Both settings are given definite values here and checked on the second device after the
    // import.
    settings.numberNotation = NumberNotation::Scientific;
    settings.batterySaver = true;
    OpenSettings(*first);
    Tap(*first, std::string(kGroup) + "/Export");
    const std::filesystem::path exported = dir / "export" / "save.json";
    ASSERT_TRUE(std::filesystem::exists(exported)) << Ui(*first).Message();
    const PlayerStatistics at = sent;  // as exported (the frames since have added time)

    auto second = OtherGameInProgress();
    Put(other / "import" / "save.json", ReadFile(exported.string()));
    Tap(*second, std::string(kGroup) + "/Import");
    ASSERT_TRUE(Asking(*second)) << Ui(*second).Message();
    Tap(*second, std::string(kQuestion) + "/Replace");
    ASSERT_EQ(Manager(*second).loadOutcome, SaveManager::LoadOutcome::Loaded);

    const PlayerStatistics& got = Get<Undead_Creation_Sc>(*second, "Main").statistics;
    // The time played has a lower and an upper bound instead of one exact value, since frames run
    // after the value is set and again after the import. Staying within a second of the copy shows
    // that device two's own time was not added on top.
    EXPECT_GE(got.secondsPlayed, 7200.5);
    EXPECT_LT(got.secondsPlayed, at.secondsPlayed + 1);
    // These numbers are compared as formatted text, so a difference too small to show in the
    // format does not fail the test.
    EXPECT_EQ(got.incomeEarned.ToString(), at.incomeEarned.ToString());
    EXPECT_EQ(got.walkersCashedIn, 98765);
    EXPECT_EQ(got.skullsEarned, 1660);
    EXPECT_EQ(got.skullsSpent, 575);
    EXPECT_EQ(got.bestIncomePerSecond.ToString(), at.bestIncomePerSecond.ToString());
    EXPECT_EQ(got.offlineIncomeCollected.ToString(), at.offlineIncomeCollected.ToString());
    EXPECT_EQ(got.videosWatched, 31);
    auto& arrived = Get<Settings_UI_Sc>(*second, GuiPath(GuiScreen::SettingsScreen));
    EXPECT_EQ(arrived.numberNotation, NumberNotation::Scientific);
    EXPECT_TRUE(arrived.batterySaver);
}

// One file to refuse: name becomes the end of the test's name, text is the complete file, and
// reason is the part of the message that tells one kind of refusal from another.
struct BrokenCase {
    const char* name;
    std::string text;
    const char* reason;  // in the message on screen
};

// GoogleTest finds this through the type's namespace and prints the short name in place of the
// file's contents.
void PrintTo(const BrokenCase& c, std::ostream* os) {
    *os << c.name;
}

class BrokenImport : public SaveTransferTest, public ::testing::WithParamInterface<BrokenCase> {};

// The refusal has to come before the question, so the test looks at the message, the label on
// screen and the log first, and then at the scene, the skulls and the files on disk.
TEST_P(BrokenImport, ChangesNothingAndSaysSo) {
    const BrokenCase& c = GetParam();
    auto game = OtherGameInProgress();
    const std::string save = ReadFile((other / "save.json").string());
    Scene* before = game->scene();
    Put(other / "import" / "save.json", c.text);

    Tap(*game, std::string(kGroup) + "/Import");
    EXPECT_FALSE(Asking(*game));
    const std::string& message = Ui(*game).Message();
    EXPECT_NE(message.find("Not imported"), std::string::npos) << message;
    EXPECT_NE(message.find(c.reason), std::string::npos) << message;
    EXPECT_NE(message.find("Nothing was replaced"), std::string::npos) << message;
    EXPECT_NE(Get<TextLabel>(*game, std::string(kGroup) + "/Message").text.find("Not imported"),
              std::string::npos);
    EXPECT_TRUE(Warned(*game, "save: Not imported"));

    Tap(*game, std::string(kQuestion) + "/Replace");  // hidden: a stray tap does nothing
    game->Step(1.0 / 60);
    EXPECT_EQ(game->scene(), before);
    EXPECT_EQ(Get<Undead_Creation_Sc>(*game, "Main").skulls, 321);
    // Compared with the bytes read before the import, so even a rewrite with other contents would
    // show.
    EXPECT_EQ(ReadFile((other / "save.json").string()), save);
    EXPECT_TRUE(Files(other, "save.json.before-import-").empty());
    EXPECT_TRUE(Files(other, "save.json.broken-").empty());  // only a check: nothing set aside
}

// Takes the inside of the MainScene object without its own braces; the three closing braces end
// MainScene, keys and the whole file. The header is valid, so a case built with this can be
// refused for its contents alone.
std::string Save(const std::string& objects) {
    return R"({"format": "undead-foundry-save", "version": 1, "keys": {"MainScene": {)" + objects +
           "}}}";
}

// The cases fail at three different points, told apart by their reason. A cut-off, empty, foreign
// or newer file is "not a save"; a wrong type or a level one above the maximum gives values "no
// game" could have; a correct header with empty keys "holds no game". In OutOfBounds the skulls
// are fine, which shows that one bad value refuses the whole file.
INSTANTIATE_TEST_SUITE_P(
    Files, BrokenImport,
    ::testing::Values(
        BrokenCase{"NotJson", "{\"format\": \"undead-foundry-save\", \"vers", "not a save"},
        BrokenCase{"Empty", "", "not a save"},
        BrokenCase{"AnotherFormat", R"({"format": "photo-album", "version": 1, "keys": {}})",
                   "not a save"},
        BrokenCase{"NewerVersion", R"({"format": "undead-foundry-save", "version": 2, "keys": {}})",
                   "not a save"},
        BrokenCase{"WrongType", Save(R"("Main": {"Undead_Creation_Sc": {"skulls": "many"}})"),
                   "values no game"},
        BrokenCase{"OutOfBounds",
                   Save(R"("Main": {"Undead_Creation_Sc": {"skulls": 5}},
                        "Delivery Road/Deliveryman": {"Deliveryman_Sc": {"level": )" +
                        std::to_string(Deliveryman_Sc::MaxLevel() + 1) + "}}"),
                   "values no game"},
        BrokenCase{"NoGame", R"({"format": "undead-foundry-save", "version": 1, "keys": {}})",
                   "holds no game"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaveTransferTest, TheLastLevelTheReaderTakesIsImported) {
    // The bound's other side: the highest level a save may hold is a file that imports.
    auto game = OtherGameInProgress();
    // Exactly MaxLevel, one below the OutOfBounds case. The file has no entry for Main, so a save
    // with a single object is enough to reach the question.
    Put(other / "import" / "save.json",
        Save(R"("Delivery Road/Deliveryman": {"Deliveryman_Sc": {"level": )" +
             std::to_string(Deliveryman_Sc::MaxLevel()) + "}}"));
    Tap(*game, std::string(kGroup) + "/Import");
    EXPECT_TRUE(Asking(*game)) << Ui(*game).Message();
}

TEST_F(SaveTransferTest, CancelOrLeavingTheScreenKeepsTheCurrentGame) {
    auto game = OtherGameInProgress();
    Scene* before = game->scene();
    Put(other / "import" / "save.json", Save(R"("Main": {"Undead_Creation_Sc": {"skulls": 5}})"));

    Tap(*game, std::string(kGroup) + "/Import");
    ASSERT_TRUE(Asking(*game));
    // The question describes the incoming file: 5 skulls, not the 321 of the current game.
    EXPECT_NE(Get<TextLabel>(*game, std::string(kQuestion) + "/Text").text.find("5 skulls"),
              std::string::npos);
    Tap(*game, std::string(kQuestion) + "/Cancel");
    EXPECT_FALSE(Asking(*game));
    EXPECT_NE(Ui(*game).Message().find("cancelled"), std::string::npos);

    // Asked again, then the settings screen closed: the same as Cancel.
    Tap(*game, std::string(kGroup) + "/Import");
    ASSERT_TRUE(Asking(*game));
    Tap(*game, GuiPath(GuiScreen::SettingsScreen) + "/Close");
    Tap(*game, "GUI/HUD/Settings Button");
    // The screen is open again at this point, so the question must have been dismissed itself and
    // not just hidden along with its parent.
    EXPECT_FALSE(Asking(*game));
    // A tap on the button of a dismissed question must not carry out the import that was asked
    // about earlier.
    Tap(*game, std::string(kQuestion) + "/Replace");

    EXPECT_EQ(game->scene(), before);
    EXPECT_EQ(Get<Undead_Creation_Sc>(*game, "Main").skulls, 321);
    EXPECT_TRUE(Files(other, "save.json.before-import-").empty());
    ASSERT_TRUE(game->Close());
    // Closing must save the current game with its 321 skulls, so neither cancelled import left
    // anything behind to be written.
    EXPECT_NE(ReadFile((other / "save.json").string()).find("\"skulls\":321"), std::string::npos);
}

TEST_F(SaveTransferTest, WithNoFileToImportTheScreenSaysWhereToPutIt) {
    auto game = OtherGameInProgress();
    Tap(*game, std::string(kGroup) + "/Import");
    EXPECT_FALSE(Asking(*game));
    // The full path has to be in the message, since it is how the player learns where the file
    // belongs.
    EXPECT_NE(Ui(*game).Message().find((other / "import" / "save.json").string()),
              std::string::npos)
        << Ui(*game).Message();
}

TEST_F(SaveTransferTest, WithoutABackendTheButtonsSaySoAndChangeNothing) {
    auto game = Launch();  // no transfer backend, as on the headless runner
    game->Step(1.0 / 60);
    Get<Tutorial_Sc>(*game, GuiPath(GuiScreen::Tutorial)).phase = 29;
    // Releases the lock on interface taps, without which the settings button might not respond.
    Get<HUD_UI>(*game, "GUI").disableUIClick = false;
    Tap(*game, "GUI/HUD/Settings Button");
    Tap(*game, std::string(kGroup) + "/Export");
    EXPECT_NE(Ui(*game).Message().find("not available"), std::string::npos) << Ui(*game).Message();
    Tap(*game, std::string(kGroup) + "/Import");
    EXPECT_NE(Ui(*game).Message().find("Not imported"), std::string::npos) << Ui(*game).Message();
    EXPECT_FALSE(Asking(*game));
}

// The --export-save and --import-save flags: the same file, the same check.
TEST_F(SaveTransferTest, TheFlagsCarryTheSaveFileAndRefuseWhatTheReaderWouldSetAside) {
    {
        auto game = OtherGameInProgress();
        ASSERT_TRUE(game->Close());
        std::string report;
        // The export runs after Close, so it carries the state that closing saved. The scope then
        // destroys this session before the next one is built.
        ASSERT_TRUE(SaveFiles::ExportTo(*game, (dir / "carried.json").string(), report)) << report;
        EXPECT_EQ(ReadFile((dir / "carried.json").string()),
                  ReadFile((other / "save.json").string()));
    }
    GameSession::Options o;
    o.assets = std::string(FOUNDRY_ROOT) + "/assets";
    o.saveDir = dir.string();
    {
        // Built directly and without loading the scene, because the import here works on the save
        // folder before a game is running.
        GameSession session(o);
        Put(dir / "broken.json", "{\"format\": \"undead-foundry-save\"");
        std::string report;
        EXPECT_FALSE(SaveFiles::ImportFrom(session, (dir / "broken.json").string(), report));
        EXPECT_NE(report.find("nothing was replaced"), std::string::npos) << report;
        // This folder has no save yet, so a refused import must not create one either.
        EXPECT_FALSE(std::filesystem::exists(SaveFile()));
        // A path with no file behind it is refused in the same way, with false as the result.
        EXPECT_FALSE(SaveFiles::ImportFrom(session, (dir / "missing.json").string(), report));
        ASSERT_TRUE(SaveFiles::ImportFrom(session, (dir / "carried.json").string(), report))
            << report;
        EXPECT_EQ(ReadFile(SaveFile()), ReadFile((dir / "carried.json").string()));
        // The scene is loaded after the import, so it starts from the imported file; 321 skulls
        // prove that it did.
        ASSERT_TRUE(session.LoadMainScene());
        EXPECT_EQ(Get<Undead_Creation_Sc>(session, "Main").skulls, 321);
    }
    // This session did not come from Open, so the class-level state is reset by hand once the
    // scope above has destroyed it.
    GameSession::ResetClassState();
}

}  // namespace

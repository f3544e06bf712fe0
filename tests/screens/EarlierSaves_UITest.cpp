// The settings screen's "Earlier saves": the list of the saves kept beside the save, and going
// back to one of them as an import would.
#include <gtest/gtest.h>

#include "CaseName.h"
#include "persistence/SaveTestSupport.h"
#include "platform/services/SaveBackups.h"
#include "screens/EarlierSaves_UI.h"
#include "screens/GuiScreens.h"
#include "screens/HUD_UI.h"
#include "screens/Tutorial_Sc.h"
#include "simulation/Undead_Creation_Sc.h"

namespace {

const std::string kGroup = GuiPath(GuiScreen::SettingsScreen) + "/#8";
const std::string kList = GuiPath(GuiScreen::SettingsScreen) + "/#8/#1";
const std::string kRows = GuiPath(GuiScreen::SettingsScreen) + "/#8/#1/#1";
const std::string kQuestion = GuiPath(GuiScreen::SettingsScreen) + "/#8/#1/#4";

class EarlierSavesTest : public SaveFolderTest {
protected:
    static void Tap(GameSession& s, const std::string& path) {
        SceneObject* o = s.scene()->FindPath(path);
        ASSERT_NE(o, nullptr) << path;
        s.scene()->Tap(*o);
        s.Step(1.0 / 60);
    }
    static EarlierSaves_UI& Ui(GameSession& s) { return Get<EarlierSaves_UI>(s, kGroup); }
    static bool Active(GameSession& s, const std::string& path) {
        return s.scene()->FindPath(path)->ActiveSelf();
    }
    static std::string Row(size_t i) { return std::string(kRows) + "/#" + std::to_string(i); }
    static void OpenList(GameSession& s) {
        s.Step(1.0 / 60);
        Get<HUD_UI>(s, "GUI").disableUIClick = false;
        Tap(s, "GUI/HUD/Settings Button");
        ASSERT_TRUE(Active(s, GuiPath(GuiScreen::SettingsScreen)));
        Tap(s, std::string(kGroup) + "/Open");
        ASSERT_TRUE(Active(s, kList));
    }
    void Put(const std::string& suffix, const std::string& text) const {
        std::ofstream(SaveFile() + suffix, std::ios::binary | std::ios::trunc) << text;
    }
    // Every slot's copy taken at the earliest moment there is: each is due at the next save.
    void AllSlotsDue() const {
        Put(SaveBackups::kIndexSuffix,
            R"({"format": "undead-foundry-backups", "version": 1,
                "taken": {"10m": 0, "1h": 0, "1d": 0, "1w": 0}})");
    }
    std::vector<std::string> Beside(const std::string& prefix) const {
        std::vector<std::string> found;
        for (const auto& e : std::filesystem::directory_iterator(dir))
            if (e.path().filename().string().rfind("save.json" + prefix, 0) == 0)
                found.push_back(e.path().string());
        return found;
    }

    // The save file of a game past its tutorial with these skulls and that income.
    std::string GameWith(int skulls, double income) {
        auto game = Launch();
        Get<Tutorial_Sc>(*game, GuiPath(GuiScreen::Tutorial)).phase = 29;
        Get<Undead_Creation_Sc>(*game, "Main").skulls = skulls;
        Get<Undead_Creation_Sc>(*game, "Main").income = AlphabeticNotation(income);
        game->Step(1.0 / 60);
        EXPECT_TRUE(Manager(*game).SaveNow());
        std::string bytes = ReadFile(SaveFile());
        game.reset();
        for (const std::string& f : Beside(".")) std::filesystem::remove(f);
        return bytes;
    }
};

// The list shows each earlier save with its date, income and skulls as the save reader reads
// them; one the reader would not load says why and cannot be chosen; unused rows are hidden.
TEST_F(EarlierSavesTest, TheListShowsEachEarlierSaveAsTheReaderFindsIt) {
    const std::string eleven = GameWith(11, 1234567.0);
    const std::string one = GameWith(1, 5.0);
    const std::string current = GameWith(321, 9.0e9);
    WriteFile(current);
    Put(".backup-10m", eleven);
    Put(".backup-1h", "{\"format\": \"undead-foundry-save\", \"vers");  // cut short
    Put(".backup-1w", one);
    Put(".before-import-20251231-180000", eleven);
    auto game = Launch();
    OpenList(*game);

    ASSERT_EQ(Ui(*game).Entries().size(), 4u);
    const std::string rows[] = {
        "10 minutes ago: 2026-01-01 12:00\nincome 1.2M, 11 skulls",
        "1 hour ago: cannot be chosen\nIt is not a save this game can read",
        "1 week ago: 2026-01-01 12:00\nincome 5.00, 1 skull",
        "before an import: 2026-01-01 12:00\nincome 1.2M, 11 skulls",
    };
    for (size_t i = 0; i < SaveBackups::kMaxBackups; ++i) {
        SCOPED_TRACE(i);
        const bool shown = i < std::size(rows);
        EXPECT_EQ(Active(*game, Row(i)), shown);
        if (!shown) continue;
        EXPECT_EQ(Get<TextLabel>(*game, Row(i) + "/#0").text, rows[i]);
        EXPECT_EQ(Get<Button>(*game, Row(i)).interactable, i != 1);
    }
    EXPECT_EQ(Get<TextLabel>(*game, std::string(kList) + "/#2").text,
              "Tap a save to go back to it.");
    EXPECT_FALSE(Active(*game, kQuestion));

    // Back closes the list; leaving the settings screen closes it too.
    Tap(*game, std::string(kList) + "/Back");
    EXPECT_FALSE(Active(*game, kList));
    Tap(*game, std::string(kGroup) + "/Open");
    Tap(*game, GuiPath(GuiScreen::SettingsScreen) + "/Close");
    EXPECT_FALSE(Active(*game, GuiPath(GuiScreen::SettingsScreen)));
    EXPECT_FALSE(Active(*game, kList));
}

TEST_F(EarlierSavesTest, WithNoEarlierSaveTheListSaysSo) {
    auto game = Launch();
    OpenList(*game);
    EXPECT_TRUE(Ui(*game).Entries().empty());
    for (size_t i = 0; i < SaveBackups::kMaxBackups; ++i) EXPECT_FALSE(Active(*game, Row(i)));
    EXPECT_EQ(Get<TextLabel>(*game, std::string(kList) + "/#2").text,
              "No earlier saves yet: the game keeps them as you play.");
}

class RestoreEach : public EarlierSavesTest, public ::testing::WithParamInterface<const char*> {};

// Going back to any earlier save asks first, then loads that game; the game being played is
// saved and kept as an earlier save of its own. Every slot is due at that save, so the chosen copy
// must have been read before it.
TEST_P(RestoreEach, LoadsThatGameAndKeepsTheCurrentOneAsAnEarlierSave) {
    const std::string suffix = GetParam();
    const std::string chosen = GameWith(11, 1234567.0);
    const std::string other = GameWith(40, 1.0);
    WriteFile(GameWith(321, 9.0e9));
    for (const SaveBackups::Slot& s : SaveBackups::kSlots) Put(s.suffix, other);
    Put(suffix, chosen);
    AllSlotsDue();
    auto game = Launch();
    OpenList(*game);
    size_t row = 0;
    while (row < Ui(*game).Entries().size() && Ui(*game).Entries()[row].backup.suffix != suffix)
        ++row;
    ASSERT_LT(row, Ui(*game).Entries().size());

    Tap(*game, Row(row));
    ASSERT_TRUE(Active(*game, kQuestion)) << Ui(*game).Message();
    EXPECT_NE(Get<TextLabel>(*game, std::string(kQuestion) + "/#0").text.find("11 skulls"),
              std::string::npos);
    EXPECT_EQ(Get<Undead_Creation_Sc>(*game, "Main").skulls, 321);  // nothing yet
    Scene* before = game->scene();
    Tap(*game, std::string(kQuestion) + "/Restore");
    ASSERT_NE(game->scene(), before) << Ui(*game).Message();  // the scene came again

    EXPECT_EQ(Get<Undead_Creation_Sc>(*game, "Main").skulls, 11);
    EXPECT_EQ(Manager(*game).loadOutcome, SaveManager::LoadOutcome::Loaded);
    // The game that was being played is an earlier save now, and the list offers it.
    std::vector<std::string> kept;
    for (const std::string& f : Beside(SaveBackups::kBeforeImportPrefix))
        if (ReadFile(f).find("\"skulls\":321") != std::string::npos) kept.push_back(f);
    ASSERT_EQ(kept.size(), 1u);
    OpenList(*game);
    bool offered = false;
    for (const EarlierSaves::Entry& e : Ui(*game).Entries())
        offered |= e.backup.suffix.rfind(SaveBackups::kBeforeImportPrefix, 0) == 0 &&
                   e.check.accepted && e.check.summary.find("321 skulls") != std::string::npos;
    EXPECT_TRUE(offered);
}

INSTANTIATE_TEST_SUITE_P(EachKind, RestoreEach,
                         ::testing::Values(".backup-10m", ".backup-1h", ".backup-1d", ".backup-1w",
                                           ".before-import-20251231-180000"),
                         [](const auto& info) { return CaseName(info.param); });

// An earlier save the reader would not load cannot be chosen: its row takes no tap, and choosing
// it anyway (or one that went bad after the list was made) changes nothing and says so.
TEST_F(EarlierSavesTest, AnUnreadableEarlierSaveIsRefusedAndChangesNothing) {
    const std::string eleven = GameWith(11, 5.0);
    WriteFile(GameWith(321, 9.0e9));
    Put(".backup-10m", eleven);
    Put(".backup-1h", "not a save at all");
    auto game = Launch();
    OpenList(*game);
    const std::string save = ReadFile(SaveFile());
    Scene* before = game->scene();

    Tap(*game, Row(1));  // the unreadable one: no tap
    EXPECT_FALSE(Active(*game, kQuestion));
    Ui(*game).Choose(1);
    EXPECT_FALSE(Active(*game, kQuestion));
    EXPECT_EQ(Ui(*game).Message(),
              "Not restored: 1 hour ago:\nit is not a save this game can read.\nNothing was "
              "replaced.");

    // The 10-minute copy goes bad between the list and the choice.
    Put(".backup-10m", "{\"format\": \"undead-foundry-save\", \"version\": 1, \"keys\": 7}");
    Tap(*game, Row(0));
    EXPECT_FALSE(Active(*game, kQuestion));
    EXPECT_NE(Ui(*game).Message().find("Not restored: 10 minutes ago"), std::string::npos)
        << Ui(*game).Message();
    Tap(*game, std::string(kQuestion) + "/Restore");  // hidden: a stray tap does nothing

    EXPECT_EQ(game->scene(), before);
    EXPECT_EQ(Get<Undead_Creation_Sc>(*game, "Main").skulls, 321);
    EXPECT_EQ(ReadFile(SaveFile()), save);
    EXPECT_TRUE(Beside(SaveBackups::kBeforeImportPrefix).empty());
    EXPECT_TRUE(KeptAside().empty());  // only a check: nothing set aside
}

// A save with damaged values is loaded in part and its sound part written over it at once; that
// write keeps no earlier save, so the damaged file never replaces a good copy in the ring.
TEST_F(EarlierSavesTest, ADamagedSaveRewrittenAtLoadingNeverTakesASlot) {
    const std::string good = GameWith(11, 5.0);
    std::string damaged = GameWith(321, 9.0e9);
    const size_t at = damaged.find("\"skulls\":321");
    ASSERT_NE(at, std::string::npos);
    damaged.replace(at, std::string("\"skulls\":321").size(), "\"skulls\":-5");
    WriteFile(damaged);
    for (const SaveBackups::Slot& s : SaveBackups::kSlots) Put(s.suffix, good);
    AllSlotsDue();
    auto game = Launch();
    ASSERT_EQ(Manager(*game).loadOutcome, SaveManager::LoadOutcome::LoadedSound);
    for (const SaveBackups::Slot& s : SaveBackups::kSlots)
        EXPECT_EQ(ReadFile(SaveFile() + s.suffix), good) << s.suffix;
    // The next save takes the sound part, the one now in place.
    const std::string sound = ReadFile(SaveFile());
    ASSERT_TRUE(Manager(*game).SaveNow());
    EXPECT_EQ(ReadFile(SaveFile() + ".backup-10m"), sound);
}

TEST_F(EarlierSavesTest, CancellingTheQuestionKeepsTheCurrentGame) {
    const std::string eleven = GameWith(11, 5.0);
    WriteFile(GameWith(321, 9.0e9));
    Put(".backup-1d", eleven);
    auto game = Launch();
    OpenList(*game);
    const std::string save = ReadFile(SaveFile());
    Tap(*game, Row(0));
    ASSERT_TRUE(Active(*game, kQuestion));
    Tap(*game, std::string(kQuestion) + "/Cancel");
    EXPECT_FALSE(Active(*game, kQuestion));
    EXPECT_EQ(Ui(*game).Message(), "Nothing was restored; the current game goes on.");
    EXPECT_EQ(Get<Undead_Creation_Sc>(*game, "Main").skulls, 321);
    EXPECT_EQ(ReadFile(SaveFile()), save);
    EXPECT_TRUE(Beside(SaveBackups::kBeforeImportPrefix).empty());
}

}  // namespace

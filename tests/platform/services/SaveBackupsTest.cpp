// The ring of earlier saves beside the save: which slot takes a copy at which age, what it copies,
// and that nothing it writes ever reaches the save or goes through a link.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "platform/services/Log.h"
#include "platform/services/SaveBackups.h"
#include "platform/services/SaveStore.h"

namespace {

const DateTime kStart = DateTime::FromCivil(2026, 3, 1, 12);

std::string Slot(MemorySaveMedium& m, const char* suffix) {
    auto it = m.beside.find(suffix);
    return it == m.beside.end() ? "(none)" : it->second;
}

// Every slot holds "A", taken at kStart; then the game saved "B" over it.
MemorySaveMedium RingTakenAtStart() {
    MemorySaveMedium m;
    Log log;
    m.text = "A";
    SaveBackups::BeforeSave(m, kStart, log);
    m.text = "B";
    return m;
}

struct AgeCase {
    std::int64_t seconds;             // after the slots took their copies
    std::set<std::string> refreshed;  // the slots that take the current save
};

void PrintTo(const AgeCase& c, std::ostream* os) {
    *os << c.seconds << " s";
}

class RingAges : public ::testing::TestWithParam<AgeCase> {};

// Both sides of each slot's age: a copy its age old is replaced, one a second younger is not.
TEST_P(RingAges, ASlotTakesACopyOnceItsCopyIsItsAgeOld) {
    const AgeCase& c = GetParam();
    MemorySaveMedium m = RingTakenAtStart();
    Log log;
    SaveBackups::BeforeSave(m, kStart.AddSeconds(static_cast<double>(c.seconds)), log);
    for (const SaveBackups::Slot& s : SaveBackups::kSlots)
        EXPECT_EQ(Slot(m, s.suffix), c.refreshed.count(s.name) ? "B" : "A") << s.name;
    EXPECT_EQ(*m.text, "B");  // the save itself is never touched
}

INSTANTIATE_TEST_SUITE_P(EachEdge, RingAges,
                         ::testing::Values(AgeCase{1, {}}, AgeCase{599, {}}, AgeCase{600, {"10m"}},
                                           AgeCase{3599, {"10m"}}, AgeCase{3600, {"10m", "1h"}},
                                           AgeCase{86399, {"10m", "1h"}},
                                           AgeCase{86400, {"10m", "1h", "1d"}},
                                           AgeCase{604799, {"10m", "1h", "1d"}},
                                           AgeCase{604800, {"10m", "1h", "1d", "1w"}}),
                         [](const auto& info) {
                             return "After" + std::to_string(info.param.seconds) + "s";
                         });

TEST(SaveBackups, TheSlotsAndTheirAgesAreTenMinutesAnHourADayAndAWeek) {
    ASSERT_EQ(SaveBackups::kSlotCount, 4u);
    const std::pair<std::string, std::int64_t> expected[] = {
        {".backup-10m", 600}, {".backup-1h", 3600}, {".backup-1d", 86400}, {".backup-1w", 604800}};
    for (size_t i = 0; i < SaveBackups::kSlotCount; ++i) {
        EXPECT_EQ(SaveBackups::kSlots[i].suffix, expected[i].first);
        EXPECT_EQ(SaveBackups::kSlots[i].seconds, expected[i].second);
    }
}

// A game saved every 30 s: each slot holds the save that was replaced when its copy came due,
// and the ages are counted from that moment on.
TEST(SaveBackups, EachSlotHoldsTheSaveThatWasReplacedWhenItCameDue) {
    SaveStore store;
    auto medium = std::make_unique<MemorySaveMedium>();
    MemorySaveMedium& m = *medium;
    store.SetMedium(std::move(medium));
    Log log;
    SaveDocument d;
    auto saveAt = [&](int seconds) {
        SaveRecord r;
        r.WriteInt("at", seconds);
        d.Put("MainScene", "Main", "Probe", std::move(r));
        ASSERT_TRUE(store.Save(SaveDocument(d), log, kStart.AddSeconds(seconds)));
    };
    saveAt(0);  // nothing to copy yet: there was no save
    EXPECT_TRUE(m.beside.empty() || m.beside.count(".backup-10m") == 0);
    std::string first = *m.text;
    saveAt(30);  // every slot is empty: each takes the save of 0 s
    for (const SaveBackups::Slot& s : SaveBackups::kSlots) EXPECT_EQ(Slot(m, s.suffix), first);
    std::string save600;
    for (int t = 60; t <= 630; t += 30) {
        if (t == 630) save600 = *m.text;
        saveAt(t);
    }
    // At 630 s the copy of 30 s was 600 s old: the 10-minute slot took the save of 600 s, the one
    // replaced then.
    EXPECT_NE(Slot(m, ".backup-10m"), first);
    EXPECT_EQ(Slot(m, ".backup-10m"), save600);
    EXPECT_NE(*m.text, save600);
    EXPECT_EQ(Slot(m, ".backup-1h"), first);
}

// Only the store's own saves keep earlier ones: the plain Save (no moment) leaves the ring alone.
TEST(SaveBackups, ASaveWithoutAMomentKeepsNoEarlierSave) {
    SaveStore store;
    auto medium = std::make_unique<MemorySaveMedium>();
    MemorySaveMedium& m = *medium;
    store.SetMedium(std::move(medium));
    m.text = "old";
    Log log;
    ASSERT_TRUE(store.Save(SaveDocument(), log));
    EXPECT_TRUE(m.beside.empty());
}

// A copy whose moment cannot be trusted (no index, or a moment after now: the clock was set back)
// is kept one more full age rather than replaced at once.
TEST(SaveBackups, ACopyOfUnknownOrFutureMomentIsKeptAFullAgeFromNow) {
    enum Case { NoIndex, DatedAfterNow, NoClockMoment };
    for (const Case c : {NoIndex, DatedAfterNow, NoClockMoment}) {
        SCOPED_TRACE(c);
        MemorySaveMedium m = RingTakenAtStart();
        Log log;
        DateTime now = kStart;
        if (c == DatedAfterNow) now = kStart.AddHours(-24 * 30);  // the clock set a month back
        if (c == NoIndex) m.beside.erase(SaveBackups::kIndexSuffix);
        if (c == NoClockMoment)
            m.beside[SaveBackups::kIndexSuffix] =
                R"({"format": "undead-foundry-backups", "version": 1, "taken": {"10m":
                    -9223372036854775808, "1h": 18446744073709551615, "1d": -1, "1w": "x"}})";
        SaveBackups::BeforeSave(m, now, log);
        for (const SaveBackups::Slot& s : SaveBackups::kSlots) EXPECT_EQ(Slot(m, s.suffix), "A");
        SaveBackups::BeforeSave(m, now.AddSeconds(599), log);
        EXPECT_EQ(Slot(m, ".backup-10m"), "A");
        SaveBackups::BeforeSave(m, now.AddSeconds(600), log);
        EXPECT_EQ(Slot(m, ".backup-10m"), "B");
        EXPECT_EQ(Slot(m, ".backup-1h"), "A");
    }
}

TEST(SaveBackups, NoSaveToCopyLeavesTheSlotsAsTheyAre) {
    MemorySaveMedium m = RingTakenAtStart();
    m.text.reset();
    Log log;
    SaveBackups::BeforeSave(m, kStart.AddHours(24 * 8), log);
    for (const SaveBackups::Slot& s : SaveBackups::kSlots) EXPECT_EQ(Slot(m, s.suffix), "A");
}

TEST(SaveBackups, OnlyTheNewestThreeImportCopiesStayInOrderOfTheirMoments) {
    MemorySaveMedium m;
    const char* names[] = {".before-import-20260301-120000",   ".before-import-20260301-120000-1",
                           ".before-import-20260301-120000-2", ".before-import-20251231-235959",
                           ".before-import-20260302-080000",   ".before-import-20260301-115959"};
    for (const char* n : names) m.beside[n] = n;
    m.beside[".before-import-notes"] = "not one of ours";  // no moment in its name: left alone
    Log log;
    SaveBackups::TrimBeforeImport(m, log);
    std::vector<std::string> left = m.ListBeside(SaveBackups::kBeforeImportPrefix);
    EXPECT_EQ(
        std::set<std::string>(left.begin(), left.end()),
        (std::set<std::string>{".before-import-20260302-080000", ".before-import-20260301-120000-2",
                               ".before-import-20260301-120000-1", ".before-import-notes"}));
    std::vector<SaveBackups::Backup> listed = SaveBackups::List(m);
    ASSERT_EQ(listed.size(), 3u);
    EXPECT_EQ(listed[0].suffix, ".before-import-20260302-080000");
    EXPECT_EQ(listed[0].taken, DateTime::FromCivil(2026, 3, 2, 8));
    EXPECT_EQ(listed[1].suffix, ".before-import-20260301-120000-2");
    EXPECT_EQ(listed[2].wording, "before an import");
}

TEST(SaveBackups, TheListGivesTheSlotsByAgeThenTheImportCopies) {
    MemorySaveMedium m = RingTakenAtStart();
    m.beside.erase(".backup-1h");
    m.beside[".before-import-20260301-130000"] = "C";
    std::vector<SaveBackups::Backup> listed = SaveBackups::List(m);
    ASSERT_EQ(listed.size(), 4u);
    EXPECT_EQ(listed[0].wording, "10 minutes ago");
    EXPECT_EQ(listed[0].taken, kStart);
    EXPECT_EQ(listed[1].suffix, ".backup-1d");
    EXPECT_EQ(listed[2].wording, "1 week ago");
    EXPECT_EQ(listed[3].suffix, ".before-import-20260301-130000");
    EXPECT_TRUE(SaveBackups::List(*std::make_unique<NoSaveMedium>()).empty());
}

// A record beside the save is named by a suffix that is never empty and never a path, so no write
// beside the save can reach the save or leave its folder.
TEST(SaveBackups, ASuffixNeverNamesTheSaveOrAPath) {
    const std::pair<const char*, bool> cases[] = {
        {"", false},          {".", false},          {"..", false},
        {"/x", false},        {".a/b", false},       {"./", false},
        {".a..b", false},     {".a.", false},        {"backup", false},
        {".backup 1", false}, {".backup-10m", true}, {".before-import-20260101-120000-1", true},
        {".backups", true},   {".tmp_1.x", true},
    };
    for (const auto& [suffix, ok] : cases)
        EXPECT_EQ(SaveMedium::IsBesideSuffix(suffix), ok) << suffix;
    MemorySaveMedium m;
    m.text = "save";
    std::string error;
    EXPECT_FALSE(m.WriteBeside("", "over", error));
    EXPECT_EQ(*m.text, "save");
}

// ---------------------------------------------------------------- on disk

class FileBackupsTest : public ::testing::Test {
protected:
    std::filesystem::path dir;
    void SetUp() override {
        char templ[] = "/tmp/foundry-backups-XXXXXX";
        ASSERT_NE(mkdtemp(templ), nullptr);
        dir = templ;
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    static std::string Read(const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream b;
        b << in.rdbuf();
        return b.str();
    }
    static void Write(const std::filesystem::path& p, const std::string& text) {
        std::ofstream(p, std::ios::binary | std::ios::trunc) << text;
    }
};

TEST_F(FileBackupsTest, SlotsArePlainFilesBesideTheSaveAndALinkIsNeverFollowed) {
    FileSaveMedium m(dir.string());
    const std::filesystem::path victim = dir / "elsewhere.txt";
    Write(victim, "not the game's");
    std::filesystem::create_symlink(victim, dir / "save.json.backup-10m");
    std::filesystem::create_symlink(victim, dir / "save.json.before-import-20260101-120000");
    Write(dir / "save.json", "the save");

    // The planted link is neither listed nor read through.
    std::string text, error;
    EXPECT_EQ(m.ReadBeside(".backup-10m", text, error), SaveMedium::ReadResult::NotASave);
    EXPECT_TRUE(m.ListBeside(".before-import-").empty());
    EXPECT_FALSE(m.RemoveBeside(".before-import-20260101-120000", error));
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "save.json.before-import-20260101-120000"));

    Log log;
    SaveBackups::BeforeSave(m, kStart, log);
    EXPECT_EQ(Read(victim), "not the game's");
    for (const SaveBackups::Slot& s : SaveBackups::kSlots) {
        const std::filesystem::path slot = dir / (std::string("save.json") + s.suffix);
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(slot)))
            << slot;
        EXPECT_EQ(Read(slot), "the save");
    }
    EXPECT_EQ(Read(dir / "save.json"), "the save");
    EXPECT_TRUE(std::filesystem::is_regular_file(dir / "save.json.backups"));
    // No temporary file is left behind.
    for (const auto& e : std::filesystem::directory_iterator(dir))
        EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos) << e.path();
}

TEST_F(FileBackupsTest, ImportCopiesAreListedAndTheOldestRemoved) {
    FileSaveMedium m(dir.string());
    for (int day = 1; day <= 5; ++day)
        Write(dir / ("save.json.before-import-2026030" + std::to_string(day) + "-120000"), "x");
    Write(dir / "save.json.broken-20260301-120000", "not an import copy");
    Log log;
    SaveBackups::TrimBeforeImport(m, log);
    std::vector<std::string> left = m.ListBeside(".before-import-");
    EXPECT_EQ(
        std::set<std::string>(left.begin(), left.end()),
        (std::set<std::string>{".before-import-20260303-120000", ".before-import-20260304-120000",
                               ".before-import-20260305-120000"}));
    EXPECT_TRUE(std::filesystem::exists(dir / "save.json.broken-20260301-120000"));
}

}  // namespace

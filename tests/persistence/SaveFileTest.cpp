// How the save file is written: exclusive temporary files, what crashes leave behind, dates.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>

#include "SaveTestSupport.h"
#include "platform/Log.h"
#include "platform/SaveStore.h"
#include "platform/SaveTransfer.h"
#include "simulation/Undead_Creation_Sc.h"

namespace {

class SaveFileTest : public SaveFolderTest {
protected:
    bool Save(int skulls) {
        SaveStore store;
        store.SetMedium(std::make_unique<FileSaveMedium>(dir.string()));
        SaveDocument d;
        d.Put("MainScene", "Main", "Undead_Creation_Sc", SaveRecord().WriteInt("skulls", skulls));
        Log log;
        return store.Save(d, log);
    }
    SaveStore::LoadResult Load() {
        SaveStore store;
        store.SetMedium(std::make_unique<FileSaveMedium>(dir.string()));
        Log log;
        return store.Load(log, DateTime::FromCivil(2026, 1, 1));
    }
    std::string Path(const std::string& name) const { return (dir / name).string(); }
    void Age(const std::string& name, int seconds, std::time_t now = std::time(nullptr)) const {
        struct timespec times[2];
        times[0].tv_sec = times[1].tv_sec = now - seconds;
        times[0].tv_nsec = times[1].tv_nsec = 0;
        ASSERT_EQ(utimensat(AT_FDCWD, Path(name).c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(SaveFileTest, APlantedTemporaryLinkIsNeverFollowed) {
    const std::string victim = Path("victim.txt");
    std::ofstream(victim) << "not a save";
    ASSERT_EQ(symlink(victim.c_str(), Path("save.json.tmp").c_str()), 0);
    ASSERT_TRUE(Save(5));
    EXPECT_EQ(ReadFile(victim), "not a save");
    EXPECT_EQ(Load().status, SaveStore::LoadStatus::Loaded);
    EXPECT_TRUE(std::filesystem::is_symlink(Path("save.json.tmp")));
    // Nothing else is left: the unique temporary file became save.json.
    EXPECT_EQ(Names(), (std::vector<std::string>{"save.json", "save.json.tmp", "victim.txt"}));
}

TEST_F(SaveFileTest, AnExportedFileNeverFollowsAPlantedTemporaryLinkEither) {
    const std::string victim = Path("victim.txt");
    std::ofstream(victim) << "not a save";
    const std::string target = Path("export/save.json");
    std::filesystem::create_directories(dir / "export");
    ASSERT_EQ(symlink(victim.c_str(), (target + ".tmp").c_str()), 0);
    std::string error;
    ASSERT_TRUE(SaveFile::WriteAtomically(target, "{}\n", error)) << error;
    EXPECT_EQ(ReadFile(victim), "not a save");
    EXPECT_EQ(ReadFile(target), "{}\n");
    EXPECT_TRUE(std::filesystem::is_symlink(target + ".tmp"));
}

TEST_F(SaveFileTest, StaleTemporaryFilesOfThisGameAreRemovedAndNothingElse) {
    ASSERT_TRUE(Save(1));
    const std::string victim = Path("victim.txt");
    std::ofstream(victim) << "keep";
    ASSERT_EQ(symlink(victim.c_str(), Path("save.json.tmp-Link00").c_str()), 0);
    const int stale = FileSaveMedium::kStaleSeconds;
    // The clean-up reads ages in whole seconds: a try during which the second turned is made
    // again, so that the ages it saw are the planted ones to the second.
    for (;;) {
        const std::time_t now = std::time(nullptr);
        auto plant = [&](const std::string& name, int ageSeconds) {
            std::ofstream(Path(name)) << "half a save";
            Age(name, ageSeconds, now);
        };
        plant("save.json.tmp-AbC123", stale + 5);   // a crash's leftover: removed
        plant("save.json.tmp-Age600", stale);       // stale from this second on: removed
        plant("save.json.tmp-Age599", stale - 1);   // may be another copy's write in progress
        plant("save.json.tmp-XyZ789", stale - 60);  // the same
        plant("save.json.tmp-long-name", stale + 5);
        plant("save.json.tmp-AbC12", stale + 5);    // one character short of the name
        plant("save.json.tmp-AbC1234", stale + 5);  // one character over
        plant("save.json.old-AbC123", stale + 5);   // as long, another name
        plant("notes.txt", stale + 5);
        Age("save.json.tmp-Link00", stale + 5, now);
        EXPECT_EQ(Load().status, SaveStore::LoadStatus::Loaded);
        if (std::time(nullptr) == now) break;
    }
    EXPECT_EQ(Names(), (std::vector<std::string>{
                           "notes.txt", "save.json", "save.json.old-AbC123", "save.json.tmp-AbC12",
                           "save.json.tmp-AbC1234", "save.json.tmp-Age599", "save.json.tmp-Link00",
                           "save.json.tmp-XyZ789", "save.json.tmp-long-name", "victim.txt"}));
    EXPECT_EQ(ReadFile(victim), "keep");
}

// A first launch: the save folder and its parents (~/.local/share) may not exist yet.
TEST_F(SaveFileTest, TheFirstSaveMakesItsFolderAndItsParents) {
    const std::string folder = Path("share/undead-foundry");
    SaveStore store;
    store.SetMedium(std::make_unique<FileSaveMedium>(folder));
    SaveDocument d;
    d.Put("MainScene", "Main", "Undead_Creation_Sc", SaveRecord().WriteInt("skulls", 3));
    Log log;
    ASSERT_TRUE(store.Save(d, log));
    EXPECT_TRUE(std::filesystem::is_regular_file(folder + "/save.json"));
    EXPECT_EQ(store.Load(log, DateTime::FromCivil(2026, 1, 1)).status,
              SaveStore::LoadStatus::Loaded);
}

TEST_F(SaveFileTest, ASaveIsAPrivateFile) {
    ASSERT_TRUE(Save(1));
    struct stat st {};
    ASSERT_EQ(stat(SaveFile().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(SaveDateTest, DatesAreWrittenWithinTheYearsTheReaderTakes) {
    struct Case {
        DateTime written, read;
    };
    const DateTime last = DateTime::MaxValue();
    const Case cases[] = {
        {last, last},                                  // the last date: as it is
        {last + TimeSpan{1}, last},                    // one tick later: the last date
        {DateTime{INT64_MAX}, last},                   // far beyond
        {DateTime::MinValue(), DateTime::MinValue()},  // the first date: as it is
        {DateTime{-1}, DateTime::MinValue()},          // one tick before
        {DateTime::FromCivil(2026, 5, 6), DateTime::FromCivil(2026, 5, 6)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written.ticks);
        SaveRecord r;
        r.WriteDateTime("d", c.written);
        SaveRecord back = SaveRecord::FromJson(nlohmann::ordered_json::parse(r.Json().dump()));
        EXPECT_EQ(back.Properties()[0].AsDateTime(), c.read);
    }
}

TEST_F(SaveFileTest, AGameSavedWithItsClockPastYear9999LoadsAgain) {
    {
        auto game = Launch();
        game->Step(1.0 / 60);
        Clock& clock = game->runtime().clock;
        clock.ShiftWallClock(DateTime::FromCivil(9999, 12, 31, 23, 59, 59) - clock.Now());
        game->Step(2.0);  // now past the last date
        Get<Undead_Creation_Sc>(*game, "Main").skulls = 31;
        ASSERT_TRUE(game->Close());
    }
    auto game = Launch();
    EXPECT_EQ(Manager(*game).loadOutcome, SaveManager::LoadOutcome::Loaded)
        << Manager(*game).loadReport;
    EXPECT_EQ(Get<Undead_Creation_Sc>(*game, "Main").skulls, 31);
    EXPECT_TRUE(KeptAside().empty());
}

// A game put to the background before its first frame (a window made hidden, a page opened in
// a background tab) has not run since its save, and a kill then must not lose the time since
// it from the next offer: that save keeps the loaded offline moment. From the first frame on a
// save is stamped with its own moment.
TEST_F(SaveFileTest, ASaveBeforeTheFirstFrameKeepsTheLoadedOfflineMoment) {
    const DateTime launch = GameSession::Options().launchDate;
    DateTime saved;
    {
        auto game = Launch(launch);
        game->Step(1.0 / 60);
        ASSERT_TRUE(game->Close());
        saved = Get<Undead_Creation_Sc>(*game, "Main").offlineDate;
    }
    auto offlineDateInFile = [&] {
        auto record = nlohmann::ordered_json::parse(ReadFile(SaveFile()));
        return SaveRecord::FromJson(record["keys"]["MainScene"]["Main"]["Undead_Creation_Sc"])
            .Properties()
            .back()
            .AsDateTime();
    };
    ASSERT_EQ(offlineDateInFile(), saved);
    auto game = Launch(launch.AddHours(5));
    game->Suspend();  // saves; then killed
    EXPECT_EQ(offlineDateInFile(), saved);
    game->Resume();
    game->Step(1.0 / 60);  // the first frame
    game->Suspend();
    EXPECT_EQ(offlineDateInFile(), game->runtime().clock.Now());
}

}  // namespace

namespace {

// A medium that cannot copy (as a browser's storage may be): its save is moved aside instead.
struct MovingMedium : MemorySaveMedium {
    std::string CopyAside(const std::string& suffix, std::string& error) override {
        return SaveMedium::CopyAside(suffix, error);
    }
};

TEST(SaveStoreCopyTest, AMediumThatCannotCopyMovesTheSaveAsideAndTheNextSaveTakesItsPlace) {
    SaveStore store;
    auto medium = std::make_unique<MovingMedium>();
    MovingMedium& m = *medium;
    m.text = "old";
    store.SetMedium(std::move(medium));
    Log log;
    EXPECT_EQ(store.CopyAside("1 unsound value", log, DateTime::FromCivil(2026, 1, 1)),
              "memory.broken-20260101-000000");
    EXPECT_EQ(m.keptAside, std::vector<std::string>{"old"});
    EXPECT_TRUE(store.CanSave());
    SaveDocument d;
    d.Put("K", "Main", "X", SaveRecord().WriteInt("a", 1));
    EXPECT_TRUE(store.Save(d, log));
    EXPECT_TRUE(m.text.has_value());
}

}  // namespace

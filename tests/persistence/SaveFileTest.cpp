// How the save file is written: exclusive temporary files, what crashes leave behind, dates.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>

#include "SaveTestSupport.h"
#include "persistence/SaveImport.h"
#include "platform/engine/Runtime.h"
#include "platform/services/Log.h"
#include "platform/services/SaveStore.h"
#include "platform/services/SaveTransfer.h"
#include "simulation/Undead_Creation_Sc.h"

namespace {

// Runs the save code against a real folder on disk, then checks that folder name by name, so a
// leftover temporary file fails a test just as a wrong save does. The helpers build a fresh store
// over dir on each call, so what Load returns has passed through the disk and not through a
// store's memory. Media derived from FileSaveMedium replace its hard-link step, to imitate a file
// system without links or a folder that changes midway. Other tests go through SaveImport,
// SaveFile::WriteAtomically and whole game sessions, and the last one uses a medium in memory.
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
    // The date handed to the store is fixed, so nothing that the load derives from it can vary
    // between runs.
    SaveStore::LoadResult Load() {
        SaveStore store;
        store.SetMedium(std::make_unique<FileSaveMedium>(dir.string()));
        Log log;
        return store.Load(log, DateTime::FromCivil(2026, 1, 1));
    }
    std::string Path(const std::string& name) const { return (dir / name).string(); }
    // Sets both the access and the modification time to now minus seconds. AT_SYMLINK_NOFOLLOW
    // ages a link itself and not the file it points to. Callers that plant several files pass one
    // shared now, so that their ages differ by exactly the seconds asked for.
    void Age(const std::string& name, int seconds, std::time_t now = std::time(nullptr)) const {
        struct timespec times[2];
        times[0].tv_sec = times[1].tv_sec = now - seconds;
        // The fraction is cleared so that an age compared in whole seconds is exactly the one
        // asked for.
        times[0].tv_nsec = times[1].tv_nsec = 0;
        ASSERT_EQ(utimensat(AT_FDCWD, Path(name).c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
    }
    // A directory iterator gives entries in no particular order, hence the sort. Expected lists in
    // the tests must be in byte order too: digits, then capitals, then small letters. Links and
    // folders are listed like files.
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
    // The link sits at the predictable name save.json.tmp. A writer that opened that name would
    // write the save through it, into victim.txt.
    ASSERT_EQ(symlink(victim.c_str(), Path("save.json.tmp").c_str()), 0);
    ASSERT_TRUE(Save(5));
    EXPECT_EQ(ReadFile(victim), "not a save");
    EXPECT_EQ(Load().status, SaveStore::LoadStatus::Loaded);
    // The link must be neither written through nor cleared away: it is not the store's file.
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
    // Calls the export's writer directly, with no store or medium between, so the same protection
    // is checked on this path by itself.
    ASSERT_TRUE(SaveFile::WriteAtomically(target, "{}\n", error)) << error;
    EXPECT_EQ(ReadFile(victim), "not a save");
    EXPECT_EQ(ReadFile(target), "{}\n");
    EXPECT_TRUE(std::filesystem::is_symlink(target + ".tmp"));
}

TEST_F(SaveFileTest, StaleTemporaryFilesOfThisGameAreRemovedAndNothingElse) {
    ASSERT_TRUE(Save(1));
    const std::string victim = Path("victim.txt");
    std::ofstream(victim) << "keep";
    // The name has the right form, six characters after the dash, and the link is made old below,
    // so only its being a link can keep it. It is planted once, outside the loop, because it has
    // to survive every try.
    ASSERT_EQ(symlink(victim.c_str(), Path("save.json.tmp-Link00").c_str()), 0);
    const int stale = FileSaveMedium::kStaleSeconds;
    // The clean-up reads ages in whole seconds: a try during which the second turned is made
    // again, so that the ages it saw are the planted ones to the second.
    for (;;) {
        // One reading of the clock serves the whole try: all planted ages count from it, and the
        // end of the loop compares against it.
        const std::time_t now = std::time(nullptr);
        // Writes first and ages afterwards, since writing sets the modification time to the
        // present. Each try plants everything again, because the load of an earlier try may have
        // removed some of the files.
        auto plant = [&](const std::string& name, int ageSeconds) {
            std::ofstream(Path(name)) << "half a save";
            Age(name, ageSeconds, now);
        };
        plant("save.json.tmp-AbC123", stale + 5);   // a crash's leftover: removed
        plant("save.json.tmp-Age600", stale);       // stale from this second on: removed
        plant("save.json.tmp-Age599", stale - 1);   // may be another copy's write in progress
        plant("save.json.tmp-XyZ789", stale - 60);  // the same
        // Nine characters follow the dash where the removed names have six, so age alone does not
        // condemn it.
        plant("save.json.tmp-long-name", stale + 5);
        plant("save.json.tmp-AbC12", stale + 5);    // one character short of the name
        plant("save.json.tmp-AbC1234", stale + 5);  // one character over
        plant("save.json.old-AbC123", stale + 5);   // as long, another name
        plant("notes.txt", stale + 5);
        Age("save.json.tmp-Link00", stale + 5, now);
        // The load is what triggers the clean-up here; the save at the top ran before anything
        // stale was planted.
        EXPECT_EQ(Load().status, SaveStore::LoadStatus::Loaded);
        // Had the second turned, the file planted at stale - 1 could have been seen at exactly
        // stale and rightly removed, failing the list below for no fault of the code.
        if (std::time(nullptr) == now) break;
    }
    // Of the planted files just two are gone: AbC123, well past the limit, and Age600, exactly on
    // it. The limit itself therefore counts as stale.
    EXPECT_EQ(Names(), (std::vector<std::string>{
                           "notes.txt", "save.json", "save.json.old-AbC123", "save.json.tmp-AbC12",
                           "save.json.tmp-AbC1234", "save.json.tmp-Age599", "save.json.tmp-Link00",
                           "save.json.tmp-XyZ789", "save.json.tmp-long-name", "victim.txt"}));
    EXPECT_EQ(ReadFile(victim), "keep");
}

// A first launch: the save folder and its parents (~/.local/share) may not exist yet.
TEST_F(SaveFileTest, TheFirstSaveMakesItsFolderAndItsParents) {
    const std::string folder = Path("share/undead-foundry");
    // The store is built by hand because Save() and Load() are tied to dir, while this folder lies
    // two levels further down.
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
    // The mask drops the file type bits and leaves the permissions. A file created with the usual
    // 0666 under a umask of 022 would show 0644 here and fail.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// A save folder on a file system without hard links (a memory card's).
class NoLinksMedium : public FileSaveMedium {
public:
    using FileSaveMedium::FileSaveMedium;

protected:
    // EPERM is what link() reports on a file system without hard links. The error number is the
    // return value, so errno is not involved. With it, keeping the old save has to fall back to a
    // real copy.
    int Link(const std::string&, const std::string&) override { return EPERM; }
};

std::unique_ptr<FileSaveMedium> Medium(const std::string& folder, bool links) {
    if (links) return std::make_unique<FileSaveMedium>(folder);
    return std::make_unique<NoLinksMedium>(folder);
}

// Midnight of this date is the 20260101-000000 in kKeptName and in the broken- names below; a
// change here has to be made in those texts as well.
const DateTime kImportDate = DateTime::FromCivil(2026, 1, 1);
const char* kKeptName = "save.json.before-import-20260101-000000";

// Returns whether the save was replaced; keptAs receives the path of the old save, if there was
// one. Replace writes the bytes as they come: the tests pass text such as "imported", which is not
// even JSON.
bool Import(const std::string& folder, bool links, const std::string& bytes, std::string& keptAs,
            std::string& error) {
    Runtime rt;
    rt.saveStore.SetMedium(Medium(folder, links));
    return SaveImport::Replace(rt, bytes, kImportDate, keptAs, error);
}

// An import in a child process whose files cannot grow past limit bytes: a disk that fills up.
bool ImportOnADiskWithRoomFor(const std::string& folder, bool links, const std::string& bytes,
                              rlim_t limit) {
    // The limit holds for a whole process, and an unprivileged one cannot raise its hard limit
    // again, so it is set in a child and ends with it.
    pid_t child = fork();
    if (child == 0) {
        signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails with EFBIG instead
        struct rlimit room = {limit, limit};
        if (setrlimit(RLIMIT_FSIZE, &room) != 0) _exit(2);
        std::string keptAs, error;
        // _exit skips the exit handlers and the flushing of buffers copied from the parent, which
        // would otherwise run or print twice. The codes are 0 for imported, 1 for failed and 2 for
        // a limit that could not be set.
        _exit(Import(folder, links, bytes, keptAs, error) ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // Code 2 or a death by signal is a broken test setup, reported as such; without this check
    // either would pass for an import that failed as expected.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 2);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST_F(SaveFileTest, AnImportThatDoesNotFitLeavesTheOldSaveAndNoTemporaryFile) {
    const std::string small(100, 's'), big(10000, 'b');
    struct Case {
        const char* what;
        bool links;
        const std::string &old, &imported;
        rlim_t room;
        bool imports;
    };
    // The limit applies to each file separately, not to their sum: in "both just fit" a new file
    // of 10000 bytes and a copy of 100 pass under a limit of 10000. With links, an old save of
    // 10000 bytes is kept under a limit of 100, since a link writes no data. Without them, a limit
    // of 9999 stops the copy of that save, and with it an import of only 100 bytes.
    const Case cases[] = {
        // With links, only the new file takes room.
        {"links: the new file just fits", true, small, big, big.size(), true},
        {"links: the new file is a byte too big", true, small, big, big.size() - 1, false},
        {"links: the old save is larger than the room left", true, big, small, small.size(), true},
        // Without, the old save is copied too.
        {"no links: both just fit", false, small, big, big.size(), true},
        {"no links: the new file is a byte too big", false, small, big, big.size() - 1, false},
        {"no links: the copy is a byte too big", false, big, small, big.size() - 1, false},
        {"no links: the copy just fits", false, big, small, big.size(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        WriteFile(c.old);
        EXPECT_EQ(ImportOnADiskWithRoomFor(dir.string(), c.links, c.imported, c.room), c.imports);
        if (c.imports) {
            EXPECT_EQ(ReadFile(SaveFile()), c.imported);
            EXPECT_EQ(ReadFile(Path(kKeptName)), c.old);
            EXPECT_EQ(Names(), (std::vector<std::string>{"save.json", kKeptName}));
        } else {
            // A failed import must leave the old save whole and in place, with neither a partial
            // new file nor a partial copy beside it.
            EXPECT_EQ(ReadFile(SaveFile()), c.old);
            EXPECT_EQ(Names(), std::vector<std::string>{"save.json"});
        }
    }
}

TEST_F(SaveFileTest, AnImportIntoAnEmptyFolderKeepsNothingAside) {
    for (bool links : {true, false}) {
        SCOPED_TRACE(links ? "links" : "no links");
        // Removes dir as well, so the import has to create both it and the folder "new" inside it.
        std::filesystem::remove_all(dir);
        std::string keptAs, error;
        ASSERT_TRUE(Import((dir / "new").string(), links, "imported", keptAs, error)) << error;
        EXPECT_EQ(keptAs, "");
        EXPECT_EQ(ReadFile((dir / "new" / "save.json").string()), "imported");
    }
}

// A medium whose folder changes under it: another program puts a folder in the save's place
// between the copy aside and the rename.
class OvertakenMedium : public FileSaveMedium {
public:
    explicit OvertakenMedium(std::string folder) : FileSaveMedium(folder), folder_(folder) {}

protected:
    // The real link is made first and its result returned, so the import believes the copy aside
    // went well and goes on to its rename. By then save.json is a folder with something in it,
    // which a file cannot be renamed over. A second call would throw, as that folder cannot be
    // renamed over the file moved.json.
    int Link(const std::string& from, const std::string& to) override {
        int r = FileSaveMedium::Link(from, to);
        std::filesystem::rename(folder_ + "/save.json", folder_ + "/moved.json");
        std::filesystem::create_directories(folder_ + "/save.json/inside");
        return r;
    }

private:
    std::string folder_;
};

TEST_F(SaveFileTest, AFailedRenameLeavesNoTemporaryFile) {
    // The save store's write: a folder with files in it sits where save.json goes.
    std::filesystem::create_directories(dir / "save.json" / "inside");
    EXPECT_FALSE(Save(1));
    EXPECT_EQ(Names(), std::vector<std::string>{"save.json"});
    std::filesystem::remove_all(dir / "save.json");
    // The same save succeeds once the folder is gone, so the failed try left nothing that blocks a
    // later one. It also provides the save that the import below keeps aside.
    EXPECT_TRUE(Save(1));
    EXPECT_EQ(Names(), std::vector<std::string>{"save.json"});

    // An import's last step: neither the new file nor the copy it kept aside stays.
    Runtime rt;
    rt.saveStore.SetMedium(std::make_unique<OvertakenMedium>(dir.string()));
    std::string keptAs, error;
    EXPECT_FALSE(SaveImport::Replace(rt, "imported", kImportDate, keptAs, error));
    EXPECT_NE(error.find("could not be written"), std::string::npos) << error;
    EXPECT_EQ(keptAs, "");
    // Here moved.json is the old save, moved by the medium, and save.json is the folder it put
    // there. A before-import name in the list would mean the copy aside was not taken back.
    EXPECT_EQ(Names(), (std::vector<std::string>{"moved.json", "save.json"}));
}

TEST_F(SaveFileTest, ACopyAsideTakesTheNextFreeNameAndLeavesWhatIsThereAlone) {
    const std::string victim = Path("victim.txt");
    enum class Op { Copy, CopyNoLinks, Move, Import, ImportNoLinks };
    const std::pair<Op, const char*> ops[] = {
        {Op::Copy, "copied aside (unsound values)"},
        {Op::CopyNoLinks, "copied aside without links"},
        {Op::Move, "moved aside (unreadable)"},
        {Op::Import, "kept aside by an import"},
        {Op::ImportNoLinks, "kept aside by an import without links"},
    };
    // The dangling link matters because a check that follows links, such as
    // std::filesystem::exists, calls its name free although the name is taken.
    enum class Plant { LinkToFile, DanglingLink, File };
    const std::pair<Plant, const char*> plants[] = {
        {Plant::LinkToFile, "a link to a file"},
        {Plant::DanglingLink, "a link to nothing"},
        {Plant::File, "a file"},
    };
    for (auto [op, opName] : ops) {
        for (auto [plant, plantName] : plants) {
            SCOPED_TRACE(std::string(opName) + ", " + plantName);
            std::filesystem::remove_all(dir);
            std::filesystem::create_directories(dir);
            std::ofstream(victim) << "keep";
            WriteFile("the old save");
            const bool import = op == Op::Import || op == Op::ImportNoLinks;
            const std::string first =
                import ? kKeptName : std::string("save.json.broken-20260101-000000");
            const std::string target = plant == Plant::LinkToFile ? victim : Path("nothing");
            if (plant == Plant::File)
                std::ofstream(Path(first)) << "planted";
            else
                ASSERT_EQ(symlink(target.c_str(), Path(first).c_str()), 0);

            std::string aside, error;
            if (import) {
                ASSERT_TRUE(Import(dir.string(), op == Op::Import, "new", aside, error)) << error;
            } else {
                SaveStore store;
                store.SetMedium(Medium(dir.string(), op != Op::CopyNoLinks));
                Log log;
                // KeepAside moves the save away and CopyAside leaves it in place; both use the
                // broken- name with the given date.
                aside = op == Op::Move ? store.KeepAside("unreadable", log, kImportDate)
                                       : store.CopyAside("unsound", log, kImportDate);
            }
            // The dated name is taken by the plant, so the next candidate is that name with -1
            // added.
            EXPECT_EQ(aside, Path(first + "-1"));
            EXPECT_EQ(ReadFile(Path(first + "-1")), "the old save");
            EXPECT_EQ(ReadFile(victim), "keep");
            if (plant == Plant::File) {
                EXPECT_EQ(ReadFile(Path(first)), "planted");
            } else {
                ASSERT_TRUE(std::filesystem::is_symlink(Path(first)));
                EXPECT_EQ(std::filesystem::read_symlink(Path(first)), target);
            }
            // The exact list also shows that nothing was created through the dangling link, as
            // "nothing" would then appear. After a move save.json is gone; after a copy it is the
            // old save, after an import the new one.
            std::vector<std::string> names = {first, first + "-1", "victim.txt"};
            if (op != Op::Move) names.push_back("save.json");
            std::sort(names.begin(), names.end());
            EXPECT_EQ(Names(), names);
        }
    }
}

TEST_F(SaveFileTest, AnExportRefusesATargetThatIsNotAPlainFileAndChangesNothing) {
    const std::string victim = Path("victim.txt");
    enum class Kind { Missing, File, Fifo, LinkToFile, DanglingLink, Folder, Device };
    struct Case {
        Kind kind;
        const char* what;
        bool written;
    };
    const Case cases[] = {
        {Kind::Missing, "a new file", true},
        {Kind::File, "a plain file", true},
        {Kind::Fifo, "a pipe", false},
        {Kind::LinkToFile, "a link to a file", false},
        {Kind::DanglingLink, "a link to nothing", false},
        {Kind::Folder, "a folder", false},
        {Kind::Device, "a device", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "out");
        std::ofstream(victim) << "keep";
        const std::string target = (dir / "out" / "save.json").string();
        switch (c.kind) {
            case Kind::Missing:
                break;
            case Kind::File:
                std::ofstream(target) << "an older export";
                break;
            case Kind::Fifo:
                // Opening a pipe for writing normally waits until someone reads from it, so a
                // writer that opened the target before looking at its type could hang here.
                ASSERT_EQ(mkfifo(target.c_str(), 0600), 0);
                break;
            case Kind::LinkToFile:
                ASSERT_EQ(symlink(victim.c_str(), target.c_str()), 0);
                break;
            case Kind::DanglingLink:
                ASSERT_EQ(symlink(Path("nothing").c_str(), target.c_str()), 0);
                break;
            case Kind::Folder:
                std::filesystem::create_directories(target + "/inside");
                break;
            case Kind::Device:
                // The null device's numbers; only root may make one.
                if (mknod(target.c_str(), S_IFCHR | 0600, makedev(1, 3)) != 0) {
                    std::printf("export test: no device made (%s), that row is skipped\n",
                                std::strerror(errno));
                    continue;
                }
                break;
        }
        struct stat before {};
        // lstat looks at the entry itself, so a dangling link counts as existing and a link's own
        // inode is recorded, not its target's.
        const bool existed = lstat(target.c_str(), &before) == 0;
        std::string error;
        EXPECT_EQ(SaveFile::WriteAtomically(target, "exported\n", error), c.written) << error;
        std::vector<std::string> left;
        for (const auto& e : std::filesystem::directory_iterator(dir / "out"))
            left.push_back(e.path().filename().string());
        EXPECT_EQ(left, std::vector<std::string>{"save.json"}) << "a temporary file was left";
        EXPECT_EQ(ReadFile(victim), "keep");
        if (c.written) {
            EXPECT_EQ(ReadFile(target), "exported\n");
            // A successful write may put a new file in the target's place, so the comparison of
            // inodes below is only for refused targets.
            continue;
        }
        EXPECT_NE(error.find(target), std::string::npos) << error;
        EXPECT_NE(error.find("not a plain file"), std::string::npos) << error;
        struct stat after {};
        ASSERT_TRUE(existed);
        ASSERT_EQ(lstat(target.c_str(), &after), 0);
        // The same inode and mode mean the entry was not replaced by another. For the link to a
        // file, the check of victim.txt above covers what lies behind it.
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_mode, before.st_mode);
    }
}

TEST(SaveDateTest, DatesAreWrittenWithinTheYearsTheReaderTakes) {
    struct Case {
        DateTime written, read;
    };
    const DateTime last = DateTime::MaxValue();
    // Dates outside the range come back as its nearer end: a tick past MaxValue reads as MaxValue,
    // and -1 ticks reads as MinValue. Those inside, both ends included, come back unchanged.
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
        // Goes through dumped text and a parse, as a save on disk does, and not through the JSON
        // object in memory.
        SaveRecord back = SaveRecord::FromJson(nlohmann::ordered_json::parse(r.Json().dump()));
        EXPECT_EQ(back.Properties()[0].AsDateTime(), c.read);
    }
}

TEST_F(SaveFileTest, AGameSavedWithItsClockPastYear9999LoadsAgain) {
    {
        auto game = Launch();
        game->Step(1.0 / 60);
        Clock& clock = game->runtime().clock;
        // Shifts by the difference to the current time, which puts the clock at 23:59:59 on the
        // last day of 9999. The step of two seconds then carries it into year 10000.
        clock.ShiftWallClock(DateTime::FromCivil(9999, 12, 31, 23, 59, 59) - clock.Now());
        game->Step(2.0);  // now past the last date
        Get<Undead_Creation_Sc>(*game, "Main").skulls = 31;
        ASSERT_TRUE(game->Close());
    }
    auto game = Launch();
    EXPECT_EQ(Manager(*game).loadOutcome, SaveManager::LoadOutcome::Loaded)
        << Manager(*game).loadReport;
    EXPECT_EQ(Get<Undead_Creation_Sc>(*game, "Main").skulls, 31);
    // Nothing kept aside means the load did not take the out-of-range date for damage to the save.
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
        SaveRecord main =
            SaveRecord::FromJson(record["keys"]["MainScene"]["Main"]["Undead_Creation_Sc"]);
        for (const SaveProperty& p : main.Properties())
            if (p.Name() == "offlineDate") return p.AsDateTime();
        // ASSERT macros return without a value and cannot be used in a lambda that returns a date,
        // so the failure is recorded and an empty date handed back.
        ADD_FAILURE() << "no offlineDate in the file";
        return DateTime{};
    };
    ASSERT_EQ(offlineDateInFile(), saved);
    // Five hours later, with no Step before the Suspend. If that save were stamped with its own
    // moment, the file would say launch plus five hours and the time away would be lost.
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
    // The qualified call passes over MemorySaveMedium's own CopyAside and runs SaveMedium's, which
    // moves the save instead of copying it.
    std::string CopyAside(const std::string& suffix, std::string& error) override {
        return SaveMedium::CopyAside(suffix, error);
    }
};

TEST(SaveStoreCopyTest, AMediumThatCannotCopyMovesTheSaveAsideAndTheNextSaveTakesItsPlace) {
    SaveStore store;
    auto medium = std::make_unique<MovingMedium>();
    // Taken before the pointer is moved into the store, which owns the medium from then on; m is
    // valid only as long as the store keeps it.
    MovingMedium& m = *medium;
    m.text = "old";
    store.SetMedium(std::move(medium));
    Log log;
    EXPECT_EQ(store.CopyAside("1 unsound value", log, DateTime::FromCivil(2026, 1, 1)),
              "memory.broken-20260101-000000");
    EXPECT_EQ(m.keptAside, std::vector<std::string>{"old"});
    // Moving the save away must not stop the store from saving: the place is empty, and the next
    // save fills it.
    EXPECT_TRUE(store.CanSave());
    SaveDocument d;
    d.Put("K", "Main", "X", SaveRecord().WriteInt("a", 1));
    EXPECT_TRUE(store.Save(d, log));
    EXPECT_TRUE(m.text.has_value());
}

}  // namespace

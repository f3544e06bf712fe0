// One game per save folder: the folder's lock is refused while another holds it and goes with
// its holder, however that ends.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "game/SaveFiles.h"
#include "platform/services/FileLock.h"

namespace {

// Gives each test a new folder of its own, removed with all it holds afterwards, so no lock file
// left by one test can be met by another.
class FileLockTest : public ::testing::Test {
protected:
    std::filesystem::path dir;
    void SetUp() override {
        // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
        // pointer to a literal.
        char templ[] = "/tmp/foundry-lock-XXXXXX";
        ASSERT_NE(mkdtemp(templ), nullptr);
        dir = templ;
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string LockFile() const { return (dir / "save.lock").string(); }
};

TEST_F(FileLockTest, ASecondLockOnTheFileIsRefusedUntilTheFirstGoes) {
    FileLock first, second;
    std::string error;
    ASSERT_EQ(first.Take(LockFile(), error), FileLock::Result::Locked) << error;
    // Both locks are in one process here, so the refusal must work between two objects as well as
    // between two programs. A POSIX record lock, which belongs to the process, would let the
    // second in.
    EXPECT_EQ(second.Take(LockFile(), error), FileLock::Result::Held);
    EXPECT_FALSE(second.Locked());
    first.Release();
    EXPECT_EQ(second.Take(LockFile(), error), FileLock::Result::Locked) << error;
}

TEST_F(FileLockTest, ALockGoesWithAKilledHolderAndNotToTheProgramsItStarted) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t holder = fork();
    ASSERT_GE(holder, 0);
    // The child leaves through _exit on every path, so it does not run on into the rest of the
    // test or TearDown, which would remove the folder under the parent.
    if (holder == 0) {
        close(ready[0]);
        FileLock lock;
        std::string error;
        if (lock.Take(LockFile(), error) != FileLock::Result::Locked) _exit(1);
        // A program started while the lock is held: it must not keep the lock. The pipe's end
        // closes on exec, so the holder sees the program started before it says ready.
        int execd[2];
        if (pipe2(execd, O_CLOEXEC) != 0) _exit(1);
        pid_t started = fork();
        if (started == 0) {
            execl("/bin/sleep", "sleep", "30", static_cast<char*>(nullptr));
            _exit(127);
        }
        // With the holder's own write end closed, the read below returns 0 as soon as the exec
        // closes the last one. Left open, it would block for good.
        close(execd[1]);
        char none;
        if (read(execd[0], &none, 1) != 0) _exit(1);
        if (write(ready[1], &started, sizeof started) != sizeof started) _exit(1);
        pause();
        _exit(0);
    }
    // Without this end closed, a holder that failed before starting its program would leave the
    // read waiting instead of giving it end of file.
    close(ready[1]);
    pid_t started = 0;
    ASSERT_EQ(read(ready[0], &started, sizeof started), static_cast<ssize_t>(sizeof started));
    close(ready[0]);
    FileLock mine;
    std::string error;
    EXPECT_EQ(mine.Take(LockFile(), error), FileLock::Result::Held);
    kill(holder, SIGKILL);
    // kill returns before the holder is gone. Waiting for its end makes sure its descriptors are
    // closed before the lock is tried again.
    waitpid(holder, nullptr, 0);
    // The sleep of 30 s is still running, so getting the lock now shows that the started program
    // did not inherit it.
    EXPECT_EQ(mine.Take(LockFile(), error), FileLock::Result::Locked) << error;
    kill(started, SIGKILL);
}

TEST_F(FileLockTest, ALinkInTheLocksPlaceIsNotFollowed) {
    const std::string victim = (dir / "victim.txt").string();
    std::ofstream(victim) << "keep";
    ASSERT_EQ(symlink(victim.c_str(), LockFile().c_str()), 0);
    FileLock lock;
    std::string error;
    // A link gives Failed, not Held: no other holder is involved, and the report must name the
    // path. Both the link and the text behind it stay as they were.
    EXPECT_EQ(lock.Take(LockFile(), error), FileLock::Result::Failed);
    EXPECT_NE(error.find(LockFile()), std::string::npos) << error;
    EXPECT_TRUE(std::filesystem::is_symlink(LockFile()));
    std::ifstream in(victim);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "keep");
}

TEST_F(FileLockTest, TheSaveFolderIsMadeAndASecondGameOnItIsToldWhy) {
    // Two levels are missing, so LockFolder has to make the parent too.
    const std::string folder = (dir / "new" / "saves").string();
    FileLock first, second;
    std::string report;
    ASSERT_TRUE(SaveFiles::LockFolder(folder, first, report)) << report;
    EXPECT_EQ(report, "");
    EXPECT_TRUE(std::filesystem::is_regular_file(folder + "/save.lock"));
    EXPECT_FALSE(SaveFiles::LockFolder(folder, second, report));
    EXPECT_NE(report.find("already running with the save folder " + folder), std::string::npos)
        << report;
    first.Release();
    EXPECT_TRUE(SaveFiles::LockFolder(folder, second, report)) << report;
}

TEST_F(FileLockTest, AFolderThatCannotBeLockedOnlyWarns) {
    // A file where the folder should be: nothing can be made there.
    std::ofstream((dir / "file").string()) << "x";
    FileLock lock;
    std::string report;
    // True means that the game may go on, not that the folder is locked: a caller who needs to
    // know must ask Locked(). Only the report tells of the failure here, whereas a folder held by
    // another game gives false.
    EXPECT_TRUE(SaveFiles::LockFolder((dir / "file" / "saves").string(), lock, report));
    EXPECT_FALSE(lock.Locked());
    EXPECT_NE(report.find("could not be locked"), std::string::npos) << report;
}

}  // namespace

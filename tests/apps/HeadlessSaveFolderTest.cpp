// The headless game on a save folder: one game per folder, and what --export-save refuses.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

const char* kGame = R"({"format": "undead-foundry-save", "version": 1, "keys": {"MainScene": {
    "Main": {"Undead_Creation_Sc": {"skulls": 75, "rated": true,
             "income": {"coefficient": 5.0, "magnitude": 1}}},
    "Fabricators/Fabricator 1": {"Fabricator_Sc": {"level": 12}},
    "GUI/Tutorial": {"Tutorial_Sc": {"phase": 29}}}}})";

std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string Command(const std::string& args) {
    return std::string("ASAN_OPTIONS=detect_leaks=0 \"") + FOUNDRY_HEADLESS_BIN + "\" --assets \"" +
           FOUNDRY_ROOT + "/assets\" " + args;
}

// Runs the game to its end; its exit code, with stdout and stderr in out.
int RunGame(const std::string& args, std::string& out) {
    FILE* p = popen((Command(args) + " 2>&1").c_str(), "r");
    if (!p) return -1;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, p)) out += buffer;
    int status = pclose(p);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The end of a game's output, for failure messages (a run flat out prints many lines).
std::string Tail(const std::string& out) {
    return out.size() > 2000 ? "..." + out.substr(out.size() - 2000) : out;
}

// A game running in the background, its output on a pipe.
struct Running {
    pid_t pid = -1;
    int output = -1;
};

Running Start(const std::string& args) {
    int out[2];
    if (pipe(out) != 0) return {};
    pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        dup2(out[1], STDERR_FILENO);
        close(out[0]);
        close(out[1]);
        execl("/bin/sh", "sh", "-c", ("exec env " + Command(args)).c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    return {pid, out[0]};
}

// Reads the game's output until a line holds text; false when it ends or a minute passes.
bool WaitFor(const Running& game, const std::string& text, std::string& seen) {
    char buffer[512];
    for (;;) {
        struct pollfd p = {game.output, POLLIN, 0};
        if (poll(&p, 1, 60000) <= 0) return false;
        ssize_t n = read(game.output, buffer, sizeof buffer);
        if (n <= 0) return false;
        seen.append(buffer, static_cast<size_t>(n));
        if (seen.find(text) != std::string::npos) return true;
    }
}

class HeadlessSaveFolder : public ::testing::Test {
protected:
    fs::path work;
    void SetUp() override {
        char templ[] = "/tmp/foundry-headless-XXXXXX";
        ASSERT_NE(mkdtemp(templ), nullptr);
        work = templ;
    }
    void TearDown() override { fs::remove_all(work); }
    std::string Folder(const fs::path& dir) const { return " --save-dir \"" + dir.string() + "\""; }
};

TEST_F(HeadlessSaveFolder, ASecondGameOnAFolderInUseIsRefusedAndAThirdRunsOnceTheFirstEnds) {
    const fs::path saves = work / "saves";
    fs::create_directories(saves);
    std::ofstream(saves / "save.json", std::ios::binary) << kGame;

    // The first plays on at the pace of the wall clock.
    Running first = Start("--warp 1 --duration 3600" + Folder(saves));
    ASSERT_GT(first.pid, 0);
    std::string firstOut;
    ASSERT_TRUE(WaitFor(first, "t=   1s", firstOut)) << firstOut;
    const std::string before = Bytes(saves / "save.json");

    // Two hours flat out on the same folder: refused before it reads or writes anything.
    std::string secondOut;
    EXPECT_NE(RunGame("--autoplay --warp 0 --duration 7200" + Folder(saves), secondOut), 0);
    EXPECT_NE(secondOut.find("the game is already running with the save folder " + saves.string()),
              std::string::npos)
        << Tail(secondOut);
    EXPECT_EQ(secondOut.find("saved to"), std::string::npos) << Tail(secondOut);
    EXPECT_TRUE(Bytes(saves / "save.json") == before) << "the second game wrote the save";

    // However the first ends (here: killed), its lock goes with it.
    kill(first.pid, SIGKILL);
    waitpid(first.pid, nullptr, 0);
    close(first.output);
    std::string thirdOut;
    EXPECT_EQ(RunGame("--warp 0 --duration 2" + Folder(saves), thirdOut), 0) << thirdOut;
    EXPECT_NE(thirdOut.find("saved to " + saves.string() + "/save.json"), std::string::npos)
        << thirdOut;
    EXPECT_NE(Bytes(saves / "save.json").find("\"skulls\":75"), std::string::npos);
}

TEST_F(HeadlessSaveFolder, GamesOneAfterAnotherEachGetTheFolder) {
    const fs::path saves = work / "saves";
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        std::string out;
        EXPECT_EQ(RunGame("--warp 0 --duration 1" + Folder(saves), out), 0) << out;
        EXPECT_NE(out.find("saved to"), std::string::npos) << out;
    }
}

TEST_F(HeadlessSaveFolder, AnExportOntoAPipeOrALinkIsRefusedAndLeftAlone) {
    const fs::path saves = work / "saves";
    const fs::path pipe = work / "pipe.json", link = work / "link.json",
                   victim = work / "victim.txt", plain = work / "plain.json";
    std::ofstream(victim) << "keep";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    ASSERT_EQ(symlink(victim.c_str(), link.c_str()), 0);
    std::ofstream(plain) << "an older export";
    for (const fs::path& target : {pipe, link}) {
        SCOPED_TRACE(target.string());
        std::string out;
        EXPECT_EQ(RunGame("--warp 0 --duration 1" + Folder(saves) + " --export-save \"" +
                              target.string() + "\"",
                          out),
                  1);
        EXPECT_NE(out.find("save: not exported: " + target.string() + " is "), std::string::npos)
            << out;
    }
    struct stat st {};
    ASSERT_EQ(lstat(pipe.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(Bytes(victim), "keep");
    // Its game was saved all the same.
    EXPECT_TRUE(fs::exists(saves / "save.json"));

    std::string out;
    EXPECT_EQ(RunGame("--warp 0 --duration 1" + Folder(saves) + " --export-save \"" +
                          plain.string() + "\"",
                      out),
              0)
        << out;
    EXPECT_EQ(Bytes(plain), Bytes(saves / "save.json"));
}

}  // namespace

// A game killed at any moment while it saves leaves a complete save on disk: the old one or the
// new one, never a mix.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "SaveTestSupport.h"
#include "persistence/SaveImport.h"
#include "platform/engine/Runtime.h"
#include "platform/services/Log.h"
#include "platform/services/SaveStore.h"

namespace {

// A save as big as a full army's (thousands of walkers), so a write takes long enough for kills
// to land inside it.
SaveDocument State(int which) {
    SaveDocument d;
    std::vector<SaveRecord> army;
    for (int i = 0; i < 1500; ++i) {
        SaveRecord w;
        w.WriteInt("state", (i + which) % 5)
            .WriteInt("type", 1 + i % 20)
            .WriteDouble("speed", 0.1 * which + i);
        army.push_back(w);
    }
    SaveRecord game;
    game.WriteList("undeadArmy", army).WriteInt("skulls", which == 0 ? 111 : 222);
    d.Put("MainScene", "Main", "Undead_Creation_Sc", game);
    d.Put("MainScene", "Delivery Road/Deliveryman", "Deliveryman_Sc",
          SaveRecord().WriteInt("level", which));
    return d;
}

class CrashTest : public SaveFolderTest {};

TEST_F(CrashTest, AKillAtAnyMomentLeavesTheOldOrTheNewSave) {
    // Built before forking: the child starts saving at once.
    const SaveDocument docs[2] = {State(0), State(1)};
    const nlohmann::ordered_json states[2] = {docs[0].ToJson(), docs[1].ToJson()};
    {
        SaveStore store;
        store.SetMedium(std::make_unique<FileSaveMedium>(dir.string()));
        Log log;
        ASSERT_TRUE(store.Save(State(0), log));
    }
    std::mt19937 random(20260101);
    std::uniform_int_distribution<int> delayMicros(0, 40000);
    std::uniform_int_distribution<int> savesFirst(0, 3);
    int seen[2] = {0, 0};
    for (int round = 0; round < 60; ++round) {
        int done[2];
        ASSERT_EQ(pipe(done), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child saves in a loop, alternating the two states, until it is killed, and
            // says so after each save.
            close(done[0]);
            SaveStore store;
            store.SetMedium(std::make_unique<FileSaveMedium>(dir.string()));
            Log log;
            for (int i = 0;; ++i) {
                store.Save(docs[i % 2], log);
                if (write(done[1], "s", 1) != 1) _exit(1);
            }
        }
        close(done[1]);
        // Let a few saves complete first (however slow the build), so that the kill can land
        // in any part of a later one: writing the temporary file, syncing, renaming.
        char byte;
        for (int n = savesFirst(random); n > 0; --n) ASSERT_EQ(read(done[0], &byte, 1), 1);
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
        kill(child, SIGKILL);
        close(done[0]);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));

        SaveStore store;
        store.SetMedium(std::make_unique<FileSaveMedium>(dir.string()));
        Log log;
        SaveStore::LoadResult r = store.Load(log, DateTime::FromCivil(2026, 1, 1));
        ASSERT_EQ(r.status, SaveStore::LoadStatus::Loaded)
            << "round " << round << ": " << r.problem;
        nlohmann::ordered_json got = r.document.ToJson();
        bool isOld = got == states[0], isNew = got == states[1];
        ASSERT_TRUE(isOld || isNew) << "round " << round << ": a mix of two saves";
        ++seen[isNew ? 1 : 0];
    }
    // Not a timing assertion: which state was seen depends on the moment of each kill.
    std::printf("crash test: %d kills left state 0, %d left state 1\n", seen[0], seen[1]);
}

void RemoveKeptCopies(const std::filesystem::path& folder) {
    for (const auto& e : std::filesystem::directory_iterator(folder))
        if (e.path().filename() != "save.json") std::filesystem::remove_all(e.path());
}

TEST_F(CrashTest, AnImportKilledAtAnyMomentLeavesTheOldOrTheNewSave) {
    const std::string texts[2] = {State(0).ToJson().dump(1) + "\n",
                                  State(1).ToJson().dump(1) + "\n"};
    std::mt19937 random(20260102);
    std::uniform_int_distribution<int> delayMicros(0, 5000);
    std::uniform_int_distribution<int> importsFirst(0, 1);
    int seen[2] = {0, 0};
    for (int round = 0; round < 300; ++round) {
        RemoveKeptCopies(dir);
        WriteFile(texts[0]);
        int done[2];
        ASSERT_EQ(pipe(done), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child imports the other state over and over, each time a second later (so
            // each copy kept aside takes a name of its own), until it is killed.
            close(done[0]);
            Runtime rt;
            rt.saveStore.SetMedium(std::make_unique<FileSaveMedium>(dir.string()));
            const DateTime start = DateTime::FromCivil(2026, 1, 1);
            for (int i = 0;; ++i) {
                std::string keptAs, error;
                SaveImport::Replace(rt, texts[(i + 1) % 2], start + TimeSpan::FromSeconds(i),
                                    keptAs, error);
                if (write(done[1], "i", 1) != 1) _exit(1);
            }
        }
        close(done[1]);
        char byte;
        for (int n = importsFirst(random); n > 0; --n) ASSERT_EQ(read(done[0], &byte, 1), 1);
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
        kill(child, SIGKILL);
        close(done[0]);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));

        // Whole: byte for byte one of the two files the imports wrote.
        const std::string onDisk = ReadFile(SaveFile());
        const int state = onDisk == texts[0] ? 0 : onDisk == texts[1] ? 1 : -1;
        ASSERT_NE(state, -1) << "round " << round << ": no whole save (the old or the new) left";
        ++seen[state];
    }
    std::printf("import crash test: %d kills left state 0, %d left state 1\n", seen[0], seen[1]);
}

// The game that a save on disk holds, by its skulls; -1 when there is no whole save.
int SkullsOnDisk(const std::string& folder) {
    SaveStore store;
    store.SetMedium(std::make_unique<FileSaveMedium>(folder));
    Log log;
    SaveStore::LoadResult r = store.Load(log, DateTime::FromCivil(2026, 1, 1));
    if (r.status != SaveStore::LoadStatus::Loaded) return -1;
    const SaveRecord* game = r.document.Find("MainScene", "Main", "Undead_Creation_Sc");
    if (!game || !game->Json().contains("skulls")) return -1;
    return game->Json()["skulls"].get<int>();
}

std::string GameWithSkulls(int skulls) {
    return R"({"format": "undead-foundry-save", "version": 1, "keys": {"MainScene": {
    "Main": {"Undead_Creation_Sc": {"skulls": )" +
           std::to_string(skulls) + R"(, "rated": true,
             "income": {"coefficient": 5.0, "magnitude": 1}}},
    "Fabricators/Fabricator 1": {"Fabricator_Sc": {"level": 12}},
    "GUI/Tutorial": {"Tutorial_Sc": {"phase": 29}}}}})";
}

// The headless game with --import-save, its output thrown away; the child's pid.
pid_t StartImport(const std::string& folder, const std::string& file) {
    pid_t child = fork();
    if (child != 0) return child;
    int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    const std::string assets = std::string(FOUNDRY_ROOT) + "/assets";
    setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
    execl(FOUNDRY_HEADLESS_BIN, FOUNDRY_HEADLESS_BIN, "--assets", assets.c_str(), "--save-dir",
          folder.c_str(), "--import-save", file.c_str(), "--warp", "0", "--duration", "0",
          static_cast<char*>(nullptr));
    _exit(127);
}

TEST_F(CrashTest, TheImportFlagKilledAtAnyMomentLeavesTheOldOrTheNewGame) {
    const std::filesystem::path file = dir.string() + "-import.json";
    std::ofstream(file, std::ios::binary) << GameWithSkulls(75);
    const std::string old = GameWithSkulls(11);
    // One whole run first, to spread the kills over a run's length on this build.
    WriteFile(old);
    const auto start = std::chrono::steady_clock::now();
    int status = 0;
    waitpid(StartImport(dir.string(), file.string()), &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_EQ(SkullsOnDisk(dir.string()), 75);
    const auto run = std::chrono::duration_cast<std::chrono::microseconds>(
                         std::chrono::steady_clock::now() - start)
                         .count();
    std::mt19937 random(20260103);
    std::uniform_int_distribution<long> delayMicros(0, run + run / 4);
    int seen[2] = {0, 0};
    for (int round = 0; round < 150; ++round) {
        RemoveKeptCopies(dir);
        WriteFile(old);
        pid_t child = StartImport(dir.string(), file.string());
        ASSERT_GT(child, 0);
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        const int skulls = SkullsOnDisk(dir.string());
        ASSERT_TRUE(skulls == 11 || skulls == 75)
            << "round " << round << ": no whole game (the old or the imported) left";
        ++seen[skulls == 75 ? 1 : 0];
    }
    std::filesystem::remove(file);
    std::printf("import flag crash test: %d kills left the old game, %d the imported one\n",
                seen[0], seen[1]);
}

}  // namespace

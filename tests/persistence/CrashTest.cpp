// A game killed at any moment while it saves leaves a complete save on disk: the old one or the
// new one, never a mix.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "SaveTestSupport.h"
#include "platform/Log.h"
#include "platform/SaveStore.h"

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

}  // namespace

#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "game/GameSession.h"
#include "persistence/SaveManager.h"
#include "platform/engine/Scene.h"
#include "platform/services/SaveStore.h"

// A save in memory whose reading, copying, moving and writing a test decides; it counts the
// writes that reach it.
struct ScriptedMedium : MemorySaveMedium {
    std::optional<ReadResult> readAs;  // unset: the held text reads (or is missing)
    bool failCopies = false;
    bool failMoves = false;
    int writes = 0;

    ReadResult Read(std::string& out, std::string& error) override {
        if (!readAs) return MemorySaveMedium::Read(out, error);
        error = *readAs == ReadResult::Failed ? "cannot open memory: Permission denied (test)"
                                              : "it is not a plain file (test)";
        return *readAs;
    }
    bool WriteAtomically(const std::string& in, std::string& error) override {
        ++writes;
        return MemorySaveMedium::WriteAtomically(in, error);
    }
    std::string KeepAside(const std::string& suffix, std::string& error) override {
        if (!failMoves) return MemorySaveMedium::KeepAside(suffix, error);
        error = "cannot rename memory (test)";
        return "";
    }
    // A copy is made or not regardless of failWrites.
    std::string CopyAside(const std::string& suffix, std::string& error) override {
        if (failCopies || !text) {
            error = "cannot copy memory (test)";
            return "";
        }
        keptAside.push_back(*text);
        return "memory" + suffix;
    }
};

// A fresh save folder per test, and games launched on it as a player would: load the main
// scene (the saved game is restored), play, close or crash, launch again.
class SaveFolderTest : public ::testing::Test {
protected:
    std::filesystem::path dir;

    void SetUp() override {
        char templ[] = "/tmp/foundry-saves-XXXXXX";
        ASSERT_NE(mkdtemp(templ), nullptr);
        dir = templ;
    }
    void TearDown() override {
        GameSession::ResetClassState();
        std::filesystem::remove_all(dir);
    }

    std::string SaveFile() const { return (dir / "save.json").string(); }

    std::unique_ptr<GameSession> Launch(DateTime at = GameSession::Options().launchDate) {
        GameSession::ResetClassState();
        GameSession::Options o;
        o.launchDate = at;
        o.assets = std::string(FOUNDRY_ROOT) + "/assets";
        o.saveDir = dir.string();
        auto s = std::make_unique<GameSession>(o);
        EXPECT_TRUE(s->LoadMainScene());
        return s;
    }

    // A game launched on a medium of the test's instead of the folder.
    std::unique_ptr<GameSession> LaunchOn(std::unique_ptr<SaveMedium> medium) {
        GameSession::ResetClassState();
        GameSession::Options o;
        o.assets = std::string(FOUNDRY_ROOT) + "/assets";
        auto s = std::make_unique<GameSession>(o);
        s->runtime().saveStore.SetMedium(std::move(medium));
        EXPECT_TRUE(s->LoadMainScene());
        return s;
    }

    static SaveManager& Manager(GameSession& s) { return *SaveManager::In(*s.scene()); }
    template <class T>
    static T& Get(GameSession& s, const std::string& path) {
        SceneObject* o = s.scene()->FindPath(path);
        EXPECT_NE(o, nullptr) << path;
        T* c = o->Get<T>();
        EXPECT_NE(c, nullptr) << path;
        return *c;
    }

    void WriteFile(const std::string& text) const {
        std::ofstream out(SaveFile(), std::ios::binary | std::ios::trunc);
        out << text;
    }
    static std::string ReadFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream b;
        b << in.rdbuf();
        return b.str();
    }
    // The files moved aside, save.json.broken-*.
    std::vector<std::string> KeptAside() const {
        std::vector<std::string> found;
        for (const auto& e : std::filesystem::directory_iterator(dir))
            if (e.path().filename().string().rfind("save.json.broken-", 0) == 0)
                found.push_back(e.path().string());
        return found;
    }
};

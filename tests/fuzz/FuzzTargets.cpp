/*
 * Turns one fuzz input into a complete run of a reader and aborts when a rule is broken. The save
 * target launches a game on the input, lets it save, then reads that save back twice: with a bare
 * store, and by launching a second game on it. The scene target only builds a scene and tears it
 * down. Both reset the class state at the end, because it outlives a session and would let one
 * input affect the next.
 */
#include "fuzz/FuzzTargets.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "game/GameComponents.h"
#include "game/GameSession.h"
#include "persistence/SaveManager.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/SceneFile.h"
#include "platform/services/SaveBackups.h"
#include "platform/services/SaveStore.h"

namespace FuzzTargets {

namespace {
// Unlike assert, this check also works in builds that define NDEBUG.
void Require(bool holds, const std::string& what) {
    if (holds) return;
    std::fprintf(stderr, "fuzz: %s\n", what.c_str());
    std::abort();
}

// Borrows the bytes without copying them, so the view must not outlive the input. The length is
// explicit, so zero bytes inside the input are kept.
std::string_view Text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// A game launched on a save the game wrote itself loads every value of it.
void LoadsInFull(const GameSession::Options& options, const std::string& text) {
    GameSession session(options);
    auto medium = std::make_unique<MemorySaveMedium>();
    medium->text = text;
    // The medium must be in place before the main scene loads, because that is when the save is
    // read.
    session.runtime().saveStore.SetMedium(std::move(medium));
    Require(session.LoadMainScene(), "the main scene did not load its own save");
    SaveManager* manager = SaveManager::In(*session.scene());
    Require(manager != nullptr, "no save manager");
    std::string unsound;
    // Keeps the first warning only, to give the abort message a likely reason.
    for (const Log::Line& l : session.runtime().log.Lines())
        if (l.level == Log::Level::Warning && unsound.empty()) unsound = l.text;
    Require(manager->loadOutcome == SaveManager::LoadOutcome::Loaded,
            "the game wrote a save its reader does not take in full: " + unsound);
    session.Close();
    GameSession::ResetClassState();
}
}  // namespace

void SaveReader(const std::uint8_t* data, std::size_t size) {
    GameSession::Options options;
    options.assets = std::string(FOUNDRY_ROOT) + "/assets";
    GameSession session(options);
    auto medium = std::make_unique<MemorySaveMedium>();
    // The store takes ownership below, so this reference is the way to see what the game wrote.
    MemorySaveMedium& file = *medium;
    file.text = std::string(Text(data, size));
    // The same text as the list of earlier saves, which the ring reads at each save.
    file.beside[SaveBackups::kIndexSuffix] = *file.text;
    session.runtime().saveStore.SetMedium(std::move(medium));
    Require(session.LoadMainScene(), "the main scene did not load");
    session.Step(1.0 / 60);
    session.Step(1.0 / 60);
    SaveManager* manager = SaveManager::In(*session.scene());
    Require(manager != nullptr, "no save manager");
    // A false result is not a failure here; the checks that read the save back are skipped.
    const bool saved = manager->SaveNow();
    if (saved) {
        Require(file.text.has_value(), "saved, but no save is there");
        SaveStore again;
        auto copy = std::make_unique<MemorySaveMedium>();
        copy->text = file.text;
        again.SetMedium(std::move(copy));
        Log log;
        // A fixed date keeps the result for an input the same on whatever day it is replayed.
        SaveStore::LoadResult r = again.Load(log, DateTime::FromCivil(2026, 1, 1));
        Require(r.status == SaveStore::LoadStatus::Loaded,
                "the game wrote a save it cannot read: " + r.problem);
        // Must hold even though the list of earlier saves began as arbitrary input text.
        Require(SaveBackups::List(file).size() <= SaveBackups::kMaxBackups,
                "more earlier saves than the ring keeps");
    }
    session.Close();
    GameSession::ResetClassState();
    // Runs after the first session is closed and the class state reset, so the second launch
    // depends on the saved text alone.
    if (saved && file.text) LoadsInFull(options, *file.text);
}

void SceneLoader(const std::uint8_t* data, std::size_t size) {
    Runtime runtime;
    ComponentRegistry registry;
    RegisterGameComponents(registry);
    auto scene = SceneFile::FromText(runtime, "Fuzz", Text(data, size), registry, "fuzz.json");
    // Destroyed before the class state is reset, so the teardown is exercised as part of the
    // input. Whether the text was accepted is not checked: refusing it is a valid outcome.
    scene.reset();
    GameSession::ResetClassState();
}

std::string CorpusFolder(const std::string& target) {
    return std::string(FOUNDRY_ROOT) + "/tests/fuzz/corpus/" + target;
}

// The replay lists this folder with a directory iterator that throws if it is missing, so the
// folder must exist even when it holds no inputs.
std::string RegressionFolder(const std::string& target) {
    return std::string(FOUNDRY_ROOT) + "/tests/fuzz/regressions/" + target;
}

}  // namespace FuzzTargets

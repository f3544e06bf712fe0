#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Widgets.h"
#include "platform/services/SaveStore.h"

class Undead_Sc;

// The automatic save manager, on its own object at the end of the main scene.
//
// Loads the saved game once, in SceneCreated: after every object's Created, before any first
// frame, so the controller, fabricators, deliveryman, settings and tutorial start from the
// loaded fields. Saves when the app loses focus, when it is paused, when it closes (the
// backends call SaveNow after sending focus loss and pause), every `interval` seconds of real
// time, and whenever another part of the game calls SaveNow (the store does, right after
// crediting bought skulls).
//
// It sits last in the scene so that its hooks run after the other components' hooks of the
// same event: the controller has set offlineDate on focus loss before the save is written, and
// the fabricators have built their armour before restored walkers are dressed.
//
// The saved offlineDate is the save moment: every save is a moment the game is known to have
// run, so a crash or a kill between two saves never counts played time as offline time (at
// most one interval). The controller's in-memory offlineDate keeps its meaning, the moment the
// app last lost focus; on a focus-loss save the two are the same.
class SaveManager : public ComponentOf<SaveManager> {
public:
    std::string key = "MainScene";  // the saved game's key in the save document
    float interval = 30;            // seconds of real time between periodic saves

    enum class LoadOutcome {
        NotYet,         // the scene has not been set up yet: nothing is saved either
        NewGame,        // there was no saved game
        Loaded,         // the saved game was loaded in full
        LoadedSound,    // unsound values were skipped (they keep their defaults); a copy of the
                        // file was kept and the sound part saved in its place
        BrokenNewGame,  // the file could not be read; it was kept aside and a new game starts
    };
    LoadOutcome loadOutcome = LoadOutcome::NotYet;
    std::string loadReport;  // one line for people: what loading did

    void SceneCreated() override;
    void FirstFrame() override;
    void PerFrame() override;
    void FocusChanged(bool focused) override;
    void Paused(bool paused) override;

    // Writes the saved game now, replacing the previous save atomically. False when it could not
    // be written (the old save stays, a warning is in the log) or when nothing was loaded yet.
    bool SaveNow();
    // The save document of the scene as it is now.
    SaveDocument Capture() const;
    // The same, storing offlineDate as the controller's offline moment.
    SaveDocument Capture(DateTime offlineDate) const;

    // What the player is told on screen (the log has the details).
    static constexpr const char* kNoticeSaveFailed =
        "The game could not be saved.\nIt will try again shortly.";
    static constexpr const char* kNoticeSavesHeld =
        "The game is not being saved:\nthe old save could not be read.";
    static constexpr const char* kNoticeUnreadableAside =
        "Your save could not be read.\nA copy was kept; a new game starts.";
    static constexpr const char* kNoticeUnreadableKept =
        "Your save could not be read.\nIt is left as it is; a new game starts.";
    static constexpr const char* kNoticeUnsoundCopied =
        "Part of your save was damaged.\nA copy was kept; the rest is loaded.";
    static constexpr const char* kNoticeUnsoundKept =
        "Part of your save was damaged.\nThe rest is loaded; it is not saved over.";

    // The manager of a scene, or null.
    static SaveManager* In(const Scene& scene);

private:
    void Load();
    // Captures the scene and saves it; a failure shows a notice. keepEarlier: the save it
    // replaces may go to the earlier saves (not when that save is the damaged one just loaded).
    bool Write(DateTime offlineDate, bool keepEarlier = true);
    // A save accepted earlier that did not reach the disk is told as a failed one.
    void FollowLateWrites();
    std::vector<Undead_Sc*>
        restored_;          // walkers made from the army list, to dress on the first frame
    double lastSave_ = 0;   // seconds, unscaled
    bool failing_ = false;  // the last write failed (its notice is shown once)
    // Until the first frame the game has not run since the loaded save, and the time since it
    // is still to be offered: a save then keeps the loaded offline moment.
    bool running_ = false;
    DateTime loadedOfflineDate_ = DateTime::MinValue();
    std::uint64_t endsFailures_ = 0;  // a save accepted while failing: on the disk, it ends the run
};

#pragma once

#include <memory>
#include <string>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Scene.h"

class Undead_Creation_Sc;

// One running game: the runtime, the registry and the loaded main scene. Every
// backend (headless, window, browser) drives the game through this.
class GameSession {
public:
    struct Options {
        std::string assets = "assets";
        unsigned seed = 1;
        DateTime launchDate = DateTime::FromCivil(2026, 1, 1, 12);
        bool echoLog = false;
        bool echoWarningsOnly = false;
        // Where the store keeps purchases the game has not acknowledged; empty: memory only.
        std::string purchasesFile;
        // Folder of save.json (see SaveStore::ResolveFolder); empty keeps the save in memory,
        // so tests never touch a player's save.
        std::string saveDir;
    };

    explicit GameSession(const Options& options);

    // Loads a scene and wakes it in place of the current one (no frame of it has run
    // yet). False, keeping the current scene, when it cannot be read.
    bool LoadScene(const std::string& name);
    bool LoadMainScene();
    // Advances the clock by seconds, then runs one frame (none while suspended).
    void Step(double seconds);

    // The longest wall-clock gap between two frames that is still one (slow) frame. A longer
    // one is time away from the game: a machine asleep with the game in view, a frozen page.
    static constexpr double kLongestFrameGap = 5;  // seconds
    // One frame of a backend that reads the wall clock: frameSeconds as its frame timer measured
    // it, wallSeconds the wall clock's move since the last frame. A wall gap longer than
    // kLongestFrameGap is stepped as a break (Suspend, Resume, then Step by the whole gap): it is
    // offered once as offline income, and every timer on the date runs down by it. While
    // suspended or resuming, such a gap is part of the break.
    void StepFrame(double frameSeconds, double wallSeconds);

    // Time is paid once: either the game plays it, or it is offered as offline income.
    // The app went to the background (a minimised window, a hidden page): focus loss and
    // pause go out, the game is saved, and from then on Step only lets time pass.
    void Suspend();
    // Back from the background: at the start of the next Step the pause ends and focus
    // returns, which offers the time away as offline income; that frame's delta is one
    // ordinary frame, however long the break was (a backend may stop stepping meanwhile).
    void Resume();
    bool Suspended() const { return suspended_; }
    // The app lost focus but stays in view and keeps playing: the game is saved. On focus
    // return the time was played, so none of it is offered.
    void FocusLost();
    void FocusGained();
    // The app is closing (window closed, runner finished, quit): focus loss and pause go out
    // as on a phone sent to the background, then the game is saved. False when not saved.
    bool Close();

    Runtime& runtime() { return runtime_; }
    Scene* scene() { return scene_.get(); }
    const ComponentRegistry& registry() const { return registry_; }

    // Game-wide flags live on the classes; a new session starts them afresh.
    static void ResetClassState();

private:
    void SwitchTo(std::unique_ptr<Scene> next);
    Undead_Creation_Sc* Controller();
    // Scene changes that the frame's components asked for.
    void CarryOutSceneRequests();

    Runtime runtime_;
    ComponentRegistry registry_;
    std::unique_ptr<Scene> scene_;
    std::unique_ptr<Scene> background_;  // loaded, waiting to be let in
    bool suspended_ = false;
    bool resuming_ = false;  // the next Step ends the break
};

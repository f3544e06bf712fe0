#pragma once

#include <memory>
#include <string>

#include "platform/ComponentRegistry.h"
#include "platform/Runtime.h"
#include "platform/Scene.h"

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
    // Advances the clock by seconds, then runs one frame.
    void Step(double seconds);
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
    // Scene changes that the frame's components asked for.
    void CarryOutSceneRequests();

    Runtime runtime_;
    ComponentRegistry registry_;
    std::unique_ptr<Scene> scene_;
    std::unique_ptr<Scene> background_;  // loaded, waiting to be let in
};

#pragma once

#include <memory>
#include <optional>
#include <string>

// A scene loading in the background; the start scene watches it and lets it in.
struct SceneLoadHandle {
    std::string name;
    bool allowSceneActivation = true;  // false: loaded, but waits to replace the scene
    float progress = 0;                // 0.9 once loaded and waiting, 1 when switched in
    bool isDone = false;
};

// Requests to change scene, made by components during a frame and carried out by the
// session between frames (a scene is never replaced while its frame runs).
class SceneLoader {
public:
    // Replaces the current scene with the named one after this frame.
    void LoadScene(const std::string& name) { immediate_ = name; }
    // Starts loading the named scene; it replaces the current one once loaded and allowed.
    std::shared_ptr<SceneLoadHandle> LoadSceneAsync(const std::string& name) {
        background_ = std::make_shared<SceneLoadHandle>();
        background_->name = name;
        return background_;
    }

    // For the session.
    bool AnyRequest() const { return immediate_ || background_; }
    std::optional<std::string> TakeImmediate() {
        auto name = immediate_;
        immediate_.reset();
        return name;
    }
    std::shared_ptr<SceneLoadHandle> Background() const { return background_; }
    void ClearBackground() { background_.reset(); }

private:
    std::optional<std::string> immediate_;
    std::shared_ptr<SceneLoadHandle> background_;
};

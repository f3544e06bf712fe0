#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/DeferredTransforms.h"
#include "platform/engine/Input.h"
#include "platform/engine/Notice.h"
#include "platform/engine/Random.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneLoader.h"
#include "platform/services/Clock.h"
#include "platform/services/Log.h"
#include "platform/services/RewardedVideo.h"
#include "platform/services/SaveStore.h"
#include "platform/services/SaveTransfer.h"
#include "platform/services/Store.h"

class ComponentRegistry;

// The app's life-cycle requests, recorded for the backend to carry out.
struct App {
    bool quitRequested = false;
    bool sentToBack = false;
    std::vector<std::string> openedUrls;

    void Quit() { quitRequested = true; }
    void OpenURL(const std::string& url) { openedUrls.push_back(url); }
    void MoveTaskToBack() { sentToBack = true; }
};

// The purchase service's answer to "what does this product cost here": the localized price
// as plain decimal text without currency sign ("0.99"), or nothing for a product the store
// does not list. Empty while no store controller is connected (the purchase service is not
// built yet; it sets this once its store controller exists).
using LocalizedPriceSource =
    std::function<std::optional<std::string>(const std::string& productId)>;

// Everything a scene reaches outside itself. One per running game; backends advance
// the clock and feed input, the game reads and calls. The services report to the game
// only from their Update, which the session calls once per frame before the scene's.
struct Runtime {
    Clock clock;
    Log log;
    Random random;
    Resources resources;
    App app;
    Input input;
    SceneLoader scenes;
    LocalizedPriceSource localizedPrice;
    RewardedVideo rewardedVideo{log};
    Store store{log};

    // Delivers the services' reports that became due; once per frame, before the scene.
    void UpdateServices() {
        rewardedVideo.Update(clock.RealtimeSinceStartup());
        store.Update();
    }
    SaveStore saveStore;        // in memory unless the app gives it a save folder
    SaveTransfer saveTransfer;  // export and import of save files; no backend on headless
    // The component types scenes are built from (set by the session); lets the game build a
    // scene of its own, as the save check does. Null in tests that build scenes by hand.
    const ComponentRegistry* registry = nullptr;
    Notice notice;  // a short message for the player (NoticeBoard shows it)
    // Transforms written to their objects only before they are read (the draw list asks).
    DeferredTransforms deferredTransforms;
};

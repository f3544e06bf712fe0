#include "game/GameSession.h"

#include <algorithm>

#include "game/GameComponents.h"
#include "numbers/NumberNotation.h"
#include "persistence/SaveManager.h"
#include "platform/engine/SceneFile.h"
#include "platform/engine/ServiceSettings.h"
#include "screens/MyStoreClass.h"
#include "simulation/ObjectPool.h"
#include "simulation/Undead_Creation_Sc.h"

GameSession::GameSession(const Options& options) {
    runtime_.clock = Clock(options.launchDate);
    runtime_.random.Seed(options.seed);
    runtime_.resources = Resources(options.assets);
    runtime_.log.SetEcho(options.echoLog, options.echoWarningsOnly);
    ReadServiceSettings(runtime_, runtime_.resources.AssetFile("settings.json"));
    runtime_.store.SetPendingFile(options.purchasesFile);
    if (!options.saveDir.empty())
        runtime_.saveStore.SetMedium(std::make_unique<FileSaveMedium>(options.saveDir));
    RegisterGameComponents(registry_);
    runtime_.registry = &registry_;
}

void GameSession::ResetClassState() {
    Undead_Creation_Sc::enableInput = true;
    ObjectPool::sharedinstance = nullptr;
    MyStoreClass::m_StoreController = nullptr;
    MyStoreClass::m_StoreExtensionProvider = nullptr;
    SetShownNumberNotation(NumberNotation::Letters);
}

bool GameSession::LoadMainScene() {
    return LoadScene("MainScene");
}

bool GameSession::LoadScene(const std::string& name) {
    auto next = SceneFile::Read(runtime_, name, registry_);
    if (!next) return false;
    SwitchTo(std::move(next));
    return true;
}

void GameSession::SwitchTo(std::unique_ptr<Scene> next) {
    scene_.reset();
    ResetClassState();
    scene_ = std::move(next);
    scene_->Awake();
}

namespace {
// The frame delta reported for the first frame after a break.
constexpr double kFrameAfterBreak = 1.0 / 60;
}  // namespace

void GameSession::Step(double seconds) {
    if (suspended_) {
        runtime_.clock.Advance(seconds);
        return;
    }
    if (resuming_) {
        resuming_ = false;
        runtime_.clock.Advance(seconds, std::min(seconds, kFrameAfterBreak));
        if (scene_) {
            scene_->SendPause(false);
            scene_->SendFocus(true);
        }
    } else {
        runtime_.clock.Advance(seconds);
    }
    // Service reports are the frame's input: they reach the components before PerFrame.
    runtime_.UpdateServices();
    if (scene_) scene_->Frame();
    if (runtime_.scenes.AnyRequest()) CarryOutSceneRequests();
}

void GameSession::StepFrame(double frameSeconds, double wallSeconds) {
    if (!(wallSeconds > kLongestFrameGap)) {
        Step(frameSeconds);
        return;
    }
    // The game stood still without a word from the backend: it went away when the last frame
    // ran (the clock still shows that moment), and comes back now.
    if (!suspended_ && !resuming_) {
        Suspend();
        Resume();
    }
    Step(wallSeconds);
}

void GameSession::CarryOutSceneRequests() {
    SceneLoader& loader = runtime_.scenes;
    if (auto name = loader.TakeImmediate()) {
        loader.ClearBackground();
        background_.reset();
        LoadScene(*name);
        return;
    }
    auto handle = loader.Background();
    if (!handle) return;
    if (!background_) {
        // Loaded whole in one step; it waits, unwoken, until it may replace the scene.
        background_ = SceneFile::Read(runtime_, handle->name, registry_);
        if (!background_) {
            loader.ClearBackground();
            return;
        }
        handle->progress = 0.9f;
    }
    if (!handle->allowSceneActivation) return;
    SwitchTo(std::move(background_));
    handle->progress = 1;
    handle->isDone = true;
    loader.ClearBackground();
}

bool GameSession::Close() {
    if (!scene_) return false;
    scene_->SendFocus(false);
    scene_->SendPause(true);
    SaveManager* manager = SaveManager::In(*scene_);
    return manager && manager->SaveNow();
}

void GameSession::Suspend() {
    if (suspended_) return;
    if (resuming_) {
        // Suspended again before the break ended: still away since the first suspension.
        resuming_ = false;
        suspended_ = true;
        return;
    }
    suspended_ = true;
    if (!scene_) return;
    // Before the scene's first frame the time since the save is not offered yet: the break
    // adds to it rather than starting afresh.
    Undead_Creation_Sc* game = Controller();
    DateTime left = game ? game->offlineDate : DateTime::MinValue();
    scene_->SendFocus(false);
    scene_->SendPause(true);  // the save manager saves
    if (game && scene_->FrameCount() == 0) game->offlineDate = left;
}

void GameSession::Resume() {
    if (!suspended_) return;
    suspended_ = false;
    resuming_ = true;
}

Undead_Creation_Sc* GameSession::Controller() {
    SceneObject* main = scene_ ? scene_->Find("Main") : nullptr;
    return main ? main->Get<Undead_Creation_Sc>() : nullptr;
}

void GameSession::FocusLost() {
    if (suspended_ || resuming_ || !scene_) return;
    // Still in view and playing: no offline period starts (the moment the game last left
    // stays as it was), but the save manager saves.
    Undead_Creation_Sc* game = Controller();
    DateTime left = game ? game->offlineDate : DateTime::MinValue();
    scene_->SendFocus(false);
    if (game) game->offlineDate = left;
}

void GameSession::FocusGained() {
    if (suspended_ || resuming_ || !scene_) return;
    // Everything since the last offer was played, so none of it is offered. Before the
    // scene's first frame the time since the save is still to be offered there.
    Undead_Creation_Sc* game = scene_->FrameCount() > 0 ? Controller() : nullptr;
    if (game) game->offlineDate = runtime_.clock.Now();
    scene_->SendFocus(true);
}

#include "game/GameSession.h"

#include "game/GameComponents.h"
#include "persistence/SaveManager.h"
#include "platform/SceneFile.h"
#include "platform/ServiceSettings.h"
#include "screens/MyStoreClass.h"
#include "simulation/ObjectPool.h"
#include "simulation/Undead_Creation_Sc.h"

GameSession::GameSession(const Options& options) {
    runtime_.clock = Clock(options.launchDate);
    runtime_.random.Seed(options.seed);
    runtime_.resources = Resources(options.assets);
    runtime_.log.SetEcho(options.echoLog);
    ReadServiceSettings(runtime_, runtime_.resources.AssetFile("settings.json"));
    runtime_.store.SetPendingFile(options.purchasesFile);
    if (!options.saveDir.empty())
        runtime_.saveStore.SetMedium(std::make_unique<FileSaveMedium>(options.saveDir));
    RegisterGameComponents(registry_);
}

void GameSession::ResetClassState() {
    Undead_Creation_Sc::enableInput = true;
    ObjectPool::sharedinstance = nullptr;
    MyStoreClass::m_StoreController = nullptr;
    MyStoreClass::m_StoreExtensionProvider = nullptr;
}

bool GameSession::LoadMainScene() {
    scene_.reset();
    ResetClassState();
    scene_ = SceneFile::Load(runtime_, "MainScene", registry_);
    return scene_ != nullptr;
}

void GameSession::Step(double seconds) {
    runtime_.clock.Advance(seconds);
    // Service reports are the frame's input: they reach the components before PerFrame.
    runtime_.UpdateServices();
    if (scene_) scene_->Frame();
}

bool GameSession::Close() {
    if (!scene_) return false;
    scene_->SendFocus(false);
    scene_->SendPause(true);
    SaveManager* manager = SaveManager::In(*scene_);
    return manager && manager->SaveNow();
}

#include "screens/Settings_UI_Sc.h"

#include <algorithm>
#include <string>

#include "persistence/SaveBounds.h"
#include "platform/engine/Scene.h"
#include "screens/HUD_UI.h"

namespace {
constexpr size_t kMusicOnChild = 1;
constexpr size_t kMusicOffChild = 2;
constexpr size_t kSoundOnChild = 3;
constexpr size_t kSoundOffChild = 4;
constexpr size_t kMaxZombiesGroup = 5;
constexpr size_t kMaxZombiesLabel = 1;  // within the group
constexpr int kMaxZombiesStep = 10;
constexpr int kLowerOnlyFrom = 35;
}  // namespace

void Settings_UI_Sc::Created() {
    if (SceneObject* o = scene().Find("Main")) music_ = o->Get<AudioSource>();
    if (SceneObject* o = scene().Find("Click Sound")) clickSound_ = o->Get<AudioSource>();
    if (SceneObject* o = object().ChildAt({kMaxZombiesGroup, kMaxZombiesLabel}))
        maxZombiesLabel_ = o->Get<TextLabel>();
    if (SceneObject* o = scene().Find("GUI")) hud_ = o->Get<HUD_UI>();
}

void Settings_UI_Sc::ShowChild(size_t index, bool shown) {
    if (SceneObject* o = object().Child(index)) o->SetActive(shown);
}

void Settings_UI_Sc::PlayClick() {
    if (clickSound_) clickSound_->Play();
}

void Settings_UI_Sc::WriteMaxZombies() {
    if (maxZombiesLabel_) maxZombiesLabel_->SetText(std::to_string(maxZombies));
}

void Settings_UI_Sc::LoadSettings() {
    // Where a setting is on, its two children keep the state the scene gave them.
    if (musicOn) {
        if (music_) music_->enabled = true;
    } else {
        if (music_) music_->enabled = false;
        ShowChild(kMusicOnChild, false);
        ShowChild(kMusicOffChild, true);
    }
    if (soundOn) {
        if (clickSound_) clickSound_->mute = false;
    } else {
        if (clickSound_) clickSound_->mute = true;
        ShowChild(kSoundOnChild, false);
        ShowChild(kSoundOffChild, true);
    }
    WriteMaxZombies();
}

void Settings_UI_Sc::EnableMusic() {
    PlayClick();
    if (music_) music_->enabled = true;
    musicOn = true;
    ShowChild(kMusicOnChild, true);
    ShowChild(kMusicOffChild, false);
}

void Settings_UI_Sc::DisableMusic() {
    PlayClick();
    if (music_) music_->enabled = false;
    musicOn = false;
    ShowChild(kMusicOnChild, false);
    ShowChild(kMusicOffChild, true);
}

void Settings_UI_Sc::EnableSound() {
    if (clickSound_) clickSound_->mute = false;
    PlayClick();
    soundOn = true;
    ShowChild(kSoundOnChild, true);
    ShowChild(kSoundOffChild, false);
}

void Settings_UI_Sc::DisableSound() {
    // Muted first, so turning the sound off makes no click.
    if (clickSound_) clickSound_->mute = true;
    soundOn = false;
    ShowChild(kSoundOnChild, false);
    ShowChild(kSoundOffChild, true);
}

void Settings_UI_Sc::SetMaxZombies(bool add) {
    // The highest limit is what a save can hold (SaveBounds).
    if (add)
        maxZombies = std::min(maxZombies + kMaxZombiesStep, SaveBounds::kMaxMaxZombies);
    else if (maxZombies >= kLowerOnlyFrom)
        maxZombies -= kMaxZombiesStep;
    WriteMaxZombies();
}

void Settings_UI_Sc::Exit() {
    PlayClick();
    object().SetActive(false);
    if (hud_) hud_->disableUIClick = false;
}

/*
 * Holds the player's settings as fields and applies them to the audio sources, the army-limit
 * label, the number notation and the children that show what is on. Created looks the objects up
 * once; LoadSettings then applies the restored fields, and after that each button handler changes
 * one field and what shows it. An on/off setting is drawn by two children, one for each state. An
 * object the scene lacks leaves a null pointer, which is checked before use.
 */
#include "screens/Settings_UI_Sc.h"

#include <algorithm>
#include <string>

#include "persistence/SaveBounds.h"
#include "platform/engine/Scene.h"
#include "screens/HUD_UI.h"
#include "screens/ShownAmounts.h"

namespace {
constexpr size_t kMusicOnChild = 1;
constexpr size_t kMusicOffChild = 2;
constexpr size_t kSoundOnChild = 3;
constexpr size_t kSoundOffChild = 4;
constexpr size_t kMaxZombiesGroup = 5;
constexpr size_t kMaxZombiesLabel = 1;  // within the group
constexpr size_t kDisplayGroup = 4;     // within the army-limit group
constexpr size_t kNotationButton = 1;   // within the display group
constexpr size_t kNotationCaption = 0;  // within the button
// Within the display group as well, so these are not the music-off and sound-on children that have
// the same numbers.
constexpr size_t kBatterySaverOn = 2;
constexpr size_t kBatterySaverOff = 3;
constexpr int kMaxZombiesStep = 10;
constexpr int kLowerOnlyFrom = 35;
}  // namespace

void Settings_UI_Sc::Created() {
    if (SceneObject* o = scene().Find("Main")) music_ = o->Get<AudioSource>();
    if (SceneObject* o = scene().Find("Click Sound")) clickSound_ = o->Get<AudioSource>();
    if (SceneObject* o = object().ChildAt({kMaxZombiesGroup, kMaxZombiesLabel}))
        maxZombiesLabel_ = o->Get<TextLabel>();
    if (SceneObject* o =
            object().ChildAt({kMaxZombiesGroup, kDisplayGroup, kNotationButton, kNotationCaption}))
        notationLabel_ = o->Get<TextLabel>();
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
    ShowNotation();
    // The first frames before this one wrote their amounts in letters.
    if (numberNotation != NumberNotation::Letters) ShowAmountsAgain(scene());
    ShowBatterySaver();
}

// The music is switched through enabled and the click sound through mute, so LoadSettings and the
// handlers must use the same flag for each.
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
    // Unmuted first so that the click below is heard.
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

// Adding stops at the bound, so a step that would pass it lands on it. Lowering tests the value
// before the step: 40 becomes 30 and 30 stays, while 35 becomes 25.
void Settings_UI_Sc::SetMaxZombies(bool add) {
    // The highest limit is what a save can hold (SaveBounds).
    if (add)
        maxZombies = std::min(maxZombies + kMaxZombiesStep, SaveBounds::kMaxMaxZombies);
    else if (maxZombies >= kLowerOnlyFrom)
        maxZombies -= kMaxZombiesStep;
    WriteMaxZombies();
}

std::string Settings_UI_Sc::NotationCaption(NumberNotation notation) {
    return "Numbers: " + std::string(NumberNotationName(notation));
}

// Sets the notation for amounts written from now on; those already on screen change when the
// caller runs ShowAmountsAgain.
void Settings_UI_Sc::ShowNotation() {
    SetShownNumberNotation(numberNotation);
    if (notationLabel_) notationLabel_->SetText(NotationCaption(numberNotation));
}

// Sets both children from the one flag, so the state the scene gave them does not matter.
void Settings_UI_Sc::ShowBatterySaver() {
    if (SceneObject* o = object().ChildAt({kMaxZombiesGroup, kDisplayGroup, kBatterySaverOn}))
        o->SetActive(batterySaver);
    if (SceneObject* o = object().ChildAt({kMaxZombiesGroup, kDisplayGroup, kBatterySaverOff}))
        o->SetActive(!batterySaver);
}

void Settings_UI_Sc::ChangeNumberNotation() {
    PlayClick();
    numberNotation = NextNumberNotation(numberNotation);
    // The new notation must be set before the amounts are written again, or they would come out in
    // the old one.
    ShowNotation();
    ShowAmountsAgain(scene());
}

void Settings_UI_Sc::EnableBatterySaver() {
    PlayClick();
    batterySaver = true;
    ShowBatterySaver();
}

void Settings_UI_Sc::DisableBatterySaver() {
    PlayClick();
    batterySaver = false;
    ShowBatterySaver();
}

// Also clears the HUD's disableUIClick, which would otherwise keep its value after the screen is
// hidden.
void Settings_UI_Sc::Exit() {
    PlayClick();
    object().SetActive(false);
    if (hud_) hud_->disableUIClick = false;
}

#pragma once

#include "platform/engine/Widgets.h"

class HUD_UI;

// The settings screen on GuiScreen::SettingsScreen: music, sound and the army limit.
// Children: 1 shown while music is on, 2 while it is off; 3 shown while sound is on,
// 4 while it is off; 5 the army-limit group, whose child 1 is the number label.
class Settings_UI_Sc : public ComponentOf<Settings_UI_Sc> {
public:
    // Saved with the game; a scene may replace these construction values.
    bool musicOn = true;
    bool soundOn = true;
    int maxZombies = 50;  // the most walkers under way at once; read by the pool

    void Created() override;

    // Applies the stored settings to the audio sources and the controls; the game
    // controller calls it once at start-up, after the saved game is restored.
    void LoadSettings();
    void EnableMusic();
    void DisableMusic();
    void EnableSound();
    void DisableSound();
    // Ten more, or ten fewer while the limit is 35 or more (30 is the floor from 50).
    void SetMaxZombies(bool add);
    void Exit();

private:
    void ShowChild(size_t index, bool shown);
    void PlayClick();
    void WriteMaxZombies();

    AudioSource* music_ = nullptr;       // on "Main"
    AudioSource* clickSound_ = nullptr;  // on "Click Sound"
    TextLabel* maxZombiesLabel_ = nullptr;
    HUD_UI* hud_ = nullptr;
};

#pragma once

#include "numbers/NumberNotation.h"
#include "platform/engine/Widgets.h"

class HUD_UI;

// The settings screen on GuiScreen::SettingsScreen: music, sound, the army limit, how amounts
// are shown and the battery saver.
// Children: 1 shown while music is on, 2 while it is off; 3 shown while sound is on,
// 4 while it is off; 5 the army-limit group, whose child 1 is the number label and child 4 the
// display group: its child 0 opens the statistics, 1 is the notation button (child 0 its
// caption), 2 is shown while the battery saver is on and 3 while it is off.
class Settings_UI_Sc : public ComponentOf<Settings_UI_Sc> {
public:
    // Saved with the game; a scene may replace these construction values.
    bool musicOn = true;
    bool soundOn = true;
    int maxZombies = 50;  // the most walkers under way at once; read by the pool
    NumberNotation numberNotation = NumberNotation::Letters;
    // Frames are drawn at 30 a second (game/FrameDriver.h); the game itself runs as ever.
    bool batterySaver = false;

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
    // The next notation for every amount shown, the amounts on screen shown again in it.
    void ChangeNumberNotation();
    void EnableBatterySaver();
    void DisableBatterySaver();
    void Exit();

    // The caption of the notation button: "Numbers: Letters" and so on.
    static std::string NotationCaption(NumberNotation notation);

private:
    void ShowChild(size_t index, bool shown);
    void PlayClick();
    void WriteMaxZombies();
    void ShowNotation();
    void ShowBatterySaver();

    AudioSource* music_ = nullptr;       // on "Main"
    AudioSource* clickSound_ = nullptr;  // on "Click Sound"
    TextLabel* maxZombiesLabel_ = nullptr;
    TextLabel* notationLabel_ = nullptr;
    HUD_UI* hud_ = nullptr;
};

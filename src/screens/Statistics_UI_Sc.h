#pragma once

#include <string>

#include "platform/engine/Widgets.h"

class Undead_Creation_Sc;
struct PlayerStatistics;

// The statistics panel on GuiScreen::StatisticsScreen: the player's own numbers, opened from
// the settings screen (Settings_UI_Sc.h says where its button is). It opens over the settings
// screen, which keeps the click lock, and closes back to it. Children: 0 the title, 1 the close
// button, 2 the rows; each row's child 1 is its value, in the order of kRows.
class Statistics_UI_Sc : public ComponentOf<Statistics_UI_Sc> {
public:
    // The rows' captions, in child order.
    static constexpr const char* kRows[] = {
        "Time played",  "Total income earned", "Walkers cashed in",        "Skulls earned",
        "Skulls spent", "Best /S reached",     "Offline income collected", "Videos watched",
    };
    static constexpr std::size_t kRowCount = std::size(kRows);

    void Created() override;
    // Keeps the figures current while the panel is shown (the time played moves on).
    void PerFrame() override;

    void Open();  // the settings screen's button
    void Exit();  // the close button

    // The value of row i as the panel shows it.
    static std::string Value(const PlayerStatistics& statistics, std::size_t row);
    // "45s", "12m 05s", "3h 04m", "2d 07h": the two largest units of a duration.
    static std::string Duration(double seconds);

private:
    void ShowFigures();
    void PlayClick();

    Undead_Creation_Sc* controller_ = nullptr;  // on "Main"
    AudioSource* clickSound_ = nullptr;         // on "Click Sound"
    double shownAt_ = 0;                        // seconds, unscaled: the figures last written
};

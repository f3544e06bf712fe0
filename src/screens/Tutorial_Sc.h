#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/engine/Widgets.h"

class Undead_Creation_Sc;
enum class PointerSpot : std::size_t;

// The scripted tutorial on GuiScreen::Tutorial: phases 0 to 28, 29 and above when it is over.
// Its child 0 is the pointer the player taps to let the tutorial perform the next step.
class Tutorial_Sc : public ComponentOf<Tutorial_Sc> {
public:
    Undead_Creation_Sc* undeadArmy = nullptr;
    int phase = -1;  // -1: a new game, no phase entered yet
    // One short line per phase, shown by the "GUI" child "Tutorial Hint" (scene data);
    // the hint stays up while the tutorial waits for the simulation (phases 1 and 3).
    std::vector<std::string> hints;

    static constexpr int kOver = 29;

    void Created() override;
    void FirstFrame() override;
    // Moves on one phase when up, then performs the actions of the phase now current.
    void SetPhase(bool up);

private:
    void Perform();
    void RestoreScreens();
    void ShowTutorial(bool shown);
    void ShowHint();
    // Leaves no screen of the last steps open once the tutorial is over.
    void CloseScreens();
    void PointerAt(PointerSpot spot);
    void Lock(bool locked);
    void MoveCamera(Vec3 to);
    // Runs a screen operation with the input gate open, as the player's tap would.
    template <class F>
    void WithInput(F&& call);
};

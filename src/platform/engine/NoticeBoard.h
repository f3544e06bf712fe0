#pragma once

#include "platform/engine/Component.h"

class TextLabel;

// Shows the runtime's Notice on screen. Sits on an object that stays active; its child 0 is the
// notice's panel (hidden while no notice shows), whose child 0 holds the TextLabel. A notice
// shows for `seconds` of real time, or until the player taps the panel (its button calls Hide).
class NoticeBoard : public ComponentOf<NoticeBoard> {
public:
    float seconds = 5;  // seconds, unscaled

    void Created() override;
    void PerFrame() override;
    void Hide();

private:
    void Show(double now);  // the runtime's notice, new since the last one shown
    SceneObject* panel_ = nullptr;
    TextLabel* label_ = nullptr;
    unsigned shown_ = 0;  // serial of the notice last shown
    double shownAt_ = 0;  // seconds since launch
};

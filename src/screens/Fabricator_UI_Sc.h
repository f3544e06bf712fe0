#pragma once

#include "platform/Component.h"

class Fabricator_Sc;

// The fabricator screen on "GUI" child 1 (Part 3.1). For now it only remembers which
// fabricator it was opened for and shows itself; buying and releasing come with its issue.
class Fabricator_UI_Sc : public ComponentOf<Fabricator_UI_Sc> {
public:
    Fabricator_Sc* fabricator = nullptr;  // the fabricator shown

    void Show(Fabricator_Sc* f);
};

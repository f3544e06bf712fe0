#pragma once

#include <string>

#include "MainSceneFixture.h"
#include "screens/Fabricator_UI_Sc.h"
#include "screens/GuiScreens.h"
#include "screens/HUD_UI.h"
#include "simulation/Deliveryman_Sc.h"
#include "simulation/Fabricator_Sc.h"
#include "simulation/Undead_Creation_Sc.h"

// The main scene after its first frame, with the fabricator screen at hand.
class FabricatorScreenFixture : public MainSceneFixture {
protected:
    Fabricator_UI_Sc& ui() { return Get<Fabricator_UI_Sc>(GuiPath(GuiScreen::FabricatorScreen)); }
    Undead_Creation_Sc& game() { return Get<Undead_Creation_Sc>("Main"); }
    Deliveryman_Sc& man() { return Get<Deliveryman_Sc>("Delivery Road/Deliveryman"); }
    HUD_UI& hud() { return Get<HUD_UI>("GUI"); }
    Fabricator_Sc& Fab(int type) {
        return Get<Fabricator_Sc>("Fabricators/Fabricator " + std::to_string(type));
    }
    SceneObject& Screen(std::initializer_list<size_t> path) {
        SceneObject* o = At(GuiPath(GuiScreen::FabricatorScreen)).ChildAt(path);
        if (!o) ADD_FAILURE() << "no child of the fabricator screen at that path";
        return *o;
    }
    TextLabel& Text(std::initializer_list<size_t> path) { return *Screen(path).Get<TextLabel>(); }
    Image& Picture(std::initializer_list<size_t> path) { return *Screen(path).Get<Image>(); }
    DateTime Now() { return runtime().clock.Now(); }
};

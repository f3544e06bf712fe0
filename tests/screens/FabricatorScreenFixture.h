/*
 * Gives screen tests short accessors to the main scene's objects. Components are looked up by
 * scene path at each call, and parts of the fabricator screen by child indices from its root.
 * Found() receives a message with the full path, so a changed layout shows which lookup failed.
 */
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
    // The type number completes the object's name, so Fab(2) is "Fabricators/Fabricator 2".
    Fabricator_Sc& Fab(int type) {
        return Get<Fabricator_Sc>("Fabricators/Fabricator " + std::to_string(type));
    }
    // Indices count children level by level: {9, 3} is child 3 of child 9. Reordering children in
    // the scene therefore breaks these paths.
    SceneObject& Screen(std::initializer_list<size_t> path) {
        return Found(At(GuiPath(GuiScreen::FabricatorScreen)).ChildAt(path),
                     "no child of the fabricator screen at " + PathName(path));
    }
    TextLabel& Text(std::initializer_list<size_t> path) {
        return Found(Screen(path).Get<TextLabel>(), "no text at " + PathName(path));
    }
    Image& Picture(std::initializer_list<size_t> path) {
        return Found(Screen(path).Get<Image>(), "no image at " + PathName(path));
    }
    // The screen's path, then "/#8/#0" for {8, 0}.
    static std::string PathName(std::initializer_list<size_t> path) {
        std::string name = GuiPath(GuiScreen::FabricatorScreen);
        for (size_t i : path) name += "/#" + std::to_string(i);
        return name;
    }
    DateTime Now() { return runtime().clock.Now(); }
};

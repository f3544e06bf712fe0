/*
 * Turns a GuiScreen value into a scene path or the object itself, using its child index;
 * GuiScreen::ShopScreen, index 4, gives "GUI/#4".
 */
#include "screens/GuiScreens.h"

#include "platform/engine/Scene.h"

std::string GuiPath(GuiScreen screen) {
    return std::string(kGuiObject) + "/#" + std::to_string(GuiIndex(screen));
}

SceneObject* GuiChild(const SceneObject& gui, GuiScreen screen) {
    return gui.Child(GuiIndex(screen));
}

SceneObject* FindGuiScreen(const Scene& scene, GuiScreen screen) {
    SceneObject* gui = scene.Find(std::string(kGuiObject));
    return gui ? GuiChild(*gui, screen) : nullptr;
}

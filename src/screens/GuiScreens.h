#pragma once

#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>

class Scene;
class SceneObject;

// The children of the canvas "GUI", each at its place among them. The game finds its screens
// by these places and the scene's buttons name them in paths ("GUI/#4"), so a place never
// changes; a new child goes at the end. tools/make_main_scene.py reads this table (the enum
// and the names below, one entry a line) and stops when the children it builds differ from it.
enum class GuiScreen : std::size_t {
    Hud = 0,
    FabricatorScreen = 1,
    DeliverymanScreen = 2,
    AdsScreen = 3,
    ShopScreen = 4,
    SettingsScreen = 5,
    BatScreen = 6,
    Tutorial = 7,
    OfflineIncomeScreen = 8,
    Overlay = 9,
    RatingPrompt = 10,
    Store = 11,
    Notice = 12,
    TutorialHint = 13,
    StatisticsScreen = 14,
};

struct GuiScreenEntry {
    GuiScreen screen;
    std::string_view object;  // the child's name in the scene
};

inline constexpr GuiScreenEntry kGuiScreens[] = {
    {GuiScreen::Hud, "HUD"},
    {GuiScreen::FabricatorScreen, "Fabricator Screen"},
    {GuiScreen::DeliverymanScreen, "Deliveryman Screen"},
    {GuiScreen::AdsScreen, "Ads Screen"},
    {GuiScreen::ShopScreen, "Shop Screen"},
    {GuiScreen::SettingsScreen, "Settings Screen"},
    {GuiScreen::BatScreen, "Bat Screen"},
    {GuiScreen::Tutorial, "Tutorial"},
    {GuiScreen::OfflineIncomeScreen, "Offline Income Screen"},
    {GuiScreen::Overlay, "Overlay"},
    {GuiScreen::RatingPrompt, "Rating Prompt"},
    {GuiScreen::Store, "Store"},
    {GuiScreen::Notice, "Notice"},
    {GuiScreen::TutorialHint, "Tutorial Hint"},
    {GuiScreen::StatisticsScreen, "Statistics Screen"},
};

constexpr std::size_t GuiIndex(GuiScreen screen) {
    return static_cast<std::size_t>(screen);
}

// The table is in child order, one entry per place.
constexpr bool GuiTableInOrder() {
    for (std::size_t i = 0; i < std::size(kGuiScreens); ++i)
        if (GuiIndex(kGuiScreens[i].screen) != i) return false;
    return true;
}
static_assert(GuiTableInOrder());

inline constexpr std::string_view kGuiObject = "GUI";

// "GUI/#N", for Scene::FindPath and the scene's button targets.
std::string GuiPath(GuiScreen screen);
// The screen among the children of gui, or null when there is none at its place.
SceneObject* GuiChild(const SceneObject& gui, GuiScreen screen);
// The screen under the active "GUI" of scene, or null.
SceneObject* FindGuiScreen(const Scene& scene, GuiScreen screen);

#pragma once

#include <memory>
#include <string>

#include "numbers/AlphabeticNotation.h"
#include "platform/engine/Widgets.h"
#include "screens/MyStoreClass.h"

class HUD_UI;
class Undead_Creation_Sc;

// The shop on GuiScreen::ShopScreen: skull packs bought with money (child 1, the skull page) and
// income packs bought with skulls (child 2, the brains page). It always opens on the skull
// page; the tab of the page shown (header child 1 or 2) is marked selected. Row r of the
// skull page is child 1 / r, its price label child 1 / 0; row r of the brains page is
// child 1 / r, its amount label child 2 / 0. The skull page's child 2 is the restore
// button, shown only where the store restores transactions.
class Shop_UI_Sc : public ComponentOf<Shop_UI_Sc> {
public:
    std::shared_ptr<MyStoreClass> myStore;     // only starts purchases; set on first activation
    Undead_Creation_Sc* undeadArmy = nullptr;  // on "Main"; set on first activation
    bool debug = false;                        // appends progress to "Debug Text"

    void Activated() override;

    void ShowSkullScreen();
    void ShowBrainsScreen();
    // 1..6 skull packs, 7..12 income packs.
    void BuyProduct(int product);
    // The income that income pack type (0..5) gives now; zero for any other type.
    AlphabeticNotation GetIncome(int type);
    void Exit();

    // The balance labels are looked up by name among the shop's shown objects only: the
    // head-up display has a label of the same name.
    static TextLabel* ActiveLabel(Scene& scene, const std::string& name);

private:
    void FirstActivation();
    void ShowPage(size_t page, bool shown);
    void WriteBalance(const char* labelName);
    TextLabel* RowLabel(size_t page, size_t row, size_t holder);
    void LoadPrices();

    HUD_UI* hud_ = nullptr;  // on "GUI"
};

/*
 * Runs the shop's two pages: skull packs bought through MyStoreClass, and packs of income paid for
 * in skulls. Activated sets up the store wrapper the first time and opens the skull page; showing
 * a page also writes the balance and that page's prices or amounts. BuyProduct takes one number
 * for both kinds, 1 to 6 for skull packs and 7 to 12 for income packs. Bought skulls are not added
 * here but by MyStoreClass when the store delivers the purchase.
 */
#include "screens/Shop_UI_Sc.h"

#include <array>
#include <optional>

#include "persistence/SaveBounds.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Scene.h"
#include "screens/GuiScreens.h"
#include "screens/HUD_UI.h"
#include "simulation/Undead_Creation_Sc.h"

namespace {
constexpr size_t kHeader = 0;  // its child 1 is the skull page's tab, child 2 the brains page's
constexpr size_t kSkullPage = 1;
constexpr size_t kBrainsPage = 2;
constexpr size_t kRows = 1;           // within a page
constexpr size_t kPriceHolder = 1;    // within a skull row
constexpr size_t kAmountHolder = 2;   // within a brains row
constexpr size_t kRestoreButton = 2;  // within the skull page
constexpr int kRowCount = 6;
constexpr int kFirstIncomePack = 7;
constexpr int kLastProduct = 12;
// Both arrays are indexed by product number minus 7: product 7 costs 200 skulls for 900 seconds of
// income, product 12 costs 9250 for 86400.
constexpr std::array<int, kRowCount> kIncomePackPrices{200, 375, 525, 1400, 5000, 9250};  // skulls
constexpr std::array<double, kRowCount> kIncomePackSeconds{900, 1800, 3600, 10800, 43200, 86400};
const std::string kBlanks(8, ' ');

std::string SkullPackId(int row) {
    return "skulls_" + std::to_string(row + 1);
}

// Goes by each object's own flag: while the shop's Activated runs, its children have not
// been told yet that they are shown.
SceneObject* FindShown(SceneObject& root, const std::string& name) {
    // A hidden object ends the search of its whole branch, so a label on the hidden page is not
    // found.
    if (!root.ActiveSelf()) return nullptr;
    if (root.name == name) return &root;
    for (SceneObject* c : root.Children())
        if (SceneObject* found = FindShown(*c, name)) return found;
    return nullptr;
}
}  // namespace

TextLabel* Shop_UI_Sc::ActiveLabel(Scene& scene, const std::string& name) {
    SceneObject* shop = scene.FindPath(GuiPath(GuiScreen::ShopScreen));
    SceneObject* found = shop && shop->ActiveInHierarchy() ? FindShown(*shop, name) : nullptr;
    return found ? found->Get<TextLabel>() : nullptr;
}

// myStore is null until the first activation, so it also marks whether the lookups were done.
void Shop_UI_Sc::Activated() {
    if (!myStore) FirstActivation();
    ShowSkullScreen();
}

void Shop_UI_Sc::FirstActivation() {
    if (SceneObject* o = scene().Find("Main")) undeadArmy = o->Get<Undead_Creation_Sc>();
    if (SceneObject* o = scene().Find("GUI")) hud_ = o->Get<HUD_UI>();
    myStore = std::make_shared<MyStoreClass>(scene());
    if (SceneObject* restore = object().ChildAt({kSkullPage, kRestoreButton}))
        restore->SetActive(runtime().store.RestoreSupported());
}

void Shop_UI_Sc::ShowPage(size_t page, bool shown) {
    if (SceneObject* o = object().Child(page)) o->SetActive(shown);
    // The header's tabs have the same child numbers as the pages, so page finds both.
    SceneObject* tab = object().ChildAt({kHeader, page});
    if (Button* b = tab ? tab->Get<Button>() : nullptr) b->selected = shown;
}

void Shop_UI_Sc::WriteBalance(const char* labelName) {
    if (!undeadArmy) return;
    if (TextLabel* label = ActiveLabel(scene(), labelName))
        label->SetText(std::to_string(undeadArmy->skulls));
}

TextLabel* Shop_UI_Sc::RowLabel(size_t page, size_t row, size_t holder) {
    SceneObject* o = object().ChildAt({page, kRows, row, holder, 0});
    return o ? o->Get<TextLabel>() : nullptr;
}

void Shop_UI_Sc::ShowSkullScreen() {
    ShowPage(kSkullPage, true);
    // After ShowPage, because WriteBalance finds a label only on a page that is shown.
    WriteBalance("Skulls Text");
    ShowPage(kBrainsPage, false);
    IStoreController* controller = MyStoreClass::m_StoreController;
    if (debug)
        MyStoreClass::AppendDebugText(
            scene(), "store ready " + (controller ? controller->ToString() : "") + kBlanks);
    if (myStore && myStore->IsInitialized()) LoadPrices();
}

void Shop_UI_Sc::LoadPrices() {
    for (int r = 0; r < kRowCount; ++r) {
        const std::string id = SkullPackId(r);
        std::optional<std::string> price =
            MyStoreClass::PriceText(*MyStoreClass::m_StoreController, id);
        // A product without a price keeps the text its label already has.
        if (!price) continue;
        if (debug)
            MyStoreClass::AppendDebugText(scene(), "Load price " + id + " = " + *price + kBlanks);
        if (TextLabel* label = RowLabel(kSkullPage, r, kPriceHolder)) label->SetText(*price);
    }
}

void Shop_UI_Sc::ShowBrainsScreen() {
    ShowPage(kBrainsPage, true);
    WriteBalance("Skulls Text 2");
    ShowPage(kSkullPage, false);
    for (int r = 0; r < kRowCount; ++r)
        if (TextLabel* label = RowLabel(kBrainsPage, r, kAmountHolder))
            label->SetText(GetIncome(r).ToString());
}

// Multiplies the current overall income by the pack's seconds: type 2 is 3600 seconds, so an
// income of 10 gives 36000. A type outside 0 to 5 counts as 0 seconds.
AlphabeticNotation Shop_UI_Sc::GetIncome(int type) {
    if (!undeadArmy) return AlphabeticNotation::zero();
    const double seconds = type >= 0 && type < kRowCount ? kIncomePackSeconds[type] : 0;
    return undeadArmy->CalculateOverallIncome() * seconds;
}

void Shop_UI_Sc::BuyProduct(int product) {
    if (product >= 1 && product < kFirstIncomePack && myStore)
        myStore->BuyConsumable(SkullPackId(product - 1));
    if (product < kFirstIncomePack) {
        WriteBalance("Skulls Text");
        return;
    }
    const int type = product - kFirstIncomePack;
    // The range test comes before the price lookup, so a product above 12 reads no array. At least
    // one skull must remain: 201 skulls buy the 200 pack, 200 do not.
    if (undeadArmy && product <= kLastProduct &&
        undeadArmy->skulls - kIncomePackPrices[type] >= 1) {
        undeadArmy->SpendSkulls(kIncomePackPrices[type]);
        undeadArmy->EarnIncome(GetIncome(type));
    }
    WriteBalance("Skulls Text 2");
    if (undeadArmy) undeadArmy->RefreshIncomeText(false);
}

void Shop_UI_Sc::Exit() {
    object().SetActive(false);
    if (hud_) hud_->disableUIClick = false;
}

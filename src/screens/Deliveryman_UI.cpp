/*
 * Runs the deliveryman's gate and screen: a tap hires him or opens the screen, and purchases move
 * income from Undead_Creation_Sc into his level. SetValues rewrites the texts after a change,
 * while PerFrame renews just the price colour, as the balance can change with the screen open.
 * Opening sets the HUD's disableUIClick, which makes the gate ignore taps until Exit clears it.
 */
#include "screens/Deliveryman_UI.h"

#include "platform/engine/Effects.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Scene.h"
#include "screens/GuiScreens.h"
#include "screens/HUD_UI.h"
#include "simulation/Deliveryman_Sc.h"
#include "simulation/Undead_Creation_Sc.h"

void Deliveryman_UI::Created() {
    if (SceneObject* o = scene().Find("Deliveryman")) deliveryman = o->Get<Deliveryman_Sc>();
    if (SceneObject* gui = scene().Find("GUI")) {
        deliveryUI = GuiChild(*gui, GuiScreen::DeliverymanScreen);
        hud_ = gui->Get<HUD_UI>();
    }
    if (SceneObject* o = scene().Find("Main")) undeadArmy = o->Get<Undead_Creation_Sc>();
    if (SceneObject* o = scene().Find("Click Sound")) click_ = o->Get<AudioSource>();
}

// The path lists child indexes from the screen's root: {3, 2, 0} is child 3, its child 2, then
// that one's child 0. Callers must test for null.
TextLabel* Deliveryman_UI::Text(std::initializer_list<size_t> path) const {
    SceneObject* o = deliveryUI ? deliveryUI->ChildAt(path) : nullptr;
    return o ? o->Get<TextLabel>() : nullptr;
}

void Deliveryman_UI::Click() {
    if (click_) click_->Play();
}

void Deliveryman_UI::Tapped() {
    if (!hud_ || hud_->disableUIClick || !deliveryman) return;
    // Hiring returns before the screen opens; the next tap finds level 1 and goes on.
    if (deliveryman->level < 1) {
        ++deliveryman->level;
        return;
    }
    Click();
    if (deliveryUI) deliveryUI->SetActive(true);
    hud_->disableUIClick = true;
    SetValues();
}

void Deliveryman_UI::SetValues() {
    if (!deliveryman) return;
    Deliveryman_Sc& d = *deliveryman;
    // Income per delivery is divided by seconds per delivery: 50 every 2.5 seconds makes 20 per
    // second.
    if (TextLabel* t = Text({3, 2, 0}))
        t->text = "Parts Storage:\n" +
                  (d.partsIncome / static_cast<double>(d.GetRealSpeed())).ToString() + "/Sec.";
    if (TextLabel* t = Text({3, 2, 1}))
        t->text = "Storage nxt. Level:\n+" +
                  (d.GetNextIncome() / static_cast<double>(d.GetNextSpeed())).ToString() + "/Sec.";
    if (TextLabel* t = Text({4, 2, 0}))
        t->text = "Delivery Speed:\n" + FormatTwoDecimals(d.GetRealSpeed()) + " Sec.";
    if (TextLabel* t = Text({4, 2, 1}))
        t->text = "Speed nxt. Level:\n" + FormatTwoDecimals(d.GetNextSpeed()) + " Sec.";
    if (TextLabel* t = Text({5, 3, 0}))
        t->text = d.NextLevelsInReach()
                      ? "x" + std::to_string(d.multiplikator) + ": " + d.GetNextPrice().ToString()
                      : kMaxLevelText;
    if (SceneObject* buy = deliveryUI ? deliveryUI->Child(5) : nullptr)
        SelectByArgument(*buy, d.multiplikator);
    ColourPrice();
}

void Deliveryman_UI::ColourPrice() {
    TextLabel* t = Text({5, 3, 0});
    if (!t || !deliveryman || !undeadArmy) return;
    // The balance must exceed the price: an equal one leaves 0 and counts as too dear. BuyOne
    // applies the same test, so colour and purchase agree.
    bool affordable = deliveryman->NextLevelsInReach() &&
                      static_cast<double>(undeadArmy->income - deliveryman->GetNextPrice()) > 0;
    t->color = affordable ? kAffordable : kTooDear;
}

void Deliveryman_UI::BuyOne() {
    if (!Undead_Creation_Sc::enableInput || !deliveryman || !undeadArmy) return;
    Click();
    // Tested again here because the colour can be up to 0.3 seconds old.
    if (!deliveryman->NextLevelsInReach() ||
        !(static_cast<double>(undeadArmy->income - deliveryman->GetNextPrice()) > 0))
        return;
    // The price is taken before level rises, so the amount charged is the one just tested.
    undeadArmy->income = undeadArmy->income - deliveryman->GetNextPrice();
    // One purchase buys the whole batch: level 5 with a multiplikator of 10 becomes 15.
    deliveryman->level += deliveryman->multiplikator;
    deliveryman->SetType();
    SetValues();
    undeadArmy->RefreshIncomeText(false);
    ColourPrice();
    if (SceneObject* portrait = deliveryUI ? deliveryUI->Child(1) : nullptr)
        if (Pulse* bump = portrait->Get<Pulse>()) bump->Play();  // the bought level shows
}

void Deliveryman_UI::SetMultiplikator(int value) {
    if (deliveryman) deliveryman->multiplikator = value;
    SetValues();
}

void Deliveryman_UI::Exit() {
    if (!Undead_Creation_Sc::enableInput) return;
    Click();
    if (deliveryUI) deliveryUI->SetActive(false);
    if (hud_) hud_->disableUIClick = false;
}

void Deliveryman_UI::PerFrame() {
    if (!deliveryUI || !deliveryUI->ActiveInHierarchy()) return;
    double now = runtime().clock.RealtimeSinceStartup();
    if (!(now - updateTime > 0.3f)) return;
    updateTime = now;
    ColourPrice();
}

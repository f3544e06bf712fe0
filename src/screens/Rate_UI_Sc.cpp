#include "screens/Rate_UI_Sc.h"

#include "persistence/SaveBounds.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Scene.h"
#include "simulation/Undead_Creation_Sc.h"

namespace {
constexpr size_t kQuestionPanel = 0;
constexpr size_t kPriceLabel = 2;  // within the question panel
constexpr size_t kThanksPanel = 1;
constexpr int kRatingReward = 800;  // skulls, the same as the "skulls_3" pack
const char* const kShownPack = "skulls_3";
}  // namespace

void Rate_UI_Sc::Created() {
    if (SceneObject* o = scene().Find("Main")) controller_ = o->Get<Undead_Creation_Sc>();
    if (SceneObject* o = object().ChildAt({kQuestionPanel, kPriceLabel}))
        priceLabel_ = o->Get<TextLabel>();
}

void Rate_UI_Sc::PerFrame() {
    const LocalizedPriceSource& prices = runtime().localizedPrice;
    if (!prices || !priceLabel_) return;
    if (std::optional<std::string> price = prices(kShownPack)) priceLabel_->SetText(*price);
}

void Rate_UI_Sc::DoIt() {
    rate = true;
    runtime().app.OpenURL(storePageUrl);
}

void Rate_UI_Sc::FocusChanged(bool focused) {
    if (!focused || !rate) return;
    if (SceneObject* o = object().Child(kQuestionPanel)) o->SetActive(false);
    if (SceneObject* o = object().Child(kThanksPanel)) o->SetActive(true);
    // Granted once: a later regain of focus while the thank-you panel is still open
    // would otherwise pay the reward again.
    if (controller_ && !controller_->rated) {
        controller_->rated = true;
        controller_->EarnSkulls(kRatingReward);
    }
}

void Rate_UI_Sc::No() {
    Hide();
}
void Rate_UI_Sc::Exit() {
    Hide();
}

void Rate_UI_Sc::Hide() {
    object().SetActive(false);
}

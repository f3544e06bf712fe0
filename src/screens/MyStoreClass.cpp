/*
 * Connects the game to the purchase service and turns bought packs into skulls. FirstFrame starts
 * the connection if there is none, and OnInitialized keeps it for BuyProductID to start purchases
 * with. The store delivers a purchase to ProcessPurchase, which credits the skulls, saves the game
 * and answers Complete once that save is on disk, or Pending otherwise. Purchases whose save is
 * still on its way wait in awaiting_ until PerFrame confirms them. credited_ holds transaction ids
 * from credit to acknowledgement, so a second delivery of the same id adds no skulls.
 */
#include "screens/MyStoreClass.h"

#include <array>
#include <charconv>

#include "persistence/SaveBounds.h"
#include "persistence/SaveManager.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Scene.h"
#include "screens/Shop_UI_Sc.h"
#include "simulation/Undead_Creation_Sc.h"

IStoreController* MyStoreClass::m_StoreController = nullptr;
IExtensionProvider* MyStoreClass::m_StoreExtensionProvider = nullptr;

namespace {
struct SkullPack {
    const char* id;
    int skulls;
};
// The ids must match those Shop_UI_Sc builds from its row numbers, skulls_1 for row 0 up to
// skulls_6 for row 5. No amount may be 0, because SkullAmount uses 0 for an unknown id.
constexpr std::array<SkullPack, 6> kSkullPacks{{{"skulls_1", 60},
                                                {"skulls_2", 255},
                                                {"skulls_3", 800},
                                                {"skulls_4", 1700},
                                                {"skulls_5", 4600},
                                                {"skulls_6", 10000}}};
const std::string kBlanks(8, ' ');
}  // namespace

MyStoreClass::~MyStoreClass() {
    // The store outlives the scene: it must not call a wrapper that is gone.
    if (scene_) Services().store.RemoveListener(*this);
}

Runtime& MyStoreClass::Services() const {
    return scene_->runtime();
}

void MyStoreClass::Created() {
    scene_ = &scene();
}

void MyStoreClass::FirstFrame() {
    Services().log.Info("initialiszise Store");
    if (m_StoreController) return;
    DebugText("Initializeing" + kBlanks);
    InitializePurchasing();
}

void MyStoreClass::PerFrame() {
    if (awaiting_.empty()) return;
    const SaveStore& saves = Services().saveStore;
    for (auto a = awaiting_.begin(); a != awaiting_.end();) {
        if (!saves.Durable(a->save)) {
            ++a;
            continue;
        }
        credited_.erase(a->product.transactionID);
        if (m_StoreController) m_StoreController->ConfirmPendingPurchase(a->product);
        // Erased last, since the lines above still read the entry; erase returns the next entry,
        // so the loop goes on without skipping one.
        a = awaiting_.erase(a);
    }
}

void MyStoreClass::InitializePurchasing() {
    DebugText("Initializeing 2" + kBlanks);
    if (IsInitialized()) return;
    ConfigurationBuilder builder;
    for (const SkullPack& pack : kSkullPacks) builder.AddProduct(pack.id, ProductType::Consumable);
    Services().store.Initialize(*this, builder);
}

bool MyStoreClass::IsInitialized() const {
    return m_StoreController != nullptr && m_StoreExtensionProvider != nullptr;
}

void MyStoreClass::BuyConsumable(const std::string& produkt) {
    DebugText("Buy " + produkt + kBlanks);
    BuyProductID(produkt);
}

void MyStoreClass::BuyNonConsumable(const std::string& produkt) {
    BuyProductID(produkt);
}

void MyStoreClass::BuySubscription() {
    BuyProductID(kProductIDSubscription);
}

void MyStoreClass::BuyProductID(const std::string& productId) {
    Log& log = Services().log;
    if (!IsInitialized()) {
        log.Info("BuyProductID FAIL. Not initialized.");
        return;
    }
    const Product* product = m_StoreController->Products().WithID(productId);
    if (product && product->availableToPurchase) {
        log.Info("Purchasing product asychronously: '" + product->definition.id + "'");
        m_StoreController->InitiatePurchase(*product);
    } else {
        log.Info(
            "BuyProductID: FAIL. Not purchasing product, either is not found or is not "
            "available for purchase");
    }
}

void MyStoreClass::RestorePurchases() {
    Runtime& rt = Services();
    if (!IsInitialized()) {
        rt.log.Info("RestorePurchases FAIL. Not initialized.");
        return;
    }
    if (!rt.store.RestoreSupported()) {
        rt.log.Info("RestorePurchases FAIL. Not supported on this platform. Current = " +
                    rt.store.PlatformName());
        return;
    }
    rt.log.Info("RestorePurchases started ...");
    Log* log = &rt.log;  // the answer may come after this wrapper is gone
    m_StoreExtensionProvider->GetAppleExtensions().RestoreTransactions([log](bool result) {
        log->Info(std::string("RestorePurchases continuing: ") + (result ? "True" : "False") +
                  ". If no further messages, no purchases available to restore.");
    });
}

void MyStoreClass::OnInitialized(IStoreController& controller, IExtensionProvider& extensions) {
    DebugText("Initialized" + kBlanks);
    Runtime& rt = Services();
    rt.log.Info("OnInitialized: PASS");
    m_StoreController = &controller;
    m_StoreExtensionProvider = &extensions;
    // A saved id whose purchase the store no longer holds was acknowledged after that save.
    std::set<std::string> stillPending;
    // Keeps the ids found on both sides: with A and B in credited_ and B and C pending at the
    // store, B remains. C was not credited, so its delivery must still pay.
    for (const Store::PendingPurchase& p : rt.store.PendingPurchases())
        if (credited_.count(p.transactionID)) stillPending.insert(p.transactionID);
    credited_ = std::move(stillPending);
    // The controller belongs to the runtime's store, which lives as long as this source.
    IStoreController* prices = &controller;
    rt.localizedPrice = [prices](const std::string& id) { return PriceText(*prices, id); };
    // Comes after the two pointers are set, because RestorePurchases returns early while
    // IsInitialized is false.
    RestorePurchases();
}

void MyStoreClass::OnInitializeFailed(InitializationFailureReason reason) {
    const std::string text =
        std::string("OnInitializeFailed InitializationFailureReason:") + ToString(reason);
    Services().log.Info(text);
    DebugText(text + kBlanks);
}

PurchaseProcessingResult MyStoreClass::ProcessPurchase(const Product& purchasedProduct) {
    Runtime& rt = Services();
    const std::string& id = purchasedProduct.definition.id;
    const std::string& transaction = purchasedProduct.transactionID;
    rt.log.Info("Purchase " + id);
    // An id outside the pack table earns nothing and is acknowledged at once, so it does not stay
    // pending.
    if (SkullAmount(id) == 0) return PurchaseProcessingResult::Complete;

    // A repeated delivery whose id is in credited_ skips the credit and goes straight to the save.
    // An empty id cannot identify a purchase, so it never counts as credited before.
    const bool creditedBefore = !transaction.empty() && credited_.count(transaction) != 0;
    if (!creditedBefore) {
        // On failure nothing was added and the id is not recorded, so a later delivery can still
        // credit the purchase.
        if (!Credit(id)) {
            rt.log.Warning("Purchase " + id + " not credited: no game controller; left pending");
            return PurchaseProcessingResult::Pending;
        }
        // Recorded before SaveNow so that the same save holds both the skulls and the id; a save
        // with the skulls alone would let a delivery after a restart pay twice.
        if (!transaction.empty()) credited_.insert(transaction);
    }
    // Acknowledged only once the skulls are on disk: the store delivers it again otherwise.
    SaveManager* saves = SaveManager::In(*scene_);
    if (saves && saves->SaveNow()) {
        const std::uint64_t save = rt.saveStore.LastWrite();
        if (rt.saveStore.Durable(save)) {
            credited_.erase(transaction);
            return PurchaseProcessingResult::Complete;
        }
        // The same transaction may arrive again while its first save is on its way; the entry
        // already there is enough and keeps its earlier save number.
        for (const Awaiting& a : awaiting_)
            if (a.product.transactionID == transaction) return PurchaseProcessingResult::Pending;
        awaiting_.push_back({purchasedProduct, save});
        return PurchaseProcessingResult::Pending;
    }
    rt.log.Warning("Purchase " + id + " credited but the game could not be saved; left pending");
    return PurchaseProcessingResult::Pending;
}

// Starting a purchase changes no state in this class, so a failed one leaves nothing to undo.
void MyStoreClass::OnPurchaseFailed(const Product&, PurchaseFailureReason) {}

// Returns false before changing anything when the game controller is missing. The label is found
// only while the shop shows it, and is written after EarnSkulls so that it has the new balance.
bool MyStoreClass::Credit(const std::string& productId) {
    SceneObject* main = scene_->Find("Main");
    Undead_Creation_Sc* game = main ? main->Get<Undead_Creation_Sc>() : nullptr;
    if (!game) return false;
    game->EarnSkulls(SkullAmount(productId));
    if (TextLabel* label = Shop_UI_Sc::ActiveLabel(*scene_, "Skulls Text"))
        label->SetText(std::to_string(game->skulls));
    return true;
}

int MyStoreClass::SkullAmount(const std::string& productId) {
    for (const SkullPack& pack : kSkullPacks)
        if (productId == pack.id) return pack.skulls;
    return 0;
}

// to_chars writes the shortest text that reads back as the same value, with a point in any locale:
// 0.99 gives "0.99" and 5.0 gives "5". No currency sign is added.
std::optional<std::string> MyStoreClass::PriceText(const IStoreController& controller,
                                                   const std::string& productId) {
    const Product* product = controller.Products().WithID(productId);
    if (!product || !product->availableToPurchase) return std::nullopt;
    char text[32];
    auto [end, error] = std::to_chars(text, text + sizeof text, product->metadata.localizedPrice);
    if (error != std::errc()) return std::nullopt;
    return std::string(text, end);
}

void MyStoreClass::AppendDebugText(Scene& scene, const std::string& text) {
    SceneObject* o = scene.Find("Debug Text");
    if (TextLabel* label = o ? o->Get<TextLabel>() : nullptr) label->text += text;
}

void MyStoreClass::DebugText(const std::string& text) const {
    if (debug) AppendDebugText(*scene_, text);
}

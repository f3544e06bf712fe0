#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/Widgets.h"
#include "platform/services/Store.h"

// The game's side of the purchase service. The scene holds one (on "GUI/Store") that connects
// at scene start and credits bought skulls; the shop makes its own, not placed in the scene,
// only to start purchases through the class-wide connection.
class MyStoreClass : public ComponentOf<MyStoreClass>, public IStoreListener {
public:
    // The purchase connection, shared by every wrapper; set once the service is initialised.
    static IStoreController* m_StoreController;
    static IExtensionProvider* m_StoreExtensionProvider;

    static inline const std::string kProductIDConsumable = "consumable";
    static inline const std::string kProductIDNonConsumable = "earlyaccess";
    static inline const std::string kProductIDSubscription = "subscription";
    static inline const std::string kProductNameGooglePlaySubscription =
        "undeadfoundry.subscription.original";

    bool debug = false;  // appends progress to "Debug Text"

    MyStoreClass() = default;
    // A wrapper that is not placed in the scene, working on the scene's services.
    explicit MyStoreClass(Scene& scene) : scene_(&scene) {}
    MyStoreClass(const MyStoreClass&) = default;
    MyStoreClass& operator=(const MyStoreClass&) = delete;
    ~MyStoreClass() override;

    void Created() override;
    void FirstFrame() override;
    // Acknowledges the purchases whose save has reached the disk since.
    void PerFrame() override;

    void InitializePurchasing();
    bool IsInitialized() const;
    void BuyConsumable(const std::string& produkt);
    void BuyNonConsumable(const std::string& produkt);
    void BuySubscription();
    void BuyProductID(const std::string& productId);
    void RestorePurchases();

    void OnInitialized(IStoreController& controller, IExtensionProvider& extensions) override;
    void OnInitializeFailed(InitializationFailureReason reason) override;
    PurchaseProcessingResult ProcessPurchase(const Product& purchasedProduct) override;
    void OnPurchaseFailed(const Product& product, PurchaseFailureReason reason) override;

    // The skulls a product credits; 0 for an id that is not one of the six packs.
    static int SkullAmount(const std::string& productId);
    // The product's localized price as plain decimal text ("0.99"), or nothing for a product
    // the store does not offer.
    static std::optional<std::string> PriceText(const IStoreController& controller,
                                                const std::string& productId);
    static void AppendDebugText(Scene& scene, const std::string& text);

    // Transactions credited but not yet acknowledged to the store; saved with the game.
    const std::set<std::string>& CreditedUnacknowledged() const { return credited_; }
    void SetCreditedUnacknowledged(std::set<std::string> ids) { credited_ = std::move(ids); }

private:
    Runtime& Services() const;
    bool Credit(const std::string& productId);
    void DebugText(const std::string& text) const;

    Scene* scene_ = nullptr;
    // Purchases credited whose acknowledgement is still due (their save failed). They are
    // saved with the game, so a purchase delivered again, in this run or after a crash that
    // followed a later good save, is not credited twice.
    std::set<std::string> credited_;
    // Purchases credited and saved, where the save reaches the disk a moment later (a
    // browser): acknowledged once that save, or a later one, is on the disk.
    struct Awaiting {
        Product product;
        std::uint64_t save;  // SaveStore::LastWrite of the save holding the skulls
    };
    std::vector<Awaiting> awaiting_;
};

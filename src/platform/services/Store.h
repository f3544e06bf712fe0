#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/SaveStore.h"

class Log;

// The in-app purchase service, shaped after the common platform ones so that the game's
// store wrapper (MyStoreClass) reads as it would against them: the game builds a
// catalogue, initialises with itself as the listener, keeps the controller and extension
// provider it is handed, looks products up and starts purchases. Every callback arrives
// from Store::Update, on the main thread during a frame, never from inside the call that
// caused it.

enum class ProductType { Consumable, NonConsumable, Subscription };

enum class InitializationFailureReason { PurchasingUnavailable, NoProductsAvailable, AppNotKnown };
const char* ToString(InitializationFailureReason reason);

enum class PurchaseFailureReason {
    PurchasingUnavailable,
    ExistingPurchasePending,
    ProductUnavailable,
    SignatureInvalid,
    UserCancelled,
    PaymentDeclined,
    DuplicateTransaction,
    Unknown
};
const char* ToString(PurchaseFailureReason reason);

// The listener's answer to a completed purchase: Complete once the game has credited and
// saved it; Pending keeps it with the store, to be confirmed later or delivered again at
// the next initialisation.
enum class PurchaseProcessingResult { Complete, Pending };

// What a store shows of a product, in the player's currency.
struct ProductMetadata {
    std::string localizedPriceString;  // with currency sign, e.g. "€0.99"
    double localizedPrice = 0;         // the same price as a decimal number, e.g. 0.99
    std::string isoCurrencyCode;       // e.g. "EUR"
    std::string localizedTitle;
};

struct ProductDefinition {
    std::string id;
    ProductType type = ProductType::Consumable;
};

struct Product {
    ProductDefinition definition;
    ProductMetadata metadata;
    bool availableToPurchase = false;
    std::string transactionID;  // set on a purchased product; empty otherwise
};

// The game's catalogue: the products it sells. A product given without metadata takes it
// from the store's listing (the store-side content: prices, titles); a product the listing
// does not know is not available to purchase.
class ConfigurationBuilder {
public:
    ConfigurationBuilder& AddProduct(const std::string& id, ProductType type,
                                     std::optional<ProductMetadata> metadata = std::nullopt);

    struct Entry {
        ProductDefinition definition;
        std::optional<ProductMetadata> metadata;
    };
    const std::vector<Entry>& Entries() const { return entries_; }

private:
    std::vector<Entry> entries_;
};

class ProductCollection {
public:
    // Null for an id that is not in the catalogue. Ids compare exactly.
    const Product* WithID(const std::string& id) const;
    const std::vector<Product>& All() const { return products_; }

private:
    friend class Store;
    std::vector<Product> products_;
};

class IStoreController {
public:
    virtual ~IStoreController() = default;
    virtual const ProductCollection& Products() const = 0;
    // Opens the confirm dialog for the product; the result arrives as ProcessPurchase or
    // OnPurchaseFailed on a later Update.
    virtual void InitiatePurchase(const Product& product) = 0;
    virtual void InitiatePurchase(const std::string& productId) = 0;
    // Finishes a purchase the listener answered with Pending.
    virtual void ConfirmPendingPurchase(const Product& product) = 0;
    // A short description for diagnostics.
    virtual std::string ToString() const = 0;
};

// Restoring earlier transactions; on Apple stores a real one, here it succeeds with
// nothing to restore (consumables are never restored).
class IAppleExtensions {
public:
    virtual ~IAppleExtensions() = default;
    // callback(success) is called on a later Update.
    virtual void RestoreTransactions(std::function<void(bool)> callback) = 0;
};

class IExtensionProvider {
public:
    virtual ~IExtensionProvider() = default;
    virtual IAppleExtensions& GetAppleExtensions() = 0;
};

class IStoreListener {
public:
    virtual ~IStoreListener() = default;
    virtual void OnInitialized(IStoreController& controller, IExtensionProvider& extensions) = 0;
    virtual void OnInitializeFailed(InitializationFailureReason reason) = 0;
    virtual PurchaseProcessingResult ProcessPurchase(const Product& purchasedProduct) = 0;
    virtual void OnPurchaseFailed(const Product& product, PurchaseFailureReason reason) = 0;
};

// The local store: a listing of products with prices (data: assets/settings.json), a
// confirm/cancel dialog that a window draws (headless tests answer it), and purchases
// that wait for the game's acknowledgement, kept in memory and, given a file, on disk.
class Store : private IStoreController, private IExtensionProvider, private IAppleExtensions {
public:
    struct ListedProduct {
        std::string id;
        ProductMetadata metadata;
    };
    // The dialog a purchase opens, until Confirm or Cancel.
    struct Dialog {
        Product product{};
    };

    explicit Store(Log& log) : log_(&log) {}
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // Store-side content and where unacknowledged purchases are kept (empty: memory only).
    void SetListing(std::vector<ListedProduct> listing) { listing_ = std::move(listing); }
    void SetPendingFile(std::string path) { pendingFile_ = std::move(path); }
    // Or in a save medium of their own (the browser's records). A medium whose writes reach the
    // disk later holds each confirmed purchase back from the game until the list that holds it
    // is on the disk, so that a purchase the game heard of is never lost by a crash.
    void SetPendingMedium(std::unique_ptr<SaveMedium> medium) {
        pendingMedium_ = std::move(medium);
    }
    // The platform the game runs on, by name, and whether its store restores transactions
    // (true on the Apple stores). The local store defaults to neither.
    void SetPlatform(std::string name, bool restoreSupported);
    const std::string& PlatformName() const { return platformName_; }
    bool RestoreSupported() const { return restoreSupported_; }

    // Builds the product collection from the catalogue; OnInitialized (then every purchase
    // still waiting for acknowledgement, through ProcessPurchase) or OnInitializeFailed
    // follows on the next Update. Initialising again replaces listener and catalogue.
    void Initialize(IStoreListener& listener, const ConfigurationBuilder& builder);
    bool IsInitialized() const { return initialized_; }
    // The listener goes away: nothing more is delivered to it.
    void RemoveListener(IStoreListener& listener);

    // Delivers what became due; called once per frame. Most frames have nothing.
    void Update() {
        if (!queued_.empty()) DeliverDue();
    }

    // The open purchase dialog, if any; the player (or a test) answers it.
    const std::optional<Dialog>& OpenDialog() const { return dialog_; }
    void Confirm();
    void Cancel();

    // Test controls: the next initialisation fails with this reason; the next confirmed
    // purchase fails with this reason (PaymentDeclined, DuplicateTransaction, ...).
    void FailNextInitialization(InitializationFailureReason reason) { failInit_ = reason; }
    void FailNextPurchase(PurchaseFailureReason reason) { failPurchase_ = reason; }

    // Purchases completed but not yet acknowledged by the game.
    struct PendingPurchase {
        std::string productId;
        std::string transactionID;
    };
    const std::vector<PendingPurchase>& PendingPurchases() const { return pending_; }

    IStoreController& Controller() { return *this; }
    IExtensionProvider& Extensions() { return *this; }

private:
    void DeliverDue();
    // IStoreController
    const ProductCollection& Products() const override { return products_; }
    void InitiatePurchase(const Product& product) override {
        InitiatePurchase(product.definition.id);
    }
    void InitiatePurchase(const std::string& productId) override;
    void ConfirmPendingPurchase(const Product& product) override;
    std::string ToString() const override;
    // IExtensionProvider
    IAppleExtensions& GetAppleExtensions() override { return *this; }
    // IAppleExtensions
    void RestoreTransactions(std::function<void(bool)> callback) override;

    struct Event {
        enum class Kind { Initialized, InitializeFailed, Completed, Failed, Restored } kind;
        Product product{};
        InitializationFailureReason initReason = InitializationFailureReason::PurchasingUnavailable;
        PurchaseFailureReason purchaseReason = PurchaseFailureReason::Unknown;
        std::function<void(bool)> restored{};
    };

    Product Stub(const std::string& productId) const;
    void QueueCompleted(const PendingPurchase& purchase);
    void Acknowledge(const std::string& transactionID);
    void LoadPending();
    void ReadPending(const std::string& text);  // throws nlohmann::json::exception
    void SavePending();
    std::string PendingText() const;
    // False while the last write of the pending list is not on the disk yet.
    bool PendingWritten() const;

    Log* log_;
    std::vector<ListedProduct> listing_;
    std::string pendingFile_;
    std::unique_ptr<SaveMedium> pendingMedium_;
    std::uint64_t pendingWrite_ = 0;  // the pending list's last write to its medium
    std::string platformName_ = "Local";
    bool restoreSupported_ = false;

    IStoreListener* listener_ = nullptr;
    bool initialized_ = false;
    ProductCollection products_;
    std::optional<Dialog> dialog_;
    std::vector<Event> queued_;
    unsigned epoch_ = 0;  // counts initialisations; reports of an earlier one are dropped
    std::vector<PendingPurchase> pending_;
    unsigned long long nextTransaction_ = 1;

    std::optional<InitializationFailureReason> failInit_;
    std::optional<PurchaseFailureReason> failPurchase_;
};

/*
 * Simulates a shop inside the process. Requests never call the listener directly: they queue
 * events, and DeliverDue later hands these over in order, so the game hears nothing until it is
 * called. A purchase goes from InitiatePurchase to an open dialog, then through Confirm into
 * pending_, which is written out before its event is queued, and it leaves that list only when
 * acknowledged. Initialize must come first, and its Initialized event must be delivered before
 * purchases are accepted; it also offers again whatever is still pending.
 */
#include "platform/services/Store.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "platform/services/FileWrite.h"
#include "platform/services/Log.h"

// The switch has no default, so a compiler can warn when a new reason lacks a name; the last
// return serves only values outside the enumeration.
const char* ToString(InitializationFailureReason reason) {
    switch (reason) {
        case InitializationFailureReason::PurchasingUnavailable:
            return "PurchasingUnavailable";
        case InitializationFailureReason::NoProductsAvailable:
            return "NoProductsAvailable";
        case InitializationFailureReason::AppNotKnown:
            return "AppNotKnown";
    }
    return "PurchasingUnavailable";
}

const char* ToString(PurchaseFailureReason reason) {
    switch (reason) {
        case PurchaseFailureReason::PurchasingUnavailable:
            return "PurchasingUnavailable";
        case PurchaseFailureReason::ExistingPurchasePending:
            return "ExistingPurchasePending";
        case PurchaseFailureReason::ProductUnavailable:
            return "ProductUnavailable";
        case PurchaseFailureReason::SignatureInvalid:
            return "SignatureInvalid";
        case PurchaseFailureReason::UserCancelled:
            return "UserCancelled";
        case PurchaseFailureReason::PaymentDeclined:
            return "PaymentDeclined";
        case PurchaseFailureReason::DuplicateTransaction:
            return "DuplicateTransaction";
        case PurchaseFailureReason::Unknown:
            return "Unknown";
    }
    return "Unknown";
}

// A replaced entry keeps its place in the list, so the order of products follows the first time
// each id was added.
ConfigurationBuilder& ConfigurationBuilder::AddProduct(const std::string& id, ProductType type,
                                                       std::optional<ProductMetadata> metadata) {
    for (Entry& e : entries_)
        if (e.definition.id == id) {  // a repeated id replaces the earlier entry
            e = {{id, type}, std::move(metadata)};
            return *this;
        }
    entries_.push_back({{id, type}, std::move(metadata)});
    return *this;
}

// The pointer leads into products_, which Initialize clears and refills, so it must not be kept
// across that call. Null when the id is unknown.
const Product* ProductCollection::WithID(const std::string& id) const {
    for (const Product& p : products_)
        if (p.definition.id == id) return &p;
    return nullptr;
}

void Store::SetPlatform(std::string name, bool restoreSupported) {
    platformName_ = std::move(name);
    restoreSupported_ = restoreSupported;
}

// Starts over with a new listener and product list. The result is only queued, so initialized_
// stays false until DeliverDue hands over the Initialized event, and a purchase started before
// then fails with PurchasingUnavailable.
void Store::Initialize(IStoreListener& listener, const ConfigurationBuilder& builder) {
    listener_ = &listener;
    initialized_ = false;
    dialog_.reset();
    queued_.clear();  // reports meant for the previous initialisation
    // Tells a DeliverDue that is running right now, when a listener calls back into here, that the
    // events it still holds are out of date; clearing queued_ cannot reach those, as they were
    // swapped out.
    ++epoch_;

    products_.products_.clear();
    bool anyAvailable = false;
    for (const ConfigurationBuilder::Entry& e : builder.Entries()) {
        Product p;
        p.definition = e.definition;
        // Metadata given by the builder wins over the listing. A product found in neither stays in
        // the collection but cannot be bought.
        if (e.metadata) {
            p.metadata = *e.metadata;
            p.availableToPurchase = true;
        } else {
            auto listed =
                std::find_if(listing_.begin(), listing_.end(),
                             [&](const ListedProduct& l) { return l.id == e.definition.id; });
            if (listed != listing_.end()) {
                p.metadata = listed->metadata;
                p.availableToPurchase = true;
            }
        }
        anyAvailable = anyAvailable || p.availableToPurchase;
        products_.products_.push_back(std::move(p));
    }
    // pending_ is not cleared first: ReadPending skips transactions already in memory, so
    // initialising twice does not double a purchase.
    LoadPending();

    // A forced failure works once and its reason wins; otherwise the cause is that no product can
    // be bought. Pending purchases are not offered on this path but stay in pending_ for a later
    // Initialize.
    if (failInit_ || !anyAvailable) {
        Event ev{Event::Kind::InitializeFailed, {}};
        ev.initReason = failInit_.value_or(InitializationFailureReason::NoProductsAvailable);
        failInit_.reset();
        queued_.push_back(std::move(ev));
        return;
    }
    queued_.push_back({Event::Kind::Initialized, {}});
    // Purchases the game never acknowledged are offered again, after OnInitialized.
    for (const PendingPurchase& p : pending_) QueueCompleted(p);
}

// Another listener than the current one changes nothing. Events delivered with no listener are
// dropped, but a completed purchase stays in pending_ and is offered again by the next Initialize.
void Store::RemoveListener(IStoreListener& listener) {
    if (listener_ == &listener) listener_ = nullptr;
}

// Returns a copy, so a queued event does not depend on products_. An unknown id gives a product
// with just the id filled in, which lets a failure still name what was asked for.
Product Store::Stub(const std::string& productId) const {
    if (const Product* p = products_.WithID(productId)) return *p;
    Product stub;
    stub.definition.id = productId;
    return stub;
}

void Store::QueueCompleted(const PendingPurchase& purchase) {
    Event ev{Event::Kind::Completed, Stub(purchase.productId)};
    ev.product.transactionID = purchase.transactionID;
    queued_.push_back(std::move(ev));
}

// Success opens the dialog and queues nothing; the outcome comes from Confirm or Cancel. The
// checks run in a fixed order, so with a dialog open even an unknown id is reported as
// ExistingPurchasePending.
void Store::InitiatePurchase(const std::string& productId) {
    auto fail = [&](PurchaseFailureReason reason) {
        Event ev{Event::Kind::Failed, Stub(productId)};
        ev.purchaseReason = reason;
        queued_.push_back(std::move(ev));
    };
    if (!initialized_) return fail(PurchaseFailureReason::PurchasingUnavailable);
    if (dialog_) return fail(PurchaseFailureReason::ExistingPurchasePending);
    const Product* p = products_.WithID(productId);
    if (!p || !p->availableToPurchase) return fail(PurchaseFailureReason::ProductUnavailable);
    dialog_ = Dialog{*p};
}

void Store::Confirm() {
    if (!dialog_) return;
    Product product = dialog_->product;
    dialog_.reset();
    // A forced failure is used up by one purchase, and nothing enters pending_.
    if (failPurchase_) {
        Event ev{Event::Kind::Failed, product};
        ev.purchaseReason = *failPurchase_;
        failPurchase_.reset();
        queued_.push_back(std::move(ev));
        return;
    }
    // Kept (and written) before the game hears of it, so a crash in between loses nothing.
    PendingPurchase purchase{product.definition.id, "local-" + std::to_string(nextTransaction_++)};
    // With nextTransaction_ at 7 the purchase becomes "local-7", and the counter is already 8 when
    // SavePending writes it, so the id is not given out again after a restart.
    pending_.push_back(purchase);
    SavePending();
    QueueCompleted(purchase);
}

void Store::Cancel() {
    if (!dialog_) return;
    Event ev{Event::Kind::Failed, dialog_->product};
    ev.purchaseReason = PurchaseFailureReason::UserCancelled;
    dialog_.reset();
    queued_.push_back(std::move(ev));
}

void Store::ConfirmPendingPurchase(const Product& product) {
    Acknowledge(product.transactionID);
}

// An unknown or already acknowledged id does nothing and writes nothing, so acknowledging twice
// does no harm: a listener may call ConfirmPendingPurchase and then also return Complete.
void Store::Acknowledge(const std::string& transactionID) {
    auto found = std::find_if(pending_.begin(), pending_.end(), [&](const PendingPurchase& p) {
        return p.transactionID == transactionID;
    });
    if (found == pending_.end()) return;
    pending_.erase(found);
    SavePending();
}

std::string Store::ToString() const {
    return "LocalStore(" + platformName_ + ", " + std::to_string(products_.All().size()) +
           " products)";
}

void Store::RestoreTransactions(std::function<void(bool)> callback) {
    Event ev{Event::Kind::Restored, {}};
    ev.restored = std::move(callback);
    queued_.push_back(std::move(ev));
}

void Store::DeliverDue() {
    std::vector<Event> due;
    // Swapped out first because listeners may queue more while they are called; those events wait
    // for the next DeliverDue.
    due.swap(queued_);
    const unsigned epoch = epoch_;
    for (size_t i = 0; i < due.size(); ++i) {
        if (epoch != epoch_) break;  // a listener initialised again: the rest is stale
        Event& ev = due[i];
        // With Initialized, Completed and Failed due and the write still under way, Initialized is
        // delivered now; the other two go back in front of anything queued meanwhile, and the next
        // call tries again.
        if (ev.kind == Event::Kind::Completed && !PendingWritten()) {
            // Told only once the purchase is kept; this and what followed wait, in order.
            queued_.insert(queued_.begin(), std::make_move_iterator(due.begin() + i),
                           std::make_move_iterator(due.end()));
            return;
        }
        switch (ev.kind) {
            case Event::Kind::Initialized:
                // Set before the listener is called, so the game can start a purchase from within
                // OnInitialized.
                initialized_ = true;
                if (listener_) listener_->OnInitialized(*this, *this);
                break;
            case Event::Kind::InitializeFailed:
                if (listener_) listener_->OnInitializeFailed(ev.initReason);
                break;
            case Event::Kind::Completed: {
                // Acknowledged already (ConfirmPendingPurchase before delivery): nothing left.
                bool stillPending =
                    std::any_of(pending_.begin(), pending_.end(), [&](const PendingPurchase& p) {
                        return p.transactionID == ev.product.transactionID;
                    });
                if (!stillPending || !listener_) break;
                if (listener_->ProcessPurchase(ev.product) == PurchaseProcessingResult::Complete)
                    Acknowledge(ev.product.transactionID);
                break;
            }
            case Event::Kind::Failed:
                if (listener_) listener_->OnPurchaseFailed(ev.product, ev.purchaseReason);
                break;
            case Event::Kind::Restored:
                // Consumables are never restored: success, nothing further to report.
                if (ev.restored) ev.restored(true);
                break;
        }
    }
}

// Whether completed purchases may be announced. Without a medium the answer is yes at once, since
// SavePending has finished with the plain file by the time it returns.
bool Store::PendingWritten() const {
    if (!pendingMedium_) return true;
    switch (pendingMedium_->StateOf(pendingWrite_)) {
        case SaveMedium::WriteState::Durable:
            return true;
        case SaveMedium::WriteState::Failed:
            // Nothing better will come: the game hears of it, and credits and saves it.
            return true;
        case SaveMedium::WriteState::Pending:
            return false;
    }
    return true;
}

// Merges the stored purchases into pending_ by transaction id. A missing field or a wrong type
// throws a json exception, as does text that is not JSON; LoadPending catches it.
void Store::ReadPending(const std::string& text) {
    nlohmann::json doc = nlohmann::json::parse(text);
    for (const auto& p : doc.at("pending")) {
        PendingPurchase purchase{p.at("productId").get<std::string>(),
                                 p.at("transactionID").get<std::string>()};
        bool known = std::any_of(pending_.begin(), pending_.end(), [&](const PendingPurchase& q) {
            return q.transactionID == purchase.transactionID;
        });
        if (!known) pending_.push_back(std::move(purchase));
    }
    // The counter only moves forward: 3 in memory and 7 in the file give 7, and a file without the
    // field leaves 3.
    nextTransaction_ = std::max(nextTransaction_, doc.value("nextTransaction", 1ULL));
}

// A medium, when set, is used instead of the plain file; with neither, pending purchases live in
// memory only.
void Store::LoadPending() {
    if (pendingMedium_) {
        std::string text, error;
        if (pendingMedium_->Read(text, error) != SaveMedium::ReadResult::Read) return;
        try {
            ReadPending(text);
        } catch (const nlohmann::json::exception&) {
            std::string aside = pendingMedium_->KeepAside(".unreadable", error);
            log_->Warning(
                "Store: pending purchases in " + pendingMedium_->Describe() + " cannot be read; " +
                (aside.empty() ? "they could not be kept aside: " + error : "kept as " + aside));
        }
        return;
    }
    if (pendingFile_.empty()) return;
    std::ifstream in(pendingFile_);
    if (!in) return;  // none written yet
    try {
        ReadPending(std::string(std::istreambuf_iterator<char>(in), {}));
    } catch (const nlohmann::json::exception&) {
        // Never overwrite what cannot be read: keep it aside for a look, and go on.
        in.close();
        std::error_code ec;
        std::filesystem::rename(pendingFile_, pendingFile_ + ".unreadable", ec);
        log_->Warning("Store: pending purchases in '" + pendingFile_ +
                      "' cannot be read; kept as .unreadable");
    }
}

// The counter is stored beside the list because the list alone cannot tell which ids were used:
// once every purchase is acknowledged it is empty.
std::string Store::PendingText() const {
    nlohmann::json doc;
    doc["pending"] = nlohmann::json::array();
    for (const PendingPurchase& p : pending_)
        doc["pending"].push_back({{"productId", p.productId}, {"transactionID", p.transactionID}});
    doc["nextTransaction"] = nextTransaction_;
    return doc.dump(2);
}

void Store::SavePending() {
    if (pendingMedium_) {
        std::string error;
        // The number is taken right after the write is accepted, so PendingWritten asks about this
        // write. A refused write leaves the earlier number in place.
        if (pendingMedium_->WriteAtomically(PendingText(), error))
            pendingWrite_ = pendingMedium_->LastWrite();
        else
            log_->Warning("Store: pending purchases cannot be written: " + error);
        return;
    }
    if (pendingFile_.empty()) return;
    // Replaced atomically through a new temporary file made exclusively, so a crash leaves the
    // old file or the new one, and a link planted under a temporary name is never written
    // through.
    std::string error;
    if (!FileWrite::ReplaceFile(pendingFile_, pendingFile_ + ".tmp-", PendingText(), error))
        log_->Warning("Store: pending purchases cannot be written to '" + pendingFile_ +
                      "': " + error);
}

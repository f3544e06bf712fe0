/*
 * Drives a purchase store from the game's side: a listener is initialised, purchases are started,
 * the dialog is confirmed or cancelled, and the outcome is read from the listener's journal.
 * Outcomes are not delivered inside the call that causes them, so the tests follow one rhythm:
 * act, see that the journal has not moved, call Update, then compare the journal. A purchase
 * answered with Pending stays with the store until it is acknowledged; several tests carry such a
 * purchase into a second Initialize, a new Store on the same file, or a medium that writes late.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "LateSaveMedium.h"
#include "platform/services/Log.h"
#include "platform/services/Store.h"

namespace {

// A store listener as the game's wrapper is one: keeps controller and extensions, and
// answers completed purchases with what the test chooses.
class Shopper : public IStoreListener {
public:
    // One entry per callback, in order of arrival. Tests compare the whole vector, so an extra,
    // missing or reordered callback fails them.
    std::vector<std::string> journal;
    // Null until OnInitialized has run, which takes an Initialize and then an Update; before that
    // a test has to go through Store::Controller().
    IStoreController* controller = nullptr;
    IExtensionProvider* extensions = nullptr;
    // Read at each delivery, so a test can change it between purchases. Complete acknowledges the
    // purchase at once; Pending leaves it with the store.
    PurchaseProcessingResult answer = PurchaseProcessingResult::Complete;
    Store* reenter = nullptr;  // when set, ProcessPurchase starts another purchase

    void OnInitialized(IStoreController& c, IExtensionProvider& e) override {
        // Addresses are kept, not copies, so both pointers are good only while the objects handed
        // over here live.
        controller = &c;
        extensions = &e;
        journal.push_back("initialized");
    }
    void OnInitializeFailed(InitializationFailureReason r) override {
        journal.push_back(std::string("initialize failed ") + ToString(r));
    }
    PurchaseProcessingResult ProcessPurchase(const Product& p) override {
        journal.push_back("purchase " + p.definition.id);
        lastTransaction = p.transactionID;
        // The pointer is cleared before the nested call, so only one delivery starts another
        // purchase. Left set, each delivered purchase would start the next without end.
        if (reenter) {
            Store* s = reenter;
            reenter = nullptr;
            s->Controller().InitiatePurchase(p);
        }
        return answer;
    }
    void OnPurchaseFailed(const Product& p, PurchaseFailureReason r) override {
        journal.push_back("failed " + p.definition.id + " " + ToString(r));
    }
    // Empty until a purchase is delivered, then overwritten by each delivery; failures leave it
    // alone. Tests compare it to tell a repeated delivery from a new purchase.
    std::string lastTransaction;
};

// Six ids, skulls_1 to skulls_6, without prices. The prices come from Listing(), which has to use
// the same ids for the two to meet.
ConfigurationBuilder SkullCatalogue() {
    ConfigurationBuilder b;
    for (int i = 1; i <= 6; ++i)
        b.AddProduct("skulls_" + std::to_string(i), ProductType::Consumable);
    return b;
}

// Gives the same six ids a price, a price text, a currency and a title. Ids count from 1 and the
// array from 0: i = 4 takes prices[3] and yields skulls_4 at 19.99 with the text "€19.99".
std::vector<Store::ListedProduct> Listing() {
    std::vector<Store::ListedProduct> l;
    const double prices[] = {0.99, 3.99, 9.99, 19.99, 49.99, 99.99};
    for (int i = 1; i <= 6; ++i) {
        // In UTF-8 the euro sign takes three bytes, so the longest text, "€99.99", needs 3 + 5 + 1
        // = 9 bytes with its terminator. A longer price would be cut off by snprintf, not
        // overflow.
        char text[16];
        std::snprintf(text, sizeof text, "€%.2f", prices[i - 1]);
        l.push_back({"skulls_" + std::to_string(i),
                     {text, prices[i - 1], "EUR", "Skulls " + std::to_string(i)}});
    }
    return l;
}

class StoreTest : public ::testing::Test {
protected:
    // Declared before store, which is constructed from it: members are built in this order and
    // destroyed in reverse, so the log outlives the store.
    Log log;
    Store store{log};
    Shopper shopper;

    // Every fixture store starts with a listing, so a test that needs a store with nothing to sell
    // makes its own.
    StoreTest() { store.SetListing(Listing()); }
    // The single Update delivers the answer to Initialize, and after it any purchase still
    // pending. The journal therefore starts with "initialized", which tests either expect or
    // clear.
    void Initialize(Store& s, Shopper& l) {
        s.Initialize(l, SkullCatalogue());
        s.Update();
    }
    void Initialize() { Initialize(store, shopper); }

    // A folder of this test's own, made on first use and removed with the test.
    const std::string& Folder() {
        if (folder_.empty()) {
            // mkdtemp replaces the X's in place, so this must be a writable array and not a
            // pointer to a literal. folder_ is set only on success, so the destructor never
            // removes a folder that was not made here.
            char templ[] = "/tmp/foundry-store-XXXXXX";
            if (mkdtemp(templ)) folder_ = templ;
        }
        return folder_;
    }
    std::vector<std::string> Names() {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(Folder()))
            names.push_back(e.path().filename().string());
        // directory_iterator promises no order, so the names are sorted to make them comparable
        // with a fixed list.
        std::sort(names.begin(), names.end());
        return names;
    }
    ~StoreTest() override {
        // An empty name means the test never asked for a folder. remove_all deletes symbolic links
        // themselves and does not follow them.
        if (!folder_.empty()) std::filesystem::remove_all(folder_);
    }

private:
    std::string folder_;
};

TEST_F(StoreTest, InitialisationIsReportedOnTheNextUpdate) {
    store.Initialize(shopper, SkullCatalogue());
    // Checked before Update to show that Initialize only takes the request: neither the callback
    // nor the state has changed yet.
    EXPECT_TRUE(shopper.journal.empty());
    EXPECT_FALSE(store.IsInitialized());
    store.Update();
    EXPECT_EQ(shopper.journal, (std::vector<std::string>{"initialized"}));
    EXPECT_TRUE(store.IsInitialized());
    ASSERT_NE(shopper.controller, nullptr);
    ASSERT_NE(shopper.extensions, nullptr);
}

// A product joins two sources: id and type from the catalogue, price data from the listing entry
// with the same id.
TEST_F(StoreTest, ProductsAreLookedUpWithTheirLocalizedPrice) {
    Initialize();
    const Product* p = shopper.controller->Products().WithID("skulls_4");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->definition.id, "skulls_4");
    EXPECT_EQ(p->definition.type, ProductType::Consumable);
    EXPECT_TRUE(p->availableToPurchase);
    EXPECT_DOUBLE_EQ(p->metadata.localizedPrice, 19.99);
    EXPECT_EQ(p->metadata.localizedPriceString, "€19.99");
    EXPECT_EQ(p->metadata.isoCurrencyCode, "EUR");
    EXPECT_EQ(shopper.controller->Products().WithID("Skulls_4"), nullptr) << "ids compare exactly";
    EXPECT_EQ(shopper.controller->Products().All().size(), 6u);
}

TEST_F(StoreTest, TheGameMaySupplyPricesInItsCatalogue) {
    ConfigurationBuilder b;
    // Neither id here is in Listing(). The first brings its own metadata; the second has none, so
    // it can still be found by id but is not available to purchase.
    b.AddProduct("extra", ProductType::Consumable, ProductMetadata{"$2.50", 2.5, "USD", "Extra"});
    b.AddProduct("unlisted", ProductType::Consumable);
    store.Initialize(shopper, b);
    store.Update();
    EXPECT_DOUBLE_EQ(shopper.controller->Products().WithID("extra")->metadata.localizedPrice, 2.5);
    EXPECT_FALSE(shopper.controller->Products().WithID("unlisted")->availableToPurchase);
}

TEST_F(StoreTest, ACatalogueWithNothingToSellFailsToInitialise) {
    // A separate store without SetListing. No product has a price from the listing or from the
    // catalogue, so there is nothing to sell.
    Store empty{log};
    empty.Initialize(shopper, SkullCatalogue());
    empty.Update();
    EXPECT_EQ(shopper.journal, (std::vector<std::string>{"initialize failed NoProductsAvailable"}));
    EXPECT_FALSE(empty.IsInitialized());
}

TEST_F(StoreTest, ATestCanMakeInitialisationFail) {
    // Set before Initialize, and on a store whose listing is good, so the reason in the journal
    // can come only from this call.
    store.FailNextInitialization(InitializationFailureReason::AppNotKnown);
    Initialize();
    EXPECT_EQ(shopper.journal, (std::vector<std::string>{"initialize failed AppNotKnown"}));
}

TEST_F(StoreTest, ConfirmCompletesOnTheNextUpdateNotFromInsideTheCall) {
    Initialize();
    shopper.journal.clear();
    shopper.controller->InitiatePurchase("skulls_2");
    // The dialog opens within InitiatePurchase itself, with no Update in between; only reports to
    // the listener wait.
    ASSERT_TRUE(store.OpenDialog().has_value());
    EXPECT_EQ(store.OpenDialog()->product.metadata.localizedPriceString, "€3.99");
    EXPECT_TRUE(shopper.journal.empty());
    store.Confirm();
    // Confirm closes the dialog at once, although the purchase has not yet been reported.
    EXPECT_FALSE(store.OpenDialog().has_value());
    EXPECT_TRUE(shopper.journal.empty()) << "not delivered re-entrantly";
    store.Update();
    EXPECT_EQ(shopper.journal, (std::vector<std::string>{"purchase skulls_2"}));
    EXPECT_FALSE(shopper.lastTransaction.empty());
    EXPECT_TRUE(store.PendingPurchases().empty()) << "answered Complete";
    // A further Update shows that the delivered report has left the queue.
    store.Update();
    EXPECT_EQ(shopper.journal.size(), 1u) << "delivered once";
}

TEST_F(StoreTest, CancelFailsWithUserCancelled) {
    Initialize();
    shopper.journal.clear();
    shopper.controller->InitiatePurchase("skulls_1");
    store.Cancel();
    EXPECT_TRUE(shopper.journal.empty());
    store.Update();
    EXPECT_EQ(shopper.journal, (std::vector<std::string>{"failed skulls_1 UserCancelled"}));
}

struct FailureCase {
    // Becomes the suffix of the test's name, so it must be unique among the rows and hold only
    // letters, digits and underscores.
    const char* name;
    std::string product;
    bool initialise;  // false: asked to initialise, the answer not yet delivered
    // Opens a dialog for skulls_1 first, so that the purchase under test meets one already open.
    bool secondWhileOpen;
    // When set, the purchase opens its dialog normally and fails after Confirm. When empty,
    // InitiatePurchase itself is refused and no Confirm is needed.
    std::optional<PurchaseFailureReason> declineWith;
    std::string expected;
};

class StoreFailureTest : public StoreTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(StoreFailureTest, FailsOnTheNextUpdateWithItsReason) {
    const FailureCase& c = GetParam();
    std::vector<std::string> expected{c.expected};
    if (c.initialise) {
        Initialize();
    } else {
        store.Initialize(shopper, SkullCatalogue());
        // The answer to Initialize is still queued when the purchase is refused, so one Update
        // delivers both, in order: "initialized", then "failed skulls_1 PurchasingUnavailable".
        expected.insert(expected.begin(), "initialized");
    }
    shopper.journal.clear();
    if (c.declineWith) store.FailNextPurchase(*c.declineWith);
    // Taken from the store, because shopper.controller is still null in the row that has not
    // finished initialising.
    IStoreController& controller = store.Controller();
    // This dialog is left open and unanswered, so it adds nothing to the journal; the only report
    // is for c.product.
    if (c.secondWhileOpen) controller.InitiatePurchase("skulls_1");
    controller.InitiatePurchase(c.product);
    if (c.declineWith) store.Confirm();
    EXPECT_TRUE(shopper.journal.empty());
    store.Update();
    EXPECT_EQ(shopper.journal, expected);
    EXPECT_TRUE(store.PendingPurchases().empty());
}

INSTANTIATE_TEST_SUITE_P(Reasons, StoreFailureTest,
                         ::testing::Values(FailureCase{"UnknownProduct",
                                                       "subscription",
                                                       true,
                                                       false,
                                                       {},
                                                       "failed subscription ProductUnavailable"},
                                           FailureCase{"NotInitialised",
                                                       "skulls_1",
                                                       false,
                                                       false,
                                                       {},
                                                       "failed skulls_1 PurchasingUnavailable"},
                                           FailureCase{"DialogAlreadyOpen",
                                                       "skulls_3",
                                                       true,
                                                       true,
                                                       {},
                                                       "failed skulls_3 ExistingPurchasePending"},
                                           FailureCase{"PaymentDeclined", "skulls_5", true, false,
                                                       PurchaseFailureReason::PaymentDeclined,
                                                       "failed skulls_5 PaymentDeclined"},
                                           FailureCase{"DuplicateTransaction", "skulls_6", true,
                                                       false,
                                                       PurchaseFailureReason::DuplicateTransaction,
                                                       "failed skulls_6 DuplicateTransaction"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StoreTest, APendingPurchaseIsConfirmedLaterByTheGame) {
    Initialize();
    shopper.answer = PurchaseProcessingResult::Pending;
    shopper.controller->InitiatePurchase("skulls_3");
    store.Confirm();
    store.Update();
    ASSERT_EQ(store.PendingPurchases().size(), 1u);
    // The controller's product is copied so that the transaction id of the delivery can be put on
    // it. The acknowledgement then takes effect at once, without an Update.
    Product bought = *shopper.controller->Products().WithID("skulls_3");
    bought.transactionID = shopper.lastTransaction;
    shopper.controller->ConfirmPendingPurchase(bought);
    EXPECT_TRUE(store.PendingPurchases().empty());
}

TEST_F(StoreTest, AnUnacknowledgedPurchaseIsDeliveredAgainAtTheNextInitialisation) {
    Initialize();
    shopper.answer = PurchaseProcessingResult::Pending;
    shopper.controller->InitiatePurchase("skulls_4");
    store.Confirm();
    store.Update();
    std::string transaction = shopper.lastTransaction;

    // Answers Complete by default, so the repeated delivery also acknowledges the purchase and
    // empties the pending list.
    Shopper next;
    store.Initialize(next, SkullCatalogue());
    store.Update();
    EXPECT_EQ(next.journal, (std::vector<std::string>{"initialized", "purchase skulls_4"}));
    // The id stays the same across deliveries, so a game can recognise a purchase it has already
    // seen.
    EXPECT_EQ(next.lastTransaction, transaction);
    EXPECT_TRUE(store.PendingPurchases().empty());
    // The two entries are its own "initialized" and "purchase skulls_4", both from before the
    // second Initialize.
    EXPECT_EQ(shopper.journal.size(), 2u) << "the old listener hears nothing more";
}

TEST_F(StoreTest, AnUnacknowledgedPurchaseSurvivesARestartThroughItsFile) {
    const std::string file = Folder() + "/purchases.json";
    {
        // The inner scope destroys this store before the next one opens the file, so only what is
        // on disk can carry the purchase over.
        Store first{log};
        first.SetListing(Listing());
        first.SetPendingFile(file);
        Initialize(first, shopper);
        shopper.answer = PurchaseProcessingResult::Pending;
        first.Controller().InitiatePurchase("skulls_6");
        first.Confirm();
        first.Update();
    }
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(Names(), std::vector<std::string>{"purchases.json"}) << "no temporary file left";

    Store second{log};
    second.SetListing(Listing());
    second.SetPendingFile(file);
    Shopper next;
    Initialize(second, next);
    EXPECT_EQ(next.journal, (std::vector<std::string>{"initialized", "purchase skulls_6"}));
    EXPECT_EQ(next.lastTransaction, shopper.lastTransaction);

    // Acknowledged now: a third start has nothing to deliver, and numbers do not repeat.
    Store third{log};
    third.SetListing(Listing());
    third.SetPendingFile(file);
    Shopper last;
    Initialize(third, last);
    EXPECT_EQ(last.journal, (std::vector<std::string>{"initialized"}));
    last.answer = PurchaseProcessingResult::Complete;
    third.Controller().InitiatePurchase("skulls_1");
    third.Confirm();
    third.Update();
    // The id must differ from the first store's even though this store started with no pending
    // purchase to compare it with.
    EXPECT_NE(last.lastTransaction, shopper.lastTransaction);
}

// Another user's link under the old fixed temporary name (or any name beside the file) is never
// written through: the pending purchases go to a temporary file of their own.
TEST_F(StoreTest, APlantedLinkBesideThePendingFileIsNeverWrittenThrough) {
    const std::string file = Folder() + "/purchases.json";
    const std::string victim = Folder() + "/victim";
    { std::ofstream(victim) << "keep me"; }
    // Opening this name for writing would follow the link and overwrite the victim file, which the
    // checks below would show.
    std::filesystem::create_symlink(victim, file + ".tmp");
    store.SetPendingFile(file);
    Initialize();
    shopper.answer = PurchaseProcessingResult::Pending;
    store.Controller().InitiatePurchase("skulls_1");
    store.Confirm();
    store.Update();
    std::ifstream in(victim);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "keep me");
    EXPECT_TRUE(std::filesystem::is_symlink(file + ".tmp"));
    // symlink_status looks at the entry itself; plain status would follow a link and report a
    // regular file even if purchases.json were one.
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(file)));
    // Exactly three names: the link is still there and the store's own temporary file is gone.
    EXPECT_EQ(Names(),
              (std::vector<std::string>{"purchases.json", "purchases.json.tmp", "victim"}));
}

TEST_F(StoreTest, APurchaseInAMediumThatWritesLaterReachesTheGameOnlyOnceItIsKept) {
    auto medium = std::make_unique<LateSaveMedium>();
    // The reference is taken before the medium moves into the store, and stays good because the
    // fixture's store keeps the medium to the end of the test.
    LateSaveMedium& late = *medium;
    store.SetPendingMedium(std::move(medium));
    Initialize();
    store.Controller().InitiatePurchase("skulls_2");
    store.Confirm();
    store.Update();
    // A second Update shows that delivery waits for the write, not for a number of updates.
    store.Update();
    EXPECT_EQ(shopper.journal, (std::vector<std::string>{"initialized"})) << "not kept yet";
    late.Flush();
    store.Update();
    EXPECT_EQ(shopper.journal, (std::vector<std::string>{"initialized", "purchase skulls_2"}));
    ASSERT_TRUE(late.disk.has_value());

    // Started on what a crash leaves: before the acknowledgement is on the disk the purchase
    // comes again; after it, not.
    auto startOn = [&](const std::optional<std::string>& disk) {
        // Builds a fresh store whose medium already holds the given text and returns what its
        // listener heard in the first Update.
        Store again{log};
        again.SetListing(Listing());
        auto medium = std::make_unique<MemorySaveMedium>();
        medium->text = disk;
        again.SetPendingMedium(std::move(medium));
        Shopper next;
        Initialize(again, next);
        return next.journal;
    };
    // The listener has answered Complete, but that newer record is not flushed yet, so the disk
    // still lists the purchase. The Flush below writes the acknowledgement.
    EXPECT_EQ(startOn(late.disk), (std::vector<std::string>{"initialized", "purchase skulls_2"}));
    late.Flush();
    EXPECT_EQ(startOn(late.disk), (std::vector<std::string>{"initialized"}));
}

TEST_F(StoreTest, AnUnreadablePendingRecordIsKeptAsideWithAWarning) {
    auto medium = std::make_unique<MemorySaveMedium>();
    // Kept so that the test can look inside the medium after the store has taken it over.
    MemorySaveMedium& records = *medium;
    records.text = "{ not json";
    store.SetPendingMedium(std::move(medium));
    Initialize();
    EXPECT_EQ(shopper.journal, (std::vector<std::string>{"initialized"}));
    // The original text is set aside unchanged, and initialisation goes on as if nothing were
    // pending.
    EXPECT_EQ(records.keptAside, (std::vector<std::string>{"{ not json"}));
    EXPECT_TRUE(log.Contains(
        "Store: pending purchases in memory cannot be read; kept as memory.unreadable"));
}

TEST_F(StoreTest, AnUnreadablePendingFileIsKeptAsideWithAWarning) {
    const std::string file = Folder() + "/purchases.json";
    { std::ofstream(file) << "{ not json"; }
    store.SetPendingFile(file);
    Initialize();
    EXPECT_EQ(shopper.journal, (std::vector<std::string>{"initialized"}));
    EXPECT_TRUE(std::filesystem::exists(file + ".unreadable"));
    // Guards the back() below, which must not be called on an empty list.
    ASSERT_FALSE(log.Lines().empty());
    EXPECT_EQ(log.Lines().back().level, Log::Level::Warning);
}

TEST_F(StoreTest, RestoreSucceedsWithNothingToRestoreOnTheLocalStore) {
    Initialize();
    EXPECT_FALSE(store.RestoreSupported());
    EXPECT_EQ(store.PlatformName(), "Local");
    // A vector rather than a flag, so that a second answer would fail the test too.
    std::vector<bool> answers;
    shopper.extensions->GetAppleExtensions().RestoreTransactions(
        [&](bool ok) { answers.push_back(ok); });
    EXPECT_TRUE(answers.empty()) << "answered on the next update";
    store.Update();
    EXPECT_EQ(answers, (std::vector<bool>{true}));
    EXPECT_EQ(shopper.journal, (std::vector<std::string>{"initialized"})) << "nothing restored";
}

TEST_F(StoreTest, APlatformThatRestoresSaysSo) {
    store.SetPlatform("IPhonePlayer", true);
    EXPECT_TRUE(store.RestoreSupported());
    EXPECT_EQ(store.PlatformName(), "IPhonePlayer");
}

TEST_F(StoreTest, APurchaseStartedFromACallbackIsAnsweredOnALaterUpdate) {
    Initialize();
    shopper.journal.clear();
    // The confirmed dialog is already closed when Update delivers the purchase, so the nested
    // InitiatePurchase can open a new one. Its outcome cannot come until that dialog is answered.
    shopper.reenter = &store;
    shopper.controller->InitiatePurchase("skulls_1");
    store.Confirm();
    store.Update();
    EXPECT_EQ(shopper.journal, (std::vector<std::string>{"purchase skulls_1"}));
    EXPECT_TRUE(store.OpenDialog().has_value()) << "the callback's purchase waits in its dialog";
    store.Cancel();
    store.Update();
    EXPECT_EQ(shopper.journal,
              (std::vector<std::string>{"purchase skulls_1", "failed skulls_1 UserCancelled"}));
}

TEST_F(StoreTest, ReportsArriveInTheOrderTheyHappened) {
    Initialize();
    shopper.journal.clear();
    // Two confirmed purchases and one refused on the spot are all waiting before the single
    // Update, so successes and failures must share one order. Each Confirm comes before the next
    // purchase, which would otherwise meet an open dialog.
    shopper.controller->InitiatePurchase("skulls_1");
    store.Confirm();
    shopper.controller->InitiatePurchase("skulls_2");
    store.Confirm();
    shopper.controller->InitiatePurchase("nope");
    store.Update();
    EXPECT_EQ(shopper.journal, (std::vector<std::string>{"purchase skulls_1", "purchase skulls_2",
                                                         "failed nope ProductUnavailable"}));
}

TEST_F(StoreTest, ARemovedListenerHearsNothingAndThePurchaseStaysPending) {
    Initialize();
    shopper.controller->InitiatePurchase("skulls_1");
    store.Confirm();
    // Removed after Confirm but before Update, while the outcome is still waiting. The purchase
    // must then be kept, since nobody has acknowledged it.
    store.RemoveListener(shopper);
    store.Update();
    EXPECT_EQ(shopper.journal, (std::vector<std::string>{"initialized"}));
    EXPECT_EQ(store.PendingPurchases().size(), 1u);
}

}  // namespace

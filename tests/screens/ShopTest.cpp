/*
 * Follows the shop from the store's connection to the credited goods in a loaded main scene. The
 * fixture's start clears the tutorial and rating prompt and runs the frames in which the store
 * connects; tests then open the shop, click rows by index and read balances, labels and log lines.
 * A skull pack goes through the store: the click opens a dialog, Confirm or Cancel answers it, and
 * a frame later the result is checked. An income pack is paid from the skull balance at once.
 * Platform and failure settings must be made before the start, because the store initialises
 * there.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "MainSceneFixture.h"
#include "screens/GuiScreens.h"
#include "screens/HUD_UI.h"
#include "screens/MyStoreClass.h"
#include "screens/Shop_UI_Sc.h"
#include "screens/Tutorial_Sc.h"
#include "simulation/Fabricator_Sc.h"
#include "simulation/Undead_Creation_Sc.h"

namespace {

// Expected for both refusals in the catalogue test, which clears the log in between so the first
// line cannot satisfy the second check.
const char* const kNotFound =
    "BuyProductID: FAIL. Not purchasing product, either is not found or is not available for "
    "purchase";

class ShopTest : public MainSceneFixture {
protected:
    // A player past the tutorial who has rated: no prompt or tutorial step in the way.
    void Start() {
        // Both values are set before the first frame, so no tutorial step or prompt is up when the
        // shop button is tapped.
        Get<Tutorial_Sc>(GuiPath(GuiScreen::Tutorial)).phase = 29;
        game().rated = true;
        Frame();  // the store wrapper starts and asks the store to initialise
        Frame();  // the store reports
    }
    // Taps through the scene, unlike Click, which calls the button directly.
    void Open() {
        scene().Tap(At("GUI/HUD/Shop Button"));
        Frame();
    }
    void Click(const std::string& path) {
        Get<Button>(path).Click();
        Frame();
    }
    // Rows count from 0. The buy button is child 1 of a skull row but child 2 of an income row.
    static std::string SkullRow(int r) {
        return GuiPath(GuiScreen::ShopScreen) + "/#1/#1/#" + std::to_string(r);
    }
    static std::string IncomeRow(int r) {
        return GuiPath(GuiScreen::ShopScreen) + "/#2/#1/#" + std::to_string(r);
    }
    Undead_Creation_Sc& game() { return Get<Undead_Creation_Sc>("Main"); }
    Shop_UI_Sc& shop() { return Get<Shop_UI_Sc>(GuiPath(GuiScreen::ShopScreen)); }
    MyStoreClass& storeWrapper() { return Get<MyStoreClass>("GUI/Store"); }
    std::string Text(const std::string& path) { return Get<TextLabel>(path).text; }
    // The balance on the skull page; the income page has a label of its own, Skulls Text 2.
    std::string SkullsText() { return Text(GuiPath(GuiScreen::ShopScreen) + "/#1/#0/Skulls Text"); }
    bool Logged(const std::string& line) { return runtime().log.Contains(line); }
};

// No platform is set here, so the refusal names the default, Local. The connection itself still
// has to succeed.
TEST_F(ShopTest, AtSceneStartTheStoreConnectsAndRestoreIsRefusedOnThisPlatform) {
    Start();
    EXPECT_TRUE(Logged("initialiszise Store"));
    EXPECT_TRUE(Logged("OnInitialized: PASS"));
    EXPECT_TRUE(Logged("RestorePurchases FAIL. Not supported on this platform. Current = Local"));
    EXPECT_TRUE(storeWrapper().IsInitialized());
}

// A platform, whether its store can restore purchases, and the log line expected for it.
struct RestoreCase {
    const char* platform;
    bool supported;
    const char* line;
};

class ShopRestore : public ShopTest, public ::testing::WithParamInterface<RestoreCase> {};

TEST_P(ShopRestore, IsAskedForOnlyWhereTheStoreSupportsItAndSoIsItsButton) {
    // Must come before Start, since restoring is asked for as the store connects.
    runtime().store.SetPlatform(GetParam().platform, GetParam().supported);
    Start();
    Frame();  // the restore answer
    EXPECT_TRUE(Logged(GetParam().line));
    // The started line and the restore button below must both follow the supported flag, so the
    // player is not offered a button that would be refused.
    EXPECT_EQ(Logged("RestorePurchases started ..."), GetParam().supported);
    Open();
    EXPECT_EQ(At(GuiPath(GuiScreen::ShopScreen) + "/#1/#2").ActiveSelf(), GetParam().supported);
}

INSTANTIATE_TEST_SUITE_P(
    Platforms, ShopRestore,
    ::testing::Values(
        RestoreCase{"IPhonePlayer", true,
                    "RestorePurchases continuing: True. If no further messages, no "
                    "purchases available to restore."},
        RestoreCase{"Android", false,
                    "RestorePurchases FAIL. Not supported on this platform. Current = Android"}),
    [](const auto& info) { return std::string(info.param.platform); });

TEST_F(ShopTest, AFailedInitialisationIsLoggedAndEveryPurchaseAndRestoreIsRefused) {
    // Applies to the next initialisation, so it has to be set before Start triggers it.
    runtime().store.FailNextInitialization(InitializationFailureReason::AppNotKnown);
    Start();
    EXPECT_TRUE(Logged("OnInitializeFailed InitializationFailureReason:AppNotKnown"));
    // The balance does not depend on the store: the shop still opens and shows it after the
    // failure, while prices and purchases are not available.
    game().skulls = 42;
    Open();
    EXPECT_TRUE(At(GuiPath(GuiScreen::ShopScreen) + "/#1").ActiveSelf());
    EXPECT_EQ(SkullsText(), "42");
    EXPECT_EQ(Text(SkullRow(2) + "/#1/#0"), "-");  // the price label keeps its text
    Click(SkullRow(0) + "/#1");
    EXPECT_TRUE(Logged("BuyProductID FAIL. Not initialized."));
    EXPECT_FALSE(runtime().store.OpenDialog());
    storeWrapper().RestorePurchases();
    EXPECT_TRUE(Logged("RestorePurchases FAIL. Not initialized."));
}

TEST_F(ShopTest, OpensOnTheSkullPageWithTheBalanceAndTheStorePrices) {
    Start();
    // Set before opening, because the label is checked after the shop is shown with no other event
    // to refresh it.
    game().skulls = 123;
    Open();
    EXPECT_TRUE(At(GuiPath(GuiScreen::ShopScreen)).ActiveSelf());
    EXPECT_TRUE(At(GuiPath(GuiScreen::ShopScreen) + "/#1").ActiveSelf());
    EXPECT_FALSE(At(GuiPath(GuiScreen::ShopScreen) + "/#2").ActiveSelf());
    EXPECT_EQ(SkullsText(), "123");
    const char* prices[] = {"0.99", "3.99", "9.99", "19.99", "49.99", "99.99"};
    for (int r = 0; r < 6; ++r) EXPECT_EQ(Text(SkullRow(r) + "/#1/#0"), prices[r]) << r;
}

// A row on the skull page, the product id it must buy and the skulls that product credits.
struct SkullPack {
    int row;
    const char* id;
    int skulls;
};

class ShopSkullPack : public ShopTest, public ::testing::WithParamInterface<SkullPack> {};

TEST_P(ShopSkullPack, BoughtAndConfirmedCreditsItsSkullsAndIsAcknowledged) {
    Start();
    // Starting from 7 rather than 0 tells adding from overwriting: the first pack must give 67,
    // not 60.
    game().skulls = 7;
    Open();
    Click(SkullRow(GetParam().row) + "/#1");
    const std::string id = GetParam().id;
    EXPECT_TRUE(Logged("Purchasing product asychronously: '" + id + "'"));
    // Stops the test when no dialog is open, since the next line dereferences it.
    ASSERT_TRUE(runtime().store.OpenDialog());
    EXPECT_EQ(runtime().store.OpenDialog()->product.definition.id, id);
    EXPECT_EQ(game().skulls, 7);  // nothing until the store reports

    runtime().store.Confirm();
    Frame();
    EXPECT_TRUE(Logged("Purchase " + id));
    EXPECT_EQ(game().skulls, 7 + GetParam().skulls);
    EXPECT_EQ(SkullsText(), std::to_string(7 + GetParam().skulls));
    EXPECT_TRUE(runtime().store.PendingPurchases().empty());
}

// Ids count from 1 and rows from 0, so skulls_1 sits on row 0 and skulls_6 on row 5.
INSTANTIATE_TEST_SUITE_P(
    SixPacks, ShopSkullPack,
    ::testing::Values(SkullPack{0, "skulls_1", 60}, SkullPack{1, "skulls_2", 255},
                      SkullPack{2, "skulls_3", 800}, SkullPack{3, "skulls_4", 1700},
                      SkullPack{4, "skulls_5", 4600}, SkullPack{5, "skulls_6", 10000}),
    [](const auto& info) { return std::string(info.param.id); });

TEST_F(ShopTest, ACancelledPurchaseChangesNothingAndLogsNothing) {
    Start();
    game().skulls = 5;
    Open();
    Click(SkullRow(0) + "/#1");
    // Counted after the click, because asking for the purchase writes a log line of its own.
    const size_t lines = runtime().log.Lines().size();
    runtime().store.Cancel();
    Frame();
    EXPECT_EQ(game().skulls, 5);
    EXPECT_EQ(runtime().log.Lines().size(), lines);
    EXPECT_TRUE(runtime().store.PendingPurchases().empty());
}

// The store wrapper sits at GUI/Store, outside the shop screen, so closing the shop must not stop
// it from receiving the result. Row 3 is skulls_4, worth 1700.
TEST_F(ShopTest, APurchaseCompletedWhileTheShopIsClosedStillCreditsItsSkulls) {
    Start();
    Open();
    Click(SkullRow(3) + "/#1");
    Click(GuiPath(GuiScreen::ShopScreen) + "/#0/Close");
    runtime().store.Confirm();
    Frame();
    EXPECT_EQ(game().skulls, 1700);
}

// Each pack near the top of the balance: one that just fits reaches the top, one that does not
// stops there (a count past it would be stored negative and refused by the save reader).
TEST_F(ShopTest, EveryPackStopsAtTheTopOfTheSkullBalance) {
    constexpr int kTop = std::numeric_limits<int>::max();
    const int packs[] = {60, 255, 800, 1700, 4600, 10000};
    Start();
    Open();
    for (int row = 0; row < 6; ++row)
        for (int over : {0, 1}) {
            SCOPED_TRACE(std::to_string(row) + (over ? ", one over" : ", fits"));
            // For the 60 pack the balance starts at 2147483587 and lands exactly on 2147483647;
            // with over at 1 it starts one higher and the sum would pass the largest int. Setting
            // it anew each round keeps the packs independent.
            game().skulls = kTop - packs[row] + over;
            Click(SkullRow(row) + "/#1");
            runtime().store.Confirm();
            Frame();
            EXPECT_EQ(game().skulls, kTop);
            EXPECT_EQ(SkullsText(), std::to_string(kTop));
        }
}

TEST_F(ShopTest, ProductsOutsideTheCatalogueAreNotBoughtAndCreditNothing) {
    Start();
    MyStoreClass& wrapper = storeWrapper();
    wrapper.BuyProductID("skulls_7");
    EXPECT_TRUE(Logged(kNotFound));
    runtime().log.Clear();
    wrapper.BuySubscription();
    EXPECT_TRUE(Logged(kNotFound));
    EXPECT_FALSE(runtime().store.OpenDialog());

    // An id outside the six (compared exactly) is acknowledged and credits nothing.
    for (const char* id : {"skulls_9", "Skulls_1"}) {
        Product odd;
        odd.definition.id = id;
        // Handed straight to the wrapper, since the store would not sell such an id. Complete
        // tells the store the purchase is dealt with, so it is not left pending.
        EXPECT_EQ(wrapper.ProcessPurchase(odd), PurchaseProcessingResult::Complete) << id;
        EXPECT_TRUE(Logged(std::string("Purchase ") + id));
    }
    EXPECT_EQ(game().skulls, 0);
}

// Adds a working fabricator, because income packs are priced in skulls but pay a multiple of the
// current income rate.
class ShopIncome : public ShopTest {
protected:
    void StartWithIncome() {
        // Set before Start so the first frames already run with the level, and before the rate is
        // calculated from it.
        Get<Fabricator_Sc>("Fabricators/Fabricator 1").level = 12;
        Start();
        rate = game().CalculateOverallIncome();
        // A failed ASSERT leaves this helper but not the test that called it. With a rate of zero
        // the pay checks would pass without showing anything.
        ASSERT_GT(static_cast<double>(rate), 0);
    }
    AlphabeticNotation rate;
};

// The product number, its price in skulls and how many seconds of income it pays.
struct IncomePack {
    int product;
    int price;
    double seconds;
};

// Products 7 to 12 fill rows 0 to 5, hence the subtraction of 7 in the tests. The spans run from
// 900 seconds, a quarter of an hour, to 86400, a full day.
const IncomePack kIncomePacks[] = {{7, 200, 900},     {8, 375, 1800},    {9, 525, 3600},
                                   {10, 1400, 10800}, {11, 5000, 43200}, {12, 9250, 86400}};

TEST_F(ShopIncome, EachIncomePackCostsItsSkullsOnlyAboveTheExactBalanceAndPaysItsSeconds) {
    StartWithIncome();
    Open();
    Click(GuiPath(GuiScreen::ShopScreen) + "/#0/Brains Tab");
    for (const IncomePack& pack : kIncomePacks) {
        SCOPED_TRACE(pack.product);
        const int row = pack.product - 7;
        // Reset in each round so the pay of one pack does not add to the next.
        game().income = AlphabeticNotation(1000);
        game().skulls = pack.price;  // exactly the price: refused
        Click(IncomeRow(row) + "/#2");
        EXPECT_EQ(game().skulls, pack.price);
        EXPECT_DOUBLE_EQ(static_cast<double>(game().income), 1000);

        // One skull above the price is the least that buys: 201 skulls for the 200 pack leave 1.
        game().skulls = pack.price + 1;
        Click(IncomeRow(row) + "/#2");
        EXPECT_EQ(game().skulls, 1);
        EXPECT_EQ(Text(GuiPath(GuiScreen::ShopScreen) + "/#2/#0/Skulls Text 2"), "1");
        // The expected sum is built with the same number type as the game's, so both sides round
        // alike.
        EXPECT_DOUBLE_EQ(static_cast<double>(game().income),
                         static_cast<double>(AlphabeticNotation(1000) + rate * pack.seconds));
        EXPECT_EQ(scene().Find("Income Text")->Get<TextLabel>()->text, game().income.ToString());
    }
}

TEST_F(ShopIncome, TheBrainsPageShowsTheAmountsOfTheRateWhenItIsShown) {
    StartWithIncome();
    Open();
    Click(GuiPath(GuiScreen::ShopScreen) + "/#0/Brains Tab");
    EXPECT_TRUE(At(GuiPath(GuiScreen::ShopScreen) + "/#2").ActiveSelf());
    EXPECT_FALSE(At(GuiPath(GuiScreen::ShopScreen) + "/#1").ActiveSelf());
    for (const IncomePack& pack : kIncomePacks)
        EXPECT_EQ(Text(IncomeRow(pack.product - 7) + "/#2/#0"), (rate * pack.seconds).ToString());
    // GetIncome takes a row from 0 to 5; the indices just outside on either side must give zero
    // instead of reading past the packs.
    EXPECT_TRUE(shop().GetIncome(6).isZero());
    EXPECT_TRUE(shop().GetIncome(-1).isZero());
}

// With no rate the pack pays nothing, yet the price still goes: 300 less 200 leaves 100.
TEST_F(ShopTest, WithoutIncomeAnIncomePackStillCostsItsSkulls) {
    Start();
    Open();
    game().skulls = 300;
    shop().BuyProduct(7);
    EXPECT_EQ(game().skulls, 100);
    EXPECT_TRUE(game().income.isZero());
}

// Closing the shop is silent, unlike leaving the settings screen, but it must release the same
// click lock or the HUD button could not open the shop again below.
TEST_F(ShopTest, ExitHidesTheShopAndFreesTheClickLockWithoutAClick) {
    Start();
    Open();
    AudioSource& click = Get<AudioSource>("Click Sound");
    const int plays = click.plays;
    Click(GuiPath(GuiScreen::ShopScreen) + "/#0/Close");
    EXPECT_FALSE(At(GuiPath(GuiScreen::ShopScreen)).ActiveSelf());
    EXPECT_FALSE(Get<HUD_UI>("GUI").disableUIClick);
    EXPECT_EQ(click.plays, plays);
    Open();  // and it opens again on the skull page
    EXPECT_TRUE(At(GuiPath(GuiScreen::ShopScreen) + "/#1").ActiveSelf());
}

TEST_F(ShopTest, DiagnosticsModeAppendsProgressToTheDebugText) {
    MyStoreClass& wrapper = storeWrapper();
    // The flags and the label must be in place before Start, because the first messages are
    // written while the store initialises.
    wrapper.debug = true;
    shop().debug = true;
    SceneObject& debugText = scene().CreateObject("Debug Text", &At("GUI"));
    TextLabel& label = debugText.Add<TextLabel>();
    Start();
    Open();
    const std::string blanks(8, ' ');
    const std::string expected = "Initializeing" + blanks + "Initializeing 2" + blanks +
                                 "Initialized" + blanks +
                                 "store ready LocalStore(Local, 6 products)" + blanks +
                                 "Load price skulls_1 = 0.99" + blanks;
    // Compares the beginning alone, as further text may follow the first price.
    EXPECT_EQ(label.text.substr(0, expected.size()), expected);
}

}  // namespace

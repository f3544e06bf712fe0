/*
 * Checks the overlays drawn over the game for a rewarded video and a purchase question. State
 * flows from Runtime through Overlays::Append into a DrawList, where the tests look for texts,
 * sprites and rects. A tap goes the other way: HitTest finds an action, Overlays::Perform applies
 * it to the runtime, and the next Update both reports the outcome to the listeners and redraws the
 * list.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/engine/DrawList.h"
#include "platform/engine/Runtime.h"
#include "platform/ui/Overlays.h"

namespace {

// Keeps only the latest purchase outcome. Initialisation is ignored, so heard is still empty when
// a test body starts.
class Buyer : public IStoreListener {
public:
    std::string heard;
    void OnInitialized(IStoreController&, IExtensionProvider&) override {}
    void OnInitializeFailed(InitializationFailureReason) override {}
    PurchaseProcessingResult ProcessPurchase(const Product& p) override {
        heard = "bought " + p.definition.id;
        return PurchaseProcessingResult::Complete;
    }
    void OnPurchaseFailed(const Product& p, PurchaseFailureReason r) override {
        heard = "failed " + p.definition.id + " " + ToString(r);
    }
};

class Watcher : public IRewardedVideoListener {
public:
    // The placement and the result in one string, as in "rewardedVideo Skipped".
    std::string heard;
    void Finished(const std::string& placement, ShowResult r) override {
        heard = placement + " " + ToString(r);
    }
};

class OverlaysTest : public ::testing::Test {
protected:
    Runtime runtime;
    DrawList list;
    Overlays overlays;
    Buyer buyer;
    Watcher watcher;

    void SetUp() override {
        // Set before the first Append; the corner tapped in the video test, (2, 958), lies just
        // inside this 540 by 960 view.
        list.view.width = 540;
        list.view.height = 960;
        runtime.store.SetListing({{"skulls_1", {"€0.99", 0.99, "EUR", "60 Skulls"}}});
        ConfigurationBuilder catalogue;
        catalogue.AddProduct("skulls_1", ProductType::Consumable);
        runtime.store.Initialize(buyer, catalogue);
        runtime.rewardedVideo.Initialize("game-1", true);
        runtime.rewardedVideo.AddListener(watcher);
        // Delivers the store's initialisation and fills the list once, so each test starts with a
        // store ready to sell and a current list.
        Update();
    }
    // Members are destroyed in reverse order, the watcher before the runtime, so it is taken off
    // the runtime's listeners first.
    void TearDown() override { runtime.rewardedVideo.RemoveListener(watcher); }
    // The list is rebuilt after the services have run, so it shows their newest state. With the
    // default of 0 seconds, waiting reports are delivered without moving the clock.
    void Update(double seconds = 0) {
        runtime.clock.Advance(seconds);
        runtime.UpdateServices();
        list.Clear();
        overlays.Append(runtime, list);
    }
    // Matches the whole text exactly. The pointer leads into list.items, so it is good only until
    // the next Update clears the list.
    const DrawItem* Text(const std::string& text) const {
        for (const DrawItem& i : list.items)
            if (i.kind == DrawItem::Kind::Text && *i.text == text) return &i;
        return nullptr;
    }
    // Taps the overlay's button under the text as a backend would.
    bool TapOn(const std::string& text) {
        const DrawItem* label = Text(text);
        if (!label) return false;
        // The label's own position serves as the tap point. Perform changes the runtime only; the
        // list keeps showing the old overlay until the next Update.
        HitResult hit = list.HitTest(label->x, label->y);
        if (hit.action == OverlayAction::None) return false;
        Overlays::Perform(hit.action, runtime);
        return true;
    }
};

TEST_F(OverlaysTest, NothingIsShownWhileNoVideoPlaysAndNoDialogIsOpen) {
    EXPECT_TRUE(list.items.empty());
    EXPECT_TRUE(list.uiRegions.empty());
}

TEST_F(OverlaysTest, TheVideoCoversTheWindowShowsItsProgressAndCanBeSkipped) {
    runtime.rewardedVideo.Show("rewardedVideo");
    Update(0.1);
    ASSERT_TRUE(runtime.rewardedVideo.IsShowing());
    // Stops well short of the clip's end, so the bar's fill is below 1, which is how the loop
    // below picks it out from the other rects.
    Update(runtime.rewardedVideo.ClipSeconds() / 2);
    ASSERT_NE(Text("Advertisement"), nullptr);
    // The scene under it takes no tap: the whole window is covered, without a target.
    HitResult corner = list.HitTest(2, 958);
    EXPECT_TRUE(corner.ui);
    EXPECT_EQ(corner.target, nullptr);
    EXPECT_EQ(corner.action, OverlayAction::None);
    // Without this flag the loop would pass even if no bar were drawn.
    bool bar = false;
    for (const DrawItem& i : list.items)
        if (i.kind == DrawItem::Kind::Rect && i.fill < 1) {
            EXPECT_NEAR(i.fill, runtime.rewardedVideo.Progress(), 1e-4f);
            bar = true;
        }
    EXPECT_TRUE(bar);

    ASSERT_TRUE(TapOn("Skip"));
    Update();
    EXPECT_EQ(watcher.heard, "rewardedVideo Skipped");
    EXPECT_EQ(Text("Advertisement"), nullptr);
}

TEST_F(OverlaysTest, ThePurchaseDialogAsksWithTitleAndPriceAndItsButtonsAnswerIt) {
    struct Case {
        const char* button;
        const char* heard;
    };
    // Both rounds use the same store, so the first button must really close its dialog before the
    // second purchase can open one.
    for (const Case& c :
         {Case{"Confirm", "bought skulls_1"}, Case{"Cancel", "failed skulls_1 UserCancelled"}}) {
        SCOPED_TRACE(c.button);
        // Cleared so that the second round cannot pass on the first one's outcome.
        buyer.heard.clear();
        runtime.store.Controller().InitiatePurchase("skulls_1");
        Update();
        ASSERT_NE(Text("Buy 60 Skulls for €0.99?"), nullptr);
        ASSERT_TRUE(TapOn(c.button));
        EXPECT_FALSE(runtime.store.OpenDialog());
        Update();
        EXPECT_EQ(buyer.heard, c.heard);
        EXPECT_EQ(Text("Buy 60 Skulls for €0.99?"), nullptr);
    }
}

TEST_F(OverlaysTest, ThePurchaseQuestionIsAPanelWithRoundButtonsInTheGamesArt) {
    runtime.store.Controller().InitiatePurchase("skulls_1");
    Update();
    // Finds the topmost sprite beneath the text's position, as later matches replace earlier ones.
    // Positions count as centres: a sprite 100 wide at x 200 holds a text at 240 (40 < 50) but not
    // one at 250.
    auto spriteUnder = [&](const DrawItem& text) -> const DrawItem* {
        const DrawItem* found = nullptr;
        for (const DrawItem& i : list.items) {
            // Compares addresses, so the text passed in must be the item inside list.items and not
            // a copy of it.
            if (&i == &text) break;  // drawn before the text: beneath it
            if (i.kind == DrawItem::Kind::Sprite && std::abs(i.x - text.x) < i.w / 2 &&
                std::abs(i.y - text.y) < i.h / 2)
                found = &i;
        }
        return found;
    };
    const DrawItem* panel = spriteUnder(*Text("Buy 60 Skulls for €0.99?"));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(*panel->sprite, "Scene/Dialog/Panel/0");
    for (const char* caption : {"Confirm", "Cancel"}) {
        SCOPED_TRACE(caption);
        const DrawItem* face = spriteUnder(*Text(caption));
        ASSERT_NE(face, nullptr);
        EXPECT_EQ(*face->sprite, "Scene/Dialog/Button/0");
        EXPECT_EQ(face->tint, (Color32{255, 255, 255, 255}));  // the art as it is drawn
    }
    for (const DrawItem& i : list.items) {  // nothing flat but the dimmed window behind
        if (i.kind == DrawItem::Kind::Rect) {
            EXPECT_EQ(i.w, list.view.width);
        }
    }
}

TEST_F(OverlaysTest, AnActionWhoseOverlayHasGoneDoesNothing) {
    Overlays::Perform(OverlayAction::ConfirmPurchase, runtime);
    Overlays::Perform(OverlayAction::SkipVideo, runtime);
    // Gives any report the two actions might have caused the chance to arrive before the checks.
    Update();
    EXPECT_EQ(buyer.heard, "");
    EXPECT_EQ(watcher.heard, "");
}

}  // namespace

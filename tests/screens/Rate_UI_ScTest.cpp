/*
 * Drives the rating prompt through the whole main scene: whether it appears at start-up, what its
 * buttons do, the skulls given on return, and the price it shows. A test sets the phase and the
 * rated flag through Start before any frame has run, then taps buttons and sends focus changes.
 * The reward takes two steps: the tap opens the store page and sets the rate flag, and the next
 * regain of focus pays and marks the game as rated. The price tests replace the runtime's price
 * source, for which the store object must be switched off first.
 */
#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <optional>
#include <string>

#include "MainSceneFixture.h"
#include "screens/GuiScreens.h"
#include "screens/Rate_UI_Sc.h"
#include "screens/Tutorial_Sc.h"
#include "simulation/Undead_Creation_Sc.h"

namespace {

// Written out here and not read from the scene, so a changed link in the scene makes a test fail.
const char* const kStorePage = "https://undeadfoundry.example/rate";

class Rate_UI_ScTest : public MainSceneFixture {
protected:
    // The tutorial phase and rated flag as a restored saved game would set them.
    void Start(int phase, bool rated = false) {
        // Both values must be in place before the first frame, in which the prompt is shown or
        // left hidden.
        Get<Tutorial_Sc>(GuiPath(GuiScreen::Tutorial)).phase = phase;
        controller().rated = rated;
        Frame();
        Frame();  // the prompt, shown during the first frame, starts on the next
    }
    Undead_Creation_Sc& controller() { return Get<Undead_Creation_Sc>("Main"); }
    Rate_UI_Sc& prompt() { return Get<Rate_UI_Sc>(GuiPath(GuiScreen::RatingPrompt)); }
    bool PromptShown() { return At(GuiPath(GuiScreen::RatingPrompt)).ActiveSelf(); }
    bool QuestionShown() { return At(GuiPath(GuiScreen::RatingPrompt) + "/#0").ActiveSelf(); }
    bool ThanksShown() { return At(GuiPath(GuiScreen::RatingPrompt) + "/#1").ActiveSelf(); }
    TextLabel& priceLabel() { return Get<TextLabel>(GuiPath(GuiScreen::RatingPrompt) + "/#0/#2"); }
    // The store wrapper never starts: no store controller this run, so the price source
    // stays whatever the test sets.
    void KeepStoreUnconnected() { At("GUI/Store").SetActive(false); }
    void TapAndFrame(const std::string& path) {
        scene().Tap(At(path));
        Frame();
    }
    // A frame follows each change of focus, so the game handles leaving and returning as separate
    // events.
    void LeaveAndComeBack() {
        scene().SendFocus(false);
        Frame();
        scene().SendFocus(true);
        Frame();
    }
};

TEST_F(Rate_UI_ScTest, IsShownAtStartUpFromPhase28WhileNotRated) {
    Start(28);
    EXPECT_TRUE(PromptShown());
    EXPECT_TRUE(QuestionShown());
    EXPECT_FALSE(ThanksShown());
}

TEST_F(Rate_UI_ScTest, IsNotShownBeforePhase28) {
    // Together with the test above this pins the limit: 27 is too early and 28 is enough.
    Start(27);
    EXPECT_FALSE(PromptShown());
}

TEST_F(Rate_UI_ScTest, IsNotShownOnceRated) {
    Start(40, true);
    EXPECT_FALSE(PromptShown());
}

TEST_F(Rate_UI_ScTest, TheSceneSetsTheStorePageLink) {
    EXPECT_EQ(prompt().storePageUrl, kStorePage);
}

TEST_F(Rate_UI_ScTest, DoItOpensTheStorePage) {
    Start(28);
    TapAndFrame(GuiPath(GuiScreen::RatingPrompt) + "/Question/Rate");
    EXPECT_TRUE(prompt().rate);
    ASSERT_EQ(runtime().app.openedUrls.size(), 1u);
    EXPECT_EQ(runtime().app.openedUrls[0], kStorePage);
    EXPECT_TRUE(QuestionShown());  // thanks come when the player returns
    EXPECT_EQ(controller().skulls, 0);
}

TEST_F(Rate_UI_ScTest, ComingBackFromTheStoreShowsThanksAndGrants800Skulls) {
    Start(28);
    // Starting from 5 shows that the reward is added to the balance: 5 + 800 = 805.
    controller().skulls = 5;
    TapAndFrame(GuiPath(GuiScreen::RatingPrompt) + "/Question/Rate");
    LeaveAndComeBack();
    EXPECT_FALSE(QuestionShown());
    EXPECT_TRUE(ThanksShown());
    EXPECT_TRUE(controller().rated);
    EXPECT_EQ(controller().skulls, 805);
    EXPECT_TRUE(prompt().rate);
}

TEST_F(Rate_UI_ScTest, TheRewardStopsAtTheTopOfTheSkullBalance) {
    Start(28);
    // The balance has room for 799 more, so adding 800 would pass the top of int by one; the sum
    // must stop at the top and not wrap round.
    controller().skulls = std::numeric_limits<int>::max() - 799;
    TapAndFrame(GuiPath(GuiScreen::RatingPrompt) + "/Question/Rate");
    LeaveAndComeBack();
    EXPECT_EQ(controller().skulls, std::numeric_limits<int>::max());
}

// The fault the issue asked to mend: each regain of focus while the thank-you panel was
// open used to add another 800 skulls.
TEST_F(Rate_UI_ScTest, LaterReturnsWhileThePromptStaysOpenGrantNothingMore) {
    Start(28);
    TapAndFrame(GuiPath(GuiScreen::RatingPrompt) + "/Question/Rate");
    // The first return pays and the other three must not: the balance stays at 800 although the
    // rate flag is still set.
    for (int i = 0; i < 4; ++i) LeaveAndComeBack();
    EXPECT_EQ(controller().skulls, 800);
    EXPECT_TRUE(ThanksShown());
    EXPECT_FALSE(QuestionShown());
    EXPECT_TRUE(prompt().rate);
    EXPECT_TRUE(controller().rated);
}

TEST_F(Rate_UI_ScTest, ComingBackWithoutHavingRatedChangesNothing) {
    Start(28);
    // The focus returns without a tap on the rate button, so the rate flag was never set and
    // nothing is paid.
    LeaveAndComeBack();
    EXPECT_TRUE(QuestionShown());
    EXPECT_FALSE(ThanksShown());
    EXPECT_EQ(controller().skulls, 0);
    EXPECT_FALSE(controller().rated);
}

TEST_F(Rate_UI_ScTest, ExitOnTheThankYouPanelHidesThePrompt) {
    Start(28);
    TapAndFrame(GuiPath(GuiScreen::RatingPrompt) + "/Question/Rate");
    LeaveAndComeBack();
    TapAndFrame(GuiPath(GuiScreen::RatingPrompt) + "/Thanks/Close");
    EXPECT_FALSE(PromptShown());
    EXPECT_EQ(controller().skulls, 800);
}

TEST_F(Rate_UI_ScTest, NoHidesThePromptForThisRunOnly) {
    Start(28);
    TapAndFrame(GuiPath(GuiScreen::RatingPrompt) + "/Question/No");
    EXPECT_FALSE(PromptShown());
    EXPECT_TRUE(runtime().app.openedUrls.empty());
    LeaveAndComeBack();
    EXPECT_FALSE(PromptShown());
    EXPECT_FALSE(controller().rated);

    // The next start, still not rated: the prompt is back.
    ASSERT_TRUE(session.LoadMainScene());
    // The helpers look their objects up at every call, so after the reload they reach those of the
    // new scene.
    Start(28);
    EXPECT_TRUE(PromptShown());
}

TEST_F(Rate_UI_ScTest, ThePriceLabelShowsTheStorePriceOfThe800SkullPack) {
    KeepStoreUnconnected();
    std::map<std::string, std::string> catalogue{{"skulls_1", "0.49"}, {"skulls_3", "1.99"}};
    // The catalogue is captured by reference, so the edits further down are seen the next time the
    // prompt asks for the price.
    runtime().localizedPrice = [&](const std::string& id) -> std::optional<std::string> {
        auto it = catalogue.find(id);
        if (it == catalogue.end()) return std::nullopt;
        return it->second;
    };
    Start(28);
    EXPECT_EQ(priceLabel().text, "1.99");

    // Only the catalogue changes here, so the label can follow only if the prompt asks again while
    // it is open.
    catalogue["skulls_3"] = "2.29";  // a price change reaches the label on the next frame
    Frame();
    EXPECT_EQ(priceLabel().text, "2.29");

    catalogue.erase("skulls_3");  // a product the store does not list keeps the text
    Frame();
    EXPECT_EQ(priceLabel().text, "2.29");
}

TEST_F(Rate_UI_ScTest, WithoutAStoreControllerThePriceLabelKeepsItsText) {
    KeepStoreUnconnected();
    priceLabel().text = "-";
    Start(28);
    EXPECT_EQ(priceLabel().text, "-");
}

TEST_F(Rate_UI_ScTest, OnceTheStoreIsConnectedThePriceLabelShowsItsPriceOfThe800SkullPack) {
    Start(28);
    // The store is left on in this test, and one more frame passes before its price is read.
    Frame();
    EXPECT_EQ(priceLabel().text, "9.99");  // the listing's price, without the currency sign
}

TEST_F(Rate_UI_ScTest, ThePriceIsNotAskedWhileThePromptIsHidden) {
    KeepStoreUnconnected();
    int asked = 0;
    runtime().localizedPrice = [&](const std::string&) -> std::optional<std::string> {
        ++asked;
        return "1.99";
    };
    // A rated game keeps the prompt hidden, so the counter shows whether a hidden prompt still
    // asks.
    Start(28, true);
    Frame();
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(priceLabel().text, "");
}

}  // namespace

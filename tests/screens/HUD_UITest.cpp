#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "CaseName.h"
#include "MainSceneFixture.h"
#include "screens/GuiScreens.h"
#include "screens/HUD_UI.h"

namespace {

class HUD_UITest : public MainSceneFixture {
protected:
    void SetUp() override {
        MainSceneFixture::SetUp();
        Frame();  // first frame: the controller applies the settings
    }
    HUD_UI& hud() { return Get<HUD_UI>("GUI"); }
    AudioSource& click() { return Get<AudioSource>("Click Sound"); }
    void TapAndFrame(const std::string& path) {
        scene().Tap(At(path));
        Frame();
    }
};

struct HeadUpButton {
    const char* button;
    GuiScreen screen;
};

class HeadUpButtonOpens : public HUD_UITest, public ::testing::WithParamInterface<HeadUpButton> {};

TEST_P(HeadUpButtonOpens, ItsScreenWithAClickAndSetsTheLock) {
    ASSERT_FALSE(At(GuiPath(GetParam().screen)).ActiveSelf());
    TapAndFrame(GetParam().button);
    EXPECT_TRUE(At(GuiPath(GetParam().screen)).ActiveSelf());
    EXPECT_TRUE(hud().disableUIClick);
    EXPECT_EQ(click().plays, 1);
    EXPECT_EQ(click().audible, 1);
}

INSTANTIATE_TEST_SUITE_P(
    ThreeButtons, HeadUpButtonOpens,
    ::testing::Values(HeadUpButton{"GUI/HUD/Ads Button", GuiScreen::AdsScreen},
                      HeadUpButton{"GUI/HUD/Shop Button", GuiScreen::ShopScreen},
                      HeadUpButton{"GUI/HUD/Settings Button", GuiScreen::SettingsScreen}),
    [](const auto& info) {
        std::string button = info.param.button;
        return CaseName(button.substr(button.rfind('/') + 1));
    });

TEST_F(HUD_UITest, WithTheLockSetByAnOpenShopTheSettingsButtonDoesNothingAndPlaysNoClick) {
    TapAndFrame("GUI/HUD/Shop Button");
    ASSERT_TRUE(hud().disableUIClick);
    ASSERT_EQ(click().plays, 1);

    TapAndFrame("GUI/HUD/Settings Button");
    EXPECT_FALSE(At(GuiPath(GuiScreen::SettingsScreen)).ActiveSelf());
    EXPECT_EQ(click().plays, 1);

    TapAndFrame("GUI/HUD/Ads Button");
    EXPECT_FALSE(At(GuiPath(GuiScreen::AdsScreen)).ActiveSelf());
    EXPECT_EQ(click().plays, 1);
    EXPECT_TRUE(At(GuiPath(GuiScreen::ShopScreen)).ActiveSelf());
    EXPECT_TRUE(hud().disableUIClick);
}

TEST_F(HUD_UITest, ClosingTheSettingsScreenFreesTheLockForTheNextButton) {
    TapAndFrame("GUI/HUD/Settings Button");
    TapAndFrame(GuiPath(GuiScreen::SettingsScreen) + "/Close");
    EXPECT_FALSE(At(GuiPath(GuiScreen::SettingsScreen)).ActiveSelf());
    EXPECT_FALSE(hud().disableUIClick);
    EXPECT_EQ(click().plays, 2);  // opening and closing

    TapAndFrame("GUI/HUD/Shop Button");
    EXPECT_TRUE(At(GuiPath(GuiScreen::ShopScreen)).ActiveSelf());
    EXPECT_EQ(click().plays, 3);
}

TEST_F(HUD_UITest, ALockSetElsewhereKeepsEveryHeadUpButtonQuiet) {
    hud().disableUIClick = true;  // as a tap on a fabricator would
    for (const char* b : {"GUI/HUD/Ads Button", "GUI/HUD/Shop Button", "GUI/HUD/Settings Button"})
        TapAndFrame(b);
    EXPECT_FALSE(At(GuiPath(GuiScreen::AdsScreen)).ActiveSelf());
    EXPECT_FALSE(At(GuiPath(GuiScreen::ShopScreen)).ActiveSelf());
    EXPECT_FALSE(At(GuiPath(GuiScreen::SettingsScreen)).ActiveSelf());
    EXPECT_EQ(click().plays, 0);
}

// Every button of the head-up display, the settings screen and the rating prompt reaches
// an operation of a component (an unknown name or a missing target leaves it dead).
TEST_F(HUD_UITest, EveryButtonOfTheseScreensIsBound) {
    int buttons = 0;
    std::function<void(const SceneObject&)> walk = [&](const SceneObject& o) {
        if (const Button* b = o.Get<Button>()) {
            ++buttons;
            EXPECT_FALSE(b->onClick.empty()) << o.Path();
            for (const Binding& binding : b->onClick)
                EXPECT_TRUE(binding.call) << o.Path() << " -> " << binding.method;
        }
        for (const SceneObject* c : o.Children()) walk(*c);
    };
    for (const std::string& root : {std::string("GUI/HUD"), GuiPath(GuiScreen::SettingsScreen),
                                    GuiPath(GuiScreen::RatingPrompt)})
        walk(At(root));
    // Settings: its own seven, the save file four, then the earlier saves: the button, seven
    // rows, back, and the question's two; then the statistics, the notation and the battery
    // saver's two.
    EXPECT_EQ(buttons, 3 + 7 + 4 + 1 + 7 + 1 + 2 + 4 + 3);
}

}  // namespace

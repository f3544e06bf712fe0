/*
 * Drives the settings screen of a loaded main scene and checks the flags and limit on its
 * controller, the child objects it shows, its labels and the two audio sources. Tests of the
 * controls run a frame, open the screen from the HUD and tap children found by path. Load tests
 * run a first frame without opening the screen, two of them after writing saved values into the
 * controller. Many paths use child indices, so the first test pins which name sits at which index.
 * Opening the screen plays a click too, which is why click counts are compared with a value read
 * after it.
 */
#include <gtest/gtest.h>

#include "MainSceneFixture.h"
#include "numbers/NumberNotation.h"
#include "screens/GuiScreens.h"
#include "screens/HUD_UI.h"
#include "screens/Settings_UI_Sc.h"
#include "simulation/Fabricator_Sc.h"
#include "simulation/Undead_Creation_Sc.h"

namespace {

// The accessors look their object up again at each call, so a test can use them at any point after
// the scene is loaded.
class Settings_UI_ScTest : public MainSceneFixture {
protected:
    Settings_UI_Sc& settings() { return Get<Settings_UI_Sc>(GuiPath(GuiScreen::SettingsScreen)); }
    AudioSource& music() { return Get<AudioSource>("Main"); }
    AudioSource& click() { return Get<AudioSource>("Click Sound"); }
    TextLabel& maxZombiesLabel() {
        return Get<TextLabel>(GuiPath(GuiScreen::SettingsScreen) + "/#5/#1");
    }
    // Takes the child's index on the screen: 1 and 2 are the music pair, 3 and 4 the sound pair,
    // and one of each pair is expected to be shown. It reads the child's own flag, so the load
    // tests can use it without opening the screen.
    bool Shown(int child) {
        return At(GuiPath(GuiScreen::SettingsScreen) + "/#" + std::to_string(child)).ActiveSelf();
    }
    // Indices 2 and 3 under Display are the battery saver's on and off children, which replace one
    // another.
    bool SaverShown(int child) {
        return At(GuiPath(GuiScreen::SettingsScreen) + "/#5/#4/#" + std::to_string(child))
            .ActiveSelf();
    }
    // The frame after the tap lets the scene update before the test reads the result.
    void TapAndFrame(const std::string& path) {
        scene().Tap(At(path));
        Frame();
    }
};

// If a child is inserted or moved in the scene, this test names the index that shifted, while the
// others would tap or read the wrong object.
TEST_F(Settings_UI_ScTest, TheSceneLaysOutTheChildrenTheScreenUses) {
    EXPECT_EQ(At(GuiPath(GuiScreen::SettingsScreen) + "/#1").name, "Music On");
    EXPECT_EQ(At(GuiPath(GuiScreen::SettingsScreen) + "/#2").name, "Music Off");
    EXPECT_EQ(At(GuiPath(GuiScreen::SettingsScreen) + "/#3").name, "Sound On");
    EXPECT_EQ(At(GuiPath(GuiScreen::SettingsScreen) + "/#4").name, "Sound Off");
    EXPECT_EQ(At(GuiPath(GuiScreen::SettingsScreen) + "/#5").name, "Max Zombies");
    EXPECT_EQ(At(GuiPath(GuiScreen::SettingsScreen) + "/#5/#1").name, "Value");
    EXPECT_EQ(At(GuiPath(GuiScreen::SettingsScreen) + "/#5/#4").name, "Display");
    EXPECT_EQ(At(GuiPath(GuiScreen::SettingsScreen) + "/#5/#4/#0").name, "Statistics");
    EXPECT_EQ(At(GuiPath(GuiScreen::SettingsScreen) + "/#5/#4/#1").name, "Numbers");
    EXPECT_EQ(At(GuiPath(GuiScreen::SettingsScreen) + "/#5/#4/#2").name, "Battery Saver On");
    EXPECT_EQ(At(GuiPath(GuiScreen::SettingsScreen) + "/#5/#4/#3").name, "Battery Saver Off");
}

// The notation button goes round the three choices; every amount left on screen is written
// again in the new one, and the letters come back after the last.
TEST_F(Settings_UI_ScTest, TheNotationButtonShowsEveryAmountInTheNextNotation) {
    Get<Fabricator_Sc>("Fabricators/Fabricator 1").level = 1;  // fabricator 2 is next, at 3K
    auto& game = Get<Undead_Creation_Sc>("Main");
    game.income = AlphabeticNotation(1.5e12);
    game.parts = AlphabeticNotation(2.5e6);
    Frame();
    TapAndFrame("GUI/HUD/Settings Button");
    const std::string button = GuiPath(GuiScreen::SettingsScreen) + "/#5/#4/#1";
    // The labels are looked up once and read again after each tap, so they must stay the same
    // objects while their text changes.
    TextLabel& caption = Get<TextLabel>(button + "/#0");
    TextLabel& income = *scene().Find("Income Text")->Get<TextLabel>();
    TextLabel& parts = *game.partsText;
    TextLabel& price = Get<TextLabel>("Fabricators/Fabricator 2/#1");
    EXPECT_EQ(caption.text, "Numbers: Letters");
    EXPECT_EQ(income.text, "1.5T");
    EXPECT_EQ(parts.text, "2.5M");
    EXPECT_EQ(price.text, "3K");
    // With exponents 12, 6 and 3, all multiples of three, scientific and engineering give the same
    // text. Here the caption and the enum value tell the two apart; the last check of the test
    // uses an amount that differs.
    const struct {
        NumberNotation notation;
        const char *caption, *income, *parts, *price;
    } steps[] = {
        {NumberNotation::Scientific, "Numbers: Scientific", "1.50e12", "2.50e6", "3.00e3"},
        {NumberNotation::Engineering, "Numbers: Engineering", "1.50e12", "2.50e6", "3.00e3"},
        {NumberNotation::Letters, "Numbers: Letters", "1.5T", "2.5M", "3K"},
    };
    // The order of the steps is the order of the button: from Letters, three taps pass through the
    // other two notations and end at Letters again.
    for (const auto& step : steps) {
        SCOPED_TRACE(step.caption);
        // Read again in each round, so every tap has to add exactly one click.
        const int plays = click().plays;
        TapAndFrame(button);
        EXPECT_EQ(settings().numberNotation, step.notation);
        EXPECT_EQ(ShownNumberNotation(), step.notation);
        EXPECT_EQ(click().plays, plays + 1);
        EXPECT_EQ(caption.text, step.caption);
        EXPECT_EQ(income.text, step.income);
        EXPECT_EQ(parts.text, step.parts);
        EXPECT_EQ(price.text, step.price);
    }
    // An exponent of 14 separates the notations: scientific would write 1.23e14, engineering moves
    // to the multiple of three below and writes 123e12. The loop ended at Letters, so two changes
    // lead to engineering. No frame runs before the check, so the change itself has to rewrite the
    // label.
    game.income = AlphabeticNotation(1.23e14);
    settings().ChangeNumberNotation();
    settings().ChangeNumberNotation();
    EXPECT_EQ(income.text, "123e12");  // engineering
}

// The child that is shown names the present state, so tapping the off child switches the saver on
// and puts the on child in its place, which is the next one to tap.
TEST_F(Settings_UI_ScTest, TheBatterySaverSwitchesOnAndOffWithAClick) {
    Frame();
    TapAndFrame("GUI/HUD/Settings Button");
    EXPECT_FALSE(settings().batterySaver);
    EXPECT_FALSE(SaverShown(2));
    EXPECT_TRUE(SaverShown(3));
    const int plays = click().plays;
    TapAndFrame(GuiPath(GuiScreen::SettingsScreen) + "/#5/#4/#3");
    EXPECT_TRUE(settings().batterySaver);
    EXPECT_TRUE(SaverShown(2));
    EXPECT_FALSE(SaverShown(3));
    TapAndFrame(GuiPath(GuiScreen::SettingsScreen) + "/#5/#4/#2");
    EXPECT_FALSE(settings().batterySaver);
    EXPECT_FALSE(SaverShown(2));
    EXPECT_TRUE(SaverShown(3));
    EXPECT_EQ(click().plays, plays + 2);
}

// The fields are written before the first frame, as a restored save would leave them, and that
// frame has to carry them over to the number formatting, the caption and the children.
TEST_F(Settings_UI_ScTest, LoadSettingsShowsTheSavedNotationAndBatterySaver) {
    settings().numberNotation = NumberNotation::Scientific;
    settings().batterySaver = true;
    Get<Undead_Creation_Sc>("Main").income = AlphabeticNotation(1.5e12);
    Frame();
    EXPECT_EQ(ShownNumberNotation(), NumberNotation::Scientific);
    EXPECT_EQ(Get<TextLabel>(GuiPath(GuiScreen::SettingsScreen) + "/#5/#4/#1/#0").text,
              "Numbers: Scientific");
    EXPECT_EQ(scene().Find("Income Text")->Get<TextLabel>()->text, "1.50e12");
    EXPECT_TRUE(SaverShown(2));
    EXPECT_FALSE(SaverShown(3));
}

// One row of the limit table: the limit to begin with, the direction (add raises it), the number
// of presses and the limit expected after the last.
struct LimitCase {
    int start;
    bool add;
    int presses;
    int expected;
};

class ArmyLimit : public Settings_UI_ScTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(ArmyLimit, StepsByTenBetweenAFloorAndTheHighestLimit) {
    const LimitCase& c = GetParam();
    // No frame runs in this test, so the label checked below must be written by SetMaxZombies
    // itself.
    settings().maxZombies = c.start;
    for (int i = 0; i < c.presses; ++i) settings().SetMaxZombies(c.add);
    EXPECT_EQ(settings().maxZombies, c.expected);
    EXPECT_EQ(maxZombiesLabel().text, std::to_string(c.expected));
    EXPECT_EQ(click().plays, 0);  // the limit buttons make no click
}

// The two ends work differently. Going down, the value before the step decides: 35 still drops to
// 25, while 34 stays. Going up, the result is capped: 99995 plus 10 would be 100005 but ends at
// 100000. From 50 the top takes 9995 presses, so the last five of the 10000 must change nothing.
INSTANTIATE_TEST_SUITE_P(Table, ArmyLimit,
                         ::testing::Values(LimitCase{30, false, 1, 30},  // the floor holds
                                           LimitCase{40, false, 1, 30},
                                           LimitCase{35, false, 1, 25},  // 35 is still lowered
                                           LimitCase{34, false, 1, 34},
                                           LimitCase{50, false, 5, 30},  // 50, 40, 30, 30 ...
                                           LimitCase{50, true, 20, 250}, LimitCase{50, true, 1, 60},
                                           // The highest limit, which a save holds.
                                           LimitCase{99990, true, 1, 100000},
                                           LimitCase{100000, true, 1, 100000},
                                           LimitCase{99995, true, 1, 100000},
                                           LimitCase{50, true, 10000, 100000},
                                           LimitCase{100000, false, 1, 99990}),
                         [](const auto& info) {
                             const LimitCase& c = info.param;
                             // Test names must be unique and made of letters, digits or
                             // underscores. Start 50 going up occurs three times, so the press
                             // count is part of the name, as in From50Up20Times.
                             return "From" + std::to_string(c.start) + (c.add ? "Up" : "Down") +
                                    std::to_string(c.presses) + "Times";
                         });

// Goes through the scene's own buttons to show they are wired to the right direction: 50 to 60,
// then back to 50 and 40.
TEST_F(Settings_UI_ScTest, TheLimitButtonsOfTheSceneAddAndSubtract) {
    Frame();
    TapAndFrame("GUI/HUD/Settings Button");
    TapAndFrame(GuiPath(GuiScreen::SettingsScreen) + "/Max Zombies/More");
    EXPECT_EQ(settings().maxZombies, 60);
    TapAndFrame(GuiPath(GuiScreen::SettingsScreen) + "/Max Zombies/Less");
    TapAndFrame(GuiPath(GuiScreen::SettingsScreen) + "/Max Zombies/Less");
    EXPECT_EQ(settings().maxZombies, 40);
    EXPECT_EQ(maxZombiesLabel().text, "40");
}

// Sound On is shown while the sound is on, so tapping it turns the sound off. The muting tap adds
// no play, and the tap that brings the sound back adds one.
TEST_F(Settings_UI_ScTest, TurningSoundOffThenOnPlaysTheClickOnlyWhenTurnedOn) {
    Frame();
    TapAndFrame("GUI/HUD/Settings Button");
    const int plays = click().plays, audible = click().audible;

    TapAndFrame(GuiPath(GuiScreen::SettingsScreen) + "/Sound On");  // turns the sound off
    EXPECT_FALSE(settings().soundOn);
    EXPECT_TRUE(click().mute);
    EXPECT_EQ(click().plays, plays);
    EXPECT_FALSE(Shown(3));
    EXPECT_TRUE(Shown(4));

    TapAndFrame(GuiPath(GuiScreen::SettingsScreen) + "/Sound Off");  // turns it on again
    EXPECT_TRUE(settings().soundOn);
    EXPECT_FALSE(click().mute);
    EXPECT_EQ(click().plays, plays + 1);
    EXPECT_EQ(click().audible, audible + 1);
    EXPECT_TRUE(Shown(3));
    EXPECT_FALSE(Shown(4));
}

// Music is switched by enabling its source, not by muting the click source, so both taps are
// expected to click.
TEST_F(Settings_UI_ScTest, MusicOffAndOnSwitchTheSourceOnMainWithAClickEachTime) {
    Frame();
    TapAndFrame("GUI/HUD/Settings Button");
    const int plays = click().plays;

    TapAndFrame(GuiPath(GuiScreen::SettingsScreen) + "/Music On");
    EXPECT_FALSE(settings().musicOn);
    EXPECT_FALSE(music().enabled);
    EXPECT_FALSE(Shown(1));
    EXPECT_TRUE(Shown(2));
    EXPECT_EQ(click().plays, plays + 1);

    TapAndFrame(GuiPath(GuiScreen::SettingsScreen) + "/Music Off");
    EXPECT_TRUE(settings().musicOn);
    EXPECT_TRUE(music().enabled);
    EXPECT_TRUE(Shown(1));
    EXPECT_FALSE(Shown(2));
    EXPECT_EQ(click().plays, plays + 2);
}

// All three values differ from the scene's defaults, so a value that was not applied would show.
// Applying them must not sound like a tap, hence no plays.
TEST_F(Settings_UI_ScTest, LoadSettingsAppliesSavedValuesToTheSourcesAndChildren) {
    // As a restored saved game would, before the controller's first frame.
    settings().musicOn = false;
    settings().soundOn = false;
    settings().maxZombies = 70;
    Frame();
    EXPECT_FALSE(music().enabled);
    EXPECT_TRUE(click().mute);
    EXPECT_FALSE(Shown(1));
    EXPECT_TRUE(Shown(2));
    EXPECT_FALSE(Shown(3));
    EXPECT_TRUE(Shown(4));
    EXPECT_EQ(maxZombiesLabel().text, "70");
    EXPECT_EQ(click().plays, 0);
}

// The counterpart with nothing written beforehand: the first frame must leave both sources on and
// the limit at its default of 50.
TEST_F(Settings_UI_ScTest, LoadSettingsWithEverythingOnKeepsTheSceneState) {
    Frame();
    EXPECT_TRUE(music().enabled);
    EXPECT_FALSE(click().mute);
    EXPECT_TRUE(Shown(1));
    EXPECT_FALSE(Shown(2));
    EXPECT_TRUE(Shown(3));
    EXPECT_FALSE(Shown(4));
    EXPECT_EQ(maxZombiesLabel().text, "50");
}

TEST_F(Settings_UI_ScTest, ExitClicksHidesTheScreenAndClearsTheLock) {
    Frame();
    TapAndFrame("GUI/HUD/Settings Button");
    // The lock has to be held here, or finding it free after Exit would prove nothing.
    ASSERT_TRUE(Get<HUD_UI>("GUI").disableUIClick);
    settings().Exit();
    EXPECT_FALSE(At(GuiPath(GuiScreen::SettingsScreen)).ActiveSelf());
    EXPECT_FALSE(Get<HUD_UI>("GUI").disableUIClick);
    // One click from opening the screen and one from Exit.
    EXPECT_EQ(click().plays, 2);
}

}  // namespace

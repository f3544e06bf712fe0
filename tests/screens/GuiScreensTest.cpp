// The canvas's children as the game names them, and the scene generator that builds the
// canvas and places the screens' buttons from the game's tables.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "CommandOutput.h"
#include "MainSceneFixture.h"
#include "TempFolder.h"
#include "platform/engine/Runtime.h"
#include "screens/GuiScreens.h"
#include "screens/PointerSpots.h"

namespace {

// Reads in binary, so the comparison is byte for byte. A file that cannot be opened gives an empty
// string.
std::string FileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

using GuiScreensTest = MainSceneFixture;

TEST_F(GuiScreensTest, TheSceneHasEveryScreenOfTheTableAtItsPlace) {
    SceneObject* gui = scene().Find("GUI");
    ASSERT_NE(gui, nullptr);
    // The counts must agree first: the loop below visits only the rows of the table and would miss
    // an extra child of the canvas.
    ASSERT_EQ(gui->ChildCount(), std::size(kGuiScreens));
    for (const GuiScreenEntry& e : kGuiScreens) {
        // Pointers are compared, so the lookup by place, by path and by screen must all lead to
        // the same object, not just to one of the same name.
        SceneObject* child = GuiChild(*gui, e.screen);
        ASSERT_NE(child, nullptr) << e.object;
        EXPECT_EQ(child->name, e.object) << "place " << GuiIndex(e.screen);
        EXPECT_EQ(scene().FindPath(GuiPath(e.screen)), child) << e.object;
        EXPECT_EQ(FindGuiScreen(scene(), e.screen), child) << e.object;
    }
}

TEST_F(GuiScreensTest, ThePointerStartsOnTheGateSpot) {
    // No frame is run here, so this is the position the scene was loaded with, held against the
    // game's table.
    SceneObject* pointer = scene().FindPath(GuiPath(GuiScreen::Tutorial) + "/#0");
    ASSERT_NE(pointer, nullptr);
    EXPECT_EQ(pointer->localPosition, PointerPosition(PointerSpot::Gate));
}

TEST(GuiPathTest, SpellsThePlaceAsTheScenesButtonsDo) {
    EXPECT_EQ(GuiPath(GuiScreen::Hud), "GUI/#0");
    EXPECT_EQ(GuiPath(GuiScreen::ShopScreen), "GUI/#4");
    EXPECT_EQ(GuiPath(GuiScreen::TutorialHint), "GUI/#13");
}

TEST(GuiPathTest, AScreenPastTheLastChildIsNotFound) {
    Runtime runtime;
    Scene scene(runtime, "Small");
    EXPECT_EQ(FindGuiScreen(scene, GuiScreen::Hud), nullptr);  // no canvas at all
    SceneObject& gui = scene.CreateObject("GUI");
    scene.CreateObject("HUD", &gui);
    SceneObject& second = scene.CreateObject("Fabricator Screen", &gui);
    EXPECT_EQ(FindGuiScreen(scene, GuiScreen::FabricatorScreen), &second);
    // This canvas has only the places 0 and 1, and the deliveryman's screen comes after them, so
    // the lookup gives null and does not fall back on another child.
    EXPECT_EQ(FindGuiScreen(scene, GuiScreen::DeliverymanScreen), nullptr);
}

// Runs a Python script in the source tree with the generator importable; what it printed
// and its exit status.
class SceneGeneratorTest : public ::testing::Test {
protected:
    TempFolder dir{"foundry-generator"};

    void SetUp() override { ASSERT_TRUE(dir.Made()); }

    // The script runs from the source root, so relative paths such as 'tools' and 'src/screens'
    // resolve. Error output is merged into the result, and the shell adds a last line such as
    // "exit 1", which is how the tests see the status.
    std::string Python(const std::string& script) {
        std::ofstream(dir / "script.py") << "import sys\nsys.path.insert(0, 'tools')\n" << script;
        return CommandOutput("cd '" FOUNDRY_ROOT "' && python3 '" + (dir / "script.py").string() +
                             "' 2>&1; echo \"exit $?\"");
    }
};

TEST_F(SceneGeneratorTest, WritesTheShippedSceneFromTheGameTables) {
    std::filesystem::path out = dir / "MainScene.json";
    std::string run = CommandOutput("cd '" FOUNDRY_ROOT "' && python3 tools/make_main_scene.py '" +
                                    out.string() + "' 2>&1; echo \"exit $?\"");
    // The whole output is compared, so the generator must also print nothing when it succeeds.
    ASSERT_EQ(run, "exit 0\n");
    // Comparing inside EXPECT_TRUE keeps a mismatch to the message below; EXPECT_EQ would print
    // both scene files.
    EXPECT_TRUE(FileText(out) == FileText(FOUNDRY_ROOT "/assets/scenes/MainScene.json"))
        << "assets/scenes/MainScene.json is not what tools/make_main_scene.py writes";
}

TEST_F(SceneGeneratorTest, StopsWhenTheCanvasChildrenDifferFromTheTable) {
    // Swaps the first two rows, so the number of children still fits and only their order is
    // wrong.
    std::string out = Python(
        "import make_main_scene as m\n"
        "t = m.GUI_SCREENS\n"
        "m.GUI_SCREENS = [t[1], t[0]] + t[2:]\n"
        "m.gui()\n");
    EXPECT_NE(out.find("differ from src/screens/GuiScreens.h"), std::string::npos) << out;
    EXPECT_NE(out.find("exit 1"), std::string::npos) << out;
}

TEST_F(SceneGeneratorTest, AStoppedRunLeavesTheSceneItWouldHaveWritten) {
    std::filesystem::path out = dir / "MainScene.json";
    // Stands for an earlier result that has to survive the failed run.
    std::ofstream(out) << "the last scene\n";
    std::string run = Python(
        "import make_main_scene as m\n"
        "m.GUI_SCREENS = m.GUI_SCREENS[1:]\n"
        "sys.argv = ['make_main_scene.py', '" +
        out.string() +
        "']\n"
        "m.main()\n");
    EXPECT_NE(run.find("exit 1"), std::string::npos) << run;
    EXPECT_EQ(FileText(out), "the last scene\n");
    // The stopped run must not leave a partly written file beside the scene either.
    EXPECT_FALSE(std::filesystem::exists(out.string() + ".new"));
}

TEST_F(SceneGeneratorTest, StopsWhenTheTableHasAChildTooMany) {
    std::string out = Python(
        "import make_main_scene as m\n"
        "m.GUI_SCREENS = m.GUI_SCREENS + [('Extra', 'Extra')]\n"
        "m.gui()\n");
    EXPECT_NE(out.find("differ from src/screens/GuiScreens.h"), std::string::npos) << out;
    EXPECT_NE(out.find("exit 1"), std::string::npos) << out;
}

TEST_F(SceneGeneratorTest, RefusesATableWhoseRowsDoNotFollowTheEnum) {
    // Changes the text of the headers in memory only. Two rows trade places by way of '@', so
    // neither replacement undoes the other; then one row is taken out of the pointer spots. The
    // script catches both errors and therefore ends with status 0.
    std::string out = Python(
        "import make_main_scene as m\n"
        "text = open('src/screens/GuiScreens.h').read()\n"
        "good = m.read_gui_screens(text)\n"
        "print('read', len(good))\n"
        "a, b = '{GuiScreen::Hud, \"HUD\"},', '{GuiScreen::FabricatorScreen, \"Fabricator "
        "Screen\"},'\n"
        "swapped = text.replace(a, '@').replace(b, a).replace('@', b)\n"
        "try:\n"
        "    m.read_gui_screens(swapped)\n"
        "except m.TableError as e:\n"
        "    print('refused', e)\n"
        "spots = open('src/screens/PointerSpots.h').read()\n"
        "try:\n"
        "    m.read_pointer_spots(spots.replace('{PointerSpot::Skip, 352, -401},', ''))\n"
        "except m.TableError as e:\n"
        "    print('refused', e)\n");
    // The unchanged text must be read in full, which shows that the refusals come from the changes
    // and not from a reader that rejects everything.
    EXPECT_NE(out.find("read " + std::to_string(std::size(kGuiScreens)) + "\n"), std::string::npos)
        << out;
    EXPECT_NE(out.find("refused GuiScreen"), std::string::npos) << out;
    EXPECT_NE(out.find("refused PointerSpot"), std::string::npos) << out;
    EXPECT_NE(out.find("exit 0"), std::string::npos) << out;
}

TEST_F(SceneGeneratorTest, ReadsThePointerSpotsTheTutorialUses) {
    std::string out = Python(
        "import make_main_scene as m\n"
        "print(m.TUTORIAL_CAMERA)\n"
        "for k, v in m.POINTER_SPOTS.items(): print(k, v)\n");
    std::ostringstream want;
    // Spelled as Python prints a tuple, with a comma and a space between the numbers.
    want << "(" << kTutorialCamera.x << ", " << kTutorialCamera.y << ")\n";
    // Indexed by the value of the enum, so the names must stand in its order. The assertion below
    // stops the build if a spot is added without a name here.
    const char* names[] = {"Gate",          "Fabricator", "Buy", "Research",
                           "FirstResearch", "Running",    "Skip"};
    static_assert(std::size(names) == std::size(kPointerSpots));
    for (const PointerSpotEntry& e : kPointerSpots)
        want << names[static_cast<size_t>(e.spot)] << " (" << e.x << ", " << e.y << ")\n";
    want << "exit 0\n";
    EXPECT_EQ(out, want.str());
}

}  // namespace

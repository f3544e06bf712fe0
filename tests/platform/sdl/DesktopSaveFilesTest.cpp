// The desktop game's save files: the settings screen's export and import buttons on phone-sized
// windows, and the --export-save and --import-save flags.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "TempFolder.h"
#include "game/SaveFiles.h"
#include "platform/sdl/KeptPictures.h"
#include "platform/services/FileLock.h"
#include "screens/GuiScreens.h"

namespace {

namespace fs = std::filesystem;

// The whole file, unconverted. A file that cannot be opened gives an empty string, not an error.
std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void Put(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// There is a space after each colon here, while the tests search for "skulls":75 without one. A
// match therefore comes from a file the game wrote itself, not from a plain copy of this text.
const char* kGame = R"({"format": "undead-foundry-save", "version": 1, "keys": {"MainScene": {
    "Main": {"Undead_Creation_Sc": {"skulls": 75, "rated": true,
             "income": {"coefficient": 5.0, "magnitude": 1}}},
    "Fabricators/Fabricator 1": {"Fabricator_Sc": {"level": 12}},
    "GUI/Tutorial": {"Tutorial_Sc": {"phase": 29}}}}})";

// Gives each test a temporary folder of its own and a way to run the real game binary on it.
class DesktopSaveFiles : public ::testing::Test {
protected:
    TempFolder folder{"foundry-transfer"};
    // A reference into folder, so folder has to be declared before it.
    const fs::path& work = folder.path();
    void SetUp() override { ASSERT_TRUE(folder.Made()); }

    // Runs the desktop game without a display; its exit code, with stdout (and stderr, when
    // asked) in out.
    int Run(const std::string& args, std::string& out, bool errorsToo = false) {
        // The dummy video and audio drivers let the game run on a machine without a screen or
        // sound.
        std::string command =
            "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "
            "ASAN_OPTIONS=detect_leaks=0 \"" FOUNDRY_DESKTOP_BIN "\" --assets \"" FOUNDRY_ROOT
            "/assets\" --scene MainScene " +
            args + (errorsToo ? " 2>&1" : " 2>/dev/null");
        FILE* p = popen(command.c_str(), "r");
        if (!p) return -1;
        // Output is appended to out and not cleared first, so a string used for several runs holds
        // the text of them all. A line longer than the buffer arrives in pieces that join up
        // again.
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, p)) out += buffer;
        int status = pclose(p);
        // An exit code lies between 0 and 255, so -1 cannot be mistaken for one. It means that the
        // game could not be started or did not exit normally, for example because a signal ended
        // it.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

// x and y are the centre, not a corner: x 180 with w 100 spans 130 to 230, which is how the tests
// compute the edges.
struct Rect {
    float x, y, w, h;
};

// "layout PATH x y w h" lines of a script's output, by path.
std::map<std::string, Rect> Layouts(const std::string& out) {
    std::map<std::string, Rect> found;
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind("layout ", 0) != 0) continue;
        // 7 is the length of "layout " with its space.
        std::istringstream words(line.substr(7));
        std::string path, word;
        std::vector<std::string> parts;
        while (words >> word) parts.push_back(word);
        // A path of at least one word and four numbers are needed.
        if (parts.size() < 5) continue;
        // Paths may contain spaces, so the last four words are the numbers and everything before
        // them is the path. "GUI/#0/Shop Button 10 20 30 40" splits into six words; the first two
        // are joined again with a space.
        for (size_t i = 0; i + 4 < parts.size(); ++i) path += (i ? " " : "") + parts[i];
        size_t n = parts.size();
        // A path printed twice keeps its last rectangle.
        found[path] = {std::stof(parts[n - 4]), std::stof(parts[n - 3]), std::stof(parts[n - 2]),
                       std::stof(parts[n - 1])};
    }
    return found;
}

// Runs the game once for each window size. The script opens the settings, exports, then opens the
// import question, and prints the layout of all four buttons on the way. The bounds are checked
// afterwards from that output.
TEST_F(DesktopSaveFiles, TheButtonsFitPhoneWindowsWithFingerSizedTargets) {
    const fs::path shots = work / "shots";
    fs::create_directories(shots);
    const std::string buttons[] = {GuiPath(GuiScreen::SettingsScreen) + "/#7/Export",
                                   GuiPath(GuiScreen::SettingsScreen) + "/#7/Import",
                                   GuiPath(GuiScreen::SettingsScreen) + "/#7/#3/Replace",
                                   GuiPath(GuiScreen::SettingsScreen) + "/#7/#3/Cancel"};
    for (auto [w, h] : {std::pair{360, 640}, std::pair{390, 844}}) {
        const std::string size = std::to_string(w) + "x" + std::to_string(h);
        SCOPED_TRACE(size);
        // A save folder for each size, so that the second round cannot pass on files left by the
        // first.
        fs::path save = work / size;
        Put(save / "save.json", kGame);
        Put(save / "import" / "save.json", kGame);
        const std::string settings = (shots / ("settings-save-" + size + ".png")).string();
        const std::string question = (shots / ("settings-import-" + size + ".png")).string();
        // The Replace and Cancel layouts are asked for only after the wait, since the question
        // opens in answer to the Import tap.
        Put(work / "script.txt",
            "wait 1\ntap GUI/#0/Settings Button\nwait-active GUI/#5 5\n"
            "layout GUI/#5/#7/Export\nlayout GUI/#5/#7/Import\n"
            "tap GUI/#5/#7/Export\nwait 0.3\nscreenshot " +
                settings +
                "\n"
                "tap GUI/#5/#7/Import\nwait-active GUI/#5/#7/#3 5\n"
                "layout GUI/#5/#7/#3/Replace\nlayout GUI/#5/#7/#3/Cancel\n"
                "screenshot " +
                question + "\nquit\n");
        std::string out;
        ASSERT_EQ(Run("--size " + size + " --save-dir \"" + save.string() + "\" --script \"" +
                          (work / "script.txt").string() + "\"",
                      out),
                  0)
            << out;
        auto layouts = Layouts(out);
        for (const std::string& b : buttons) {
            SCOPED_TRACE(b);
            // Checked before the lookup, because operator[] on a missing path would quietly insert
            // an all-zero rectangle.
            ASSERT_TRUE(layouts.count(b)) << out;
            Rect r = layouts[b];
            EXPECT_GE(r.w, 44);
            EXPECT_GE(r.h, 44);
            EXPECT_GE(r.x - r.w / 2, 0);  // wholly inside the window
            EXPECT_LE(r.x + r.w / 2, w);
            EXPECT_GE(r.y - r.h / 2, 0);
            EXPECT_LE(r.y + r.h / 2, h);
        }
        // The two side by side do not overlap.
        EXPECT_LE(layouts[GuiPath(GuiScreen::SettingsScreen) + "/#7/Export"].x +
                      layouts[GuiPath(GuiScreen::SettingsScreen) + "/#7/Export"].w / 2,
                  layouts[GuiPath(GuiScreen::SettingsScreen) + "/#7/Import"].x -
                      layouts[GuiPath(GuiScreen::SettingsScreen) + "/#7/Import"].w / 2);
        // (Byte for byte it is the save of that moment; the game saved again when it quit.)
        EXPECT_NE(Bytes(save / "export" / "save.json").find("\"skulls\":75"), std::string::npos);
        EXPECT_TRUE(fs::exists(settings));
        EXPECT_TRUE(fs::exists(question));
    }
    KeepAllForPeople(shots);
}

// Takes one save through the command line: exported from the first folder, then imported into the
// second. Between the two, a file cut off in the middle of its JSON is offered to the second
// folder and must leave it untouched.
TEST_F(DesktopSaveFiles, TheFlagsCarryOneSaveFileAndRefuseABrokenOne) {
    fs::path first = work / "first", second = work / "second";
    Put(first / "save.json", kGame);
    Put(work / "quit.txt", "wait 0.5\nquit\n");
    const std::string script = " --script \"" + (work / "quit.txt").string() + "\"";
    std::string out;
    ASSERT_EQ(Run("--save-dir \"" + first.string() + "\" --export-save \"" +
                      (work / "carried.json").string() + "\"" + script,
                  out),
              0);
    EXPECT_TRUE(Bytes(work / "carried.json") == Bytes(first / "save.json"));

    // A valid save without any keys, so it is easy to tell from the one imported over it.
    Put(second / "save.json",
        "{\"format\": \"undead-foundry-save\", \"version\": 1, \"keys\": {}}");
    // Remembered for two checks: the refused import must leave these bytes in place, and the
    // accepted one must keep them under another name.
    const std::string secondSave = Bytes(second / "save.json");
    Put(work / "broken.json", "{\"format\": \"undead-foundry-save\", \"version\": 1, \"keys\"");
    EXPECT_NE(Run("--save-dir \"" + second.string() + "\" --import-save \"" +
                      (work / "broken.json").string() + "\"" + script,
                  out),
              0);
    EXPECT_TRUE(Bytes(second / "save.json") == secondSave);

    ASSERT_EQ(Run("--save-dir \"" + second.string() + "\" --import-save \"" +
                      (work / "carried.json").string() + "\"" + script,
                  out),
              0);
    EXPECT_NE(Bytes(second / "save.json").find("\"skulls\":75"), std::string::npos);
    bool kept = false;
    // The name goes on after this prefix, so the folder is searched for it instead of opening a
    // fixed path.
    for (const auto& e : fs::directory_iterator(second))
        if (e.path().filename().string().rfind("save.json.before-import-", 0) == 0)
            kept = Bytes(e.path()) == secondSave;
    EXPECT_TRUE(kept) << "the game it replaced was not kept aside";
}

// Runs the same command twice, first while this test holds the folder's lock and then after it is
// released. The second run shows that the lock caused the refusal, and not the arguments.
TEST_F(DesktopSaveFiles, ASecondGameOnAFolderInUseSaysSoAndChangesNothing) {
    const fs::path saves = work / "in use";
    Put(saves / "save.json", kGame);
    const std::string before = Bytes(saves / "save.json");
    Put(work / "quit.txt", "wait 0.5\nquit\n");
    const std::string args =
        "--save-dir \"" + saves.string() + "\" --script \"" + (work / "quit.txt").string() + "\"";
    {
        // Held until the end of this block, which is why the second run stands outside it.
        FileLock another;  // another game on the folder
        std::string report;
        ASSERT_TRUE(SaveFiles::LockFolder(saves.string(), another, report)) << report;
        std::string out;
        // Errors are captured too, as the message is looked for in the combined output.
        EXPECT_EQ(Run(args, out, true), 1);
        EXPECT_NE(out.find("the game is already running with the save folder " + saves.string()),
                  std::string::npos)
            << out;
        EXPECT_TRUE(Bytes(saves / "save.json") == before);
    }
    std::string out;
    EXPECT_EQ(Run(args, out), 0);
    EXPECT_FALSE(Bytes(saves / "save.json") == before) << "the game that got the folder saved";
}

}  // namespace

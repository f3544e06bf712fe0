#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "LayoutRules.h"
#include "TempFolder.h"
#include "platform/sdl/KeptPictures.h"
#include "platform/sdl/VirtualScreen.h"

namespace {

namespace fs = std::filesystem;

using layout_rules::Dump;
using layout_rules::Shape;

// Phones from 9:16 to 9:21, two tablets and a landscape desktop window.
const Shape kShapes[] = {
    {360, 640, true, true},    {360, 780, false, false}, {390, 844, false, true},
    {412, 915, false, true},   {768, 1024, false, true}, {1536, 2048, false, false},
    {1280, 720, false, false},
};

// Every screen a player can meet: how to open it, its name in the dump, how to close it.
// Screens the game opens on its own (bat, offline income, rating) are shown directly.
struct Screen {
    const char* name;
    const char* open;
    const char* close;
};
const Screen kScreens[] = {
    {"main", "", ""},
    {"fabricator", "tap Fabricators/Fabricator 1\nwait-active GUI/#1 5\n", ""},
    {"research", "tap GUI/#1/#8/#1\nwait-active GUI/#1/#9 5\n", ""},
    {"speed-up", "show GUI/#1/#9/#3\n",
     "hide GUI/#1/#9/#3\ntap GUI/#1/#9/#0/#1\ntap GUI/#1/#8/#0\nwait-inactive GUI/#1 5\n"},
    {"deliveryman", "tap Deliveryman Gate\nwait-active GUI/#2 5\n",
     "tap GUI/#2/#2\nwait-inactive GUI/#2 5\n"},
    {"income-boost", "tap GUI/#0/Ads Button\nwait-active GUI/#3 5\n",
     "tap GUI/#3/#1\nwait-inactive GUI/#3 5\n"},
    {"shop-skulls", "tap GUI/#0/Shop Button\nwait-active GUI/#4 5\n", ""},
    {"shop-brains", "tap GUI/#4/#0/#2\nwait-active GUI/#4/#2 5\n",
     "tap GUI/#4/#0/#3\nwait-inactive GUI/#4 5\n"},
    {"settings", "tap GUI/#0/Settings Button\nwait-active GUI/#5 5\n",
     "tap GUI/#5/#6\nwait-inactive GUI/#5 5\n"},
    {"earlier-saves",
     "tap GUI/#0/Settings Button\nwait-active GUI/#5 5\ntap GUI/#5/#8/#0\n"
     "wait-active GUI/#5/#8/#1 5\n",
     ""},
    {"earlier-saves-question", "tap GUI/#5/#8/#1/#1/#0\nwait-active GUI/#5/#8/#1/#4 5\n",
     "tap GUI/#5/#8/#1/#4/#2\ntap GUI/#5/#8/#1/#3\ntap GUI/#5/#6\nwait-inactive GUI/#5 5\n"},
    {"statistics",
     "tap GUI/#0/Settings Button\nwait-active GUI/#5 5\ntap GUI/#5/#5/#4/#0\n"
     "wait-active GUI/#14 5\n",
     "tap GUI/#14/#1\nwait-inactive GUI/#14 5\ntap GUI/#5/#6\nwait-inactive GUI/#5 5\n"},
    {"bat-offer", "show GUI/#6\n", ""},
    {"bat-result", "hide GUI/#6/#0\nshow GUI/#6/#1\n",
     "hide GUI/#6\nshow GUI/#6/#0\nhide GUI/#6/#1\n"},
    {"offline-offer", "show GUI/#8\n", ""},
    {"offline-result", "hide GUI/#8/#0\nshow GUI/#8/#1\n",
     "hide GUI/#8\nshow GUI/#8/#0\nhide GUI/#8/#1\n"},
    {"rating", "show GUI/#10\n", ""},
    {"rating-thanks", "hide GUI/#10/#0\nshow GUI/#10/#1\n",
     "hide GUI/#10\nshow GUI/#10/#0\nhide GUI/#10/#1\n"},
};

std::string ShapeName(const Shape& s) {
    return std::to_string(s.w) + "x" + std::to_string(s.h);
}

// The view's five stops, top to bottom; each turn of the wheel moves it on to the next.
constexpr int kStops = 5;
std::string StopName(int stop) {
    return "view-stop" + std::to_string(stop);
}

// The main view at every stop, dragged from the top one down to the last and back. Walkers
// cash in all along (the screens before take long enough for the first to arrive), so
// each stop waits for their rising amounts before its layout is printed.
void ViewStops(std::ostream& script, const Shape& shape, const fs::path& shots) {
    for (int stop = 0; stop < kStops; ++stop) {
        if (stop > 0) script << "scroll -4\n";
        script << "wait-still Main Camera 10\n";
        // The cash-in point is in view at the top stop at every shape.
        script << (stop == 0 ? "wait-text BrainsDirectional 90\n" : "wait 1.5\n");
        std::string name = ShapeName(shape) + "-" + StopName(stop);
        script << "ui-layout " << ShapeName(shape) << "/" << StopName(stop) << "\n";
        if (shape.screenshot) script << "screenshot " << (shots / (name + ".png")).string() << "\n";
    }
    for (int stop = 1; stop < kStops; ++stop) script << "scroll 4\nwait-still Main Camera 10\n";
}

// A game past its tutorial, in one window resized through every shape: at each shape the
// script opens every screen, then drags the view through its stops, and prints each layout
// as the engine computed it; the rules are checked in LayoutRules. The pictures of four
// shapes are taken in the test's own folder and copied to build/screenshots/.
TEST(DesktopLayout, EveryScreenFitsEveryShape) {
    if (!OnPath("Xvfb") || !OnPath("xdpyinfo"))
        GTEST_SKIP() << "Xvfb or xdpyinfo is not installed (tools/deps screen)";
    VirtualScreen screen("1600x2100");
    ASSERT_TRUE(screen.Up()) << "Xvfb did not start on " << screen.Name();

    TempFolder folder("foundry-layout");
    ASSERT_TRUE(folder.Made());
    const fs::path& work = folder.path();
    const fs::path shots = work / "shots";
    fs::create_directories(shots);
    fs::create_directories(work / "save");
    {
        std::ofstream save(work / "save" / "save.json");
        save << R"({"format": "undead-foundry-save", "version": 1, "keys": {"MainScene": {
            "Main": {"Undead_Creation_Sc": {"skulls": 75, "rated": true,
                     "income": {"coefficient": 512.5, "magnitude": 4}}},
            "Fabricators/Fabricator 1": {"Fabricator_Sc": {"level": 240}},
            "Fabricators/Fabricator 2": {"Fabricator_Sc": {"level": 120}},
            "Delivery Road/Deliveryman": {"Deliveryman_Sc": {"level": 180}},
            "GUI/Tutorial": {"Tutorial_Sc": {"phase": 29}}}}})";
    }
    // Every row of the earlier saves in use, one of them unreadable.
    for (const char* suffix :
         {".backup-10m", ".backup-1d", ".backup-1w", ".before-import-20251230-101500",
          ".before-import-20251231-101500", ".before-import-20251231-201500"})
        fs::copy_file(work / "save" / "save.json",
                      work / "save" / ("save.json" + std::string(suffix)));
    std::ofstream(work / "save" / "save.json.backup-1h") << "{\"format\": \"undead-foundry-save\"";
    {
        std::ofstream script(work / "script.txt");
        for (const Shape& shape : kShapes) {
            script << "size " << ShapeName(shape) << "\nwait 0.3\n";
            for (const Screen& s : kScreens) {
                std::string dump = ShapeName(shape) + "/" + s.name;
                script << s.open << "wait 0.4\nui-layout " << dump << "\n";
                if (shape.screenshot)
                    script << "screenshot "
                           << (shots / (ShapeName(shape) + "-" + s.name + ".png")).string() << "\n";
                script << s.close;
            }
            ViewStops(script, shape, shots);
        }
        script << "quit\n";
    }
    std::string command =
        "DISPLAY=" + screen.Name() + " SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 \"" +
        FOUNDRY_DESKTOP_BIN "\" --assets \"" FOUNDRY_ROOT
                            "/assets\" --size 360x640 --scene MainScene --save-dir \"" +
        (work / "save").string() + "\" --script \"" + (work / "script.txt").string() + "\"";
    FILE* game = popen(command.c_str(), "r");
    ASSERT_NE(game, nullptr);
    std::map<std::string, Dump> dumps;
    char line[1024];
    while (std::fgets(line, sizeof line, game)) layout_rules::ParseLine(line, dumps);
    int status = pclose(game);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the script did not run through";

    auto has = [](const Dump& d, const char* kind, const std::string& path = "") {
        return std::any_of(d.items.begin(), d.items.end(), [&](const layout_rules::Item& i) {
            return i.kind == kind && (path.empty() || i.path == path);
        });
    };
    for (const Shape& shape : kShapes) {
        for (const Screen& s : kScreens) {
            std::string name = ShapeName(shape) + "/" + s.name;
            SCOPED_TRACE(name);
            EXPECT_TRUE(has(dumps[name], "text")) << "nothing laid out";
            for (const std::string& b : layout_rules::Check(shape, dumps[name])) ADD_FAILURE() << b;
        }
        std::vector<Dump> stops;
        for (int stop = 0; stop < kStops; ++stop) {
            std::string name = ShapeName(shape) + "/" + StopName(stop);
            SCOPED_TRACE(name);
            Dump& d = dumps[name];
            d.views = true;
            EXPECT_TRUE(has(d, "world-box")) << "no world laid out";
            if (stop == 0) {
                EXPECT_TRUE(has(d, "floater")) << "no rising amount seen";
            }
            // Fabricator 1 at the top stop, Fabricator 20 at the last.
            if (stop == 0 || stop == kStops - 1) {
                EXPECT_TRUE(has(d, "world-box", stop == 0 ? "Fabricators/0/0" : "Fabricators/19/0"))
                    << "the view is not at its stop";
            }
            for (const std::string& b : layout_rules::Check(shape, d)) ADD_FAILURE() << b;
            stops.push_back(d);
        }
        SCOPED_TRACE(ShapeName(shape) + "/every stop");
        for (const std::string& b : layout_rules::CheckKeptInView(shape, stops)) ADD_FAILURE() << b;
    }
    KeepAllForPeople(shots);
}

}  // namespace

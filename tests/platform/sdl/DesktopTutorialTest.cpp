/*
 * Plays the desktop game in a real window on a virtual X screen, each test with its own temporary
 * save folder. A test writes a script, starts the game on it and judges the run by its exit code,
 * by the pictures it took or by the save file. Where the mouse or the window has to be worked from
 * outside, the game's output is read while it runs: a layout line is the cue for the test to act
 * with xdotool, and the script then waits for the effect. The tests are skipped when the tools
 * they need are not installed.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include "TempFolder.h"
#include "platform/sdl/KeptPictures.h"
#include "platform/sdl/VirtualScreen.h"

namespace {

namespace fs = std::filesystem;

// Colours of a PNG, or none if it cannot be read.
std::set<Uint32> ColoursOf(const fs::path& png) {
    std::set<Uint32> colours;
    SDL_Surface* loaded = IMG_Load(png.string().c_str());
    if (!loaded) return colours;
    // Converted to four bytes a pixel whatever format the PNG has, since the loop below reads each
    // pixel as one Uint32.
    SDL_Surface* shot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!shot) return colours;
    for (int y = 0; y < shot->h; ++y) {
        // Rows are stepped by pitch and not by width, because a surface may pad its rows.
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(shot->pixels) +
                                                          y * shot->pitch);
        for (int x = 0; x < shot->w; ++x) colours.insert(row[x]);
    }
    SDL_FreeSurface(shot);
    return colours;
}

// A missing file gives an empty string, not an error.
std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A new game in a window on a virtual screen: the start scene, the main scene, then the
// tutorial's pointer clicked with the mouse (xdotool) where the game draws it.
TEST(DesktopTutorial, ANewGameOpensAndTheTutorialPointerTakesARealClick) {
    if (!OnPath("Xvfb") || !OnPath("xdotool") || !OnPath("xdpyinfo"))
        GTEST_SKIP() << "Xvfb, xdotool or xdpyinfo is not installed (tools/deps screen)";
    VirtualScreen screen("800x1100");
    ASSERT_TRUE(screen.Up()) << "Xvfb did not start on " << screen.Name();

    // The pictures are taken into the test's own folder and read back from there.
    TempFolder folder("foundry-tutorial");
    ASSERT_TRUE(folder.Made());
    const fs::path& work = folder.path();
    const fs::path shots = work / "shots";
    fs::create_directories(shots);
    fs::create_directories(work / "save");
    const char* names[] = {"start", "main", "deliveryman"};
    {
        // The stream lives in this block alone, so the script is flushed and closed before the
        // game reads it.
        std::ofstream script(work / "script.txt");
        script << "wait 0.5\nscreenshot " << (shots / "start.png").string() << "\n"
               << "wait-scene MainScene 60\nwait 1.5\nscreenshot " << (shots / "main.png").string()
               << "\n"
               // The first pointer is tapped by the script.
               << "tap GUI/#7/#0\nwait-inactive GUI/#7 5\nwait-active GUI/#7 30\n"
               // The second is clicked with the mouse by this test.
               << "layout GUI/#7/#0\nwait-inactive GUI/#7 30\nwait-active GUI/#7 60\n"
               << "tap GUI/#7/#0\nwait 1\nscreenshot " << (shots / "deliveryman.png").string()
               << "\nquit\n";
    }
    std::string command =
        "DISPLAY=" + screen.Name() + " SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 \"" +
        FOUNDRY_DESKTOP_BIN "\" --assets \"" FOUNDRY_ROOT "/assets\" --size 540x960 --save-dir \"" +
        (work / "save").string() + "\" --script \"" + (work / "script.txt").string() + "\"";
    // popen and not system, because the test has to answer a line of output while the game is
    // still running.
    FILE* game = popen(command.c_str(), "r");
    ASSERT_NE(game, nullptr);
    char line[256];
    int clicks = 0;
    // Ends when the game closes its output. The script is waiting for the pointer to go away while
    // the loop body runs, so the click must be made here and not after the loop.
    while (std::fgets(line, sizeof line, game)) {
        std::istringstream words(line);
        std::string verb, path;
        float x = 0, y = 0;
        // Other output is skipped. Splitting by words works because the path asked for, GUI/#7/#0,
        // has no space in it.
        if (!(words >> verb >> path >> x >> y) || verb != "layout") continue;
        // The window is 540 by 960, so the last pixel inside it is 539, 959. A click outside would
        // miss the game and only show as a script that timed out.
        EXPECT_TRUE(x >= 0 && x < 540 && y >= 0 && y < 960)
            << "the pointer is drawn off the window: " << line;
        // The search waits for the window to exist and %1 stands for the first one found. With
        // --window the coordinates count from the window's corner, so the printed position can be
        // used as it is, cut to whole pixels: 269.5 becomes 269.
        std::string click =
            "DISPLAY=" + screen.Name() +
            " xdotool search --sync --name 'Undead Foundry' mousemove --window %1 " +
            std::to_string(static_cast<int>(x)) + " " + std::to_string(static_cast<int>(y)) +
            " click 1";
        EXPECT_EQ(std::system(click.c_str()), 0) << click;
        ++clicks;
    }
    // Waits for the game to exit, so the pictures are complete when they are read below.
    int status = pclose(game);
    // The script has one layout line, so any other count means that it was not reached or was not
    // understood.
    EXPECT_EQ(clicks, 1);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the script did not run through: the click did not reach the pointer, or a step failed";

    // Holds whole file contents. Identical pictures fall together in the set, so its size equals
    // the number of names only if all of them differ.
    std::set<std::string> pictures;
    for (const char* n : names) {
        fs::path png = shots / (std::string(n) + ".png");
        SCOPED_TRACE(png.string());
        // A blank frame has one colour, and a missing or unreadable picture counts as none, so
        // both fail here.
        EXPECT_GT(ColoursOf(png).size(), 50u) << "blank";
        pictures.insert(Bytes(png));
    }
    EXPECT_EQ(pictures.size(), std::size(names)) << "two screens look the same";
    KeepAllForPeople(shots);
}

// A game past its tutorial, saved with the first fabricator at level 12: the window opens it
// and the script goes through the screens a player opens most.
TEST(DesktopScreens, AGameInProgressShowsEachScreen) {
    if (!OnPath("Xvfb") || !OnPath("xdpyinfo"))
        GTEST_SKIP() << "Xvfb or xdpyinfo is not installed (tools/deps screen)";
    VirtualScreen screen("800x1100");
    ASSERT_TRUE(screen.Up()) << "Xvfb did not start on " << screen.Name();

    TempFolder folder("foundry-screens");
    ASSERT_TRUE(folder.Made());
    const fs::path& work = folder.path();
    const fs::path shots = work / "shots";
    fs::create_directories(shots);
    fs::create_directories(work / "save");
    {
        // Written before the game starts, so it opens as a game in progress. The block closes the
        // file in time.
        std::ofstream save(work / "save" / "save.json");
        save << R"({"format": "undead-foundry-save", "version": 1, "keys": {"MainScene": {
            "Main": {"Undead_Creation_Sc": {"skulls": 75, "rated": true,
                     "income": {"coefficient": 5.0, "magnitude": 1}}},
            "Fabricators/Fabricator 1": {"Fabricator_Sc": {"level": 12}},
            "Delivery Road/Deliveryman": {"Deliveryman_Sc": {"level": 9}},
            "GUI/Tutorial": {"Tutorial_Sc": {"phase": 29}}}}})";
    }
    const char* names[] = {"main-in-progress", "fabricator", "research", "shop", "settings"};
    // Used by the script and by the checks, so both mean the same file.
    auto shot = [&](const char* n) { return (shots / (std::string(n) + ".png")).string(); };
    {
        std::ofstream script(work / "script.txt");
        // Each screen is waited for before its picture is taken, with another half second for it
        // to settle. One screen is closed, and waited for until it is gone, before the next is
        // opened, so that the taps reach the main screen's buttons.
        script << "wait 2\nscreenshot " << shot("main-in-progress") << "\n"
               << "tap Fabricators/Fabricator 1\nwait-active GUI/#1 5\nwait 0.5\n"
               << "screenshot " << shot("fabricator") << "\n"
               << "tap GUI/#1/#8/#1\nwait-active GUI/#1/#9 5\nwait 0.5\n"
               << "screenshot " << shot("research") << "\n"
               << "tap GUI/#1/#9/#0/#1\nwait 0.3\ntap GUI/#1/#8/#0\nwait-inactive GUI/#1 5\n"
               << "tap GUI/#0/Shop Button\nwait-active GUI/#4 5\nwait 0.5\n"
               << "screenshot " << shot("shop") << "\n"
               << "tap GUI/#4/#0/#3\nwait-inactive GUI/#4 5\n"
               << "tap GUI/#0/Settings Button\nwait-active GUI/#5 5\nwait 0.5\n"
               << "screenshot " << shot("settings") << "\nquit\n";
    }
    // Nothing has to be answered during this run, so system is enough and the output is thrown
    // away.
    std::string command =
        "DISPLAY=" + screen.Name() + " SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 \"" +
        FOUNDRY_DESKTOP_BIN "\" --assets \"" FOUNDRY_ROOT
                            "/assets\" --size 540x960 --scene MainScene --save-dir \"" +
        (work / "save").string() + "\" --script \"" + (work / "script.txt").string() +
        "\" >/dev/null";
    // Stops the test on failure, as the pictures after the failed step would be missing.
    ASSERT_EQ(std::system(command.c_str()), 0) << "the script did not run through";

    std::set<std::string> pictures;
    for (const char* n : names) {
        SCOPED_TRACE(shot(n));
        EXPECT_GT(ColoursOf(shot(n)).size(), 50u) << "blank";
        pictures.insert(Bytes(shot(n)));
    }
    EXPECT_EQ(pictures.size(), std::size(names)) << "two screens look the same";
    KeepAllForPeople(shots);
}

// Time is paid once, in a real window: hidden (unmapped, as a minimised window is), the game
// stops and is saved; shown again, it offers the time away as offline income.
TEST(DesktopSuspend, AHiddenWindowIsOfferedItsTimeAwayWhenShownAgain) {
    if (!OnPath("Xvfb") || !OnPath("xdotool") || !OnPath("xdpyinfo"))
        GTEST_SKIP() << "Xvfb, xdotool or xdpyinfo is not installed (tools/deps screen)";
    VirtualScreen screen("800x1100");
    ASSERT_TRUE(screen.Up()) << "Xvfb did not start on " << screen.Name();
    TempFolder folder("foundry-suspend");
    ASSERT_TRUE(folder.Made());
    const fs::path& work = folder.path();
    fs::create_directories(work / "save");
    {
        std::ofstream save(work / "save" / "save.json");
        save << R"({"format": "undead-foundry-save", "version": 1, "keys": {"MainScene": {
            "Main": {"Undead_Creation_Sc": {"rated": true,
                     "parts": {"coefficient": 5.0, "magnitude": 3}}},
            "Fabricators/Fabricator 1": {"Fabricator_Sc": {"level": 12}},
            "Delivery Road/Deliveryman": {"Deliveryman_Sc": {"level": 9}},
            "GUI/Tutorial": {"Tutorial_Sc": {"phase": 29}}}}})";
    }
    {
        // The wait-inactive has to come before the layout line: an offer already open at the start
        // would satisfy the last wait without the window ever being hidden.
        std::ofstream script(work / "script.txt");
        // No offer at start (the save never lost focus); the test hides the window on the
        // layout line and shows it two seconds later.
        script << "wait 1\nwait-inactive GUI/#8 1\nlayout GUI/#0/Shop Button\nwait 1\n"
               << "wait-active GUI/#8 20\nquit\n";
    }
    std::string command =
        "DISPLAY=" + screen.Name() + " SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 \"" +
        FOUNDRY_DESKTOP_BIN "\" --assets \"" FOUNDRY_ROOT
                            "/assets\" --size 540x960 --scene MainScene --save-dir \"" +
        (work / "save").string() + "\" --script \"" + (work / "script.txt").string() + "\"";
    FILE* game = popen(command.c_str(), "r");
    ASSERT_NE(game, nullptr);
    char line[256];
    int hidden = 0;
    // The search does not ask for visible windows only, so it finds the window again while it is
    // unmapped, which the second command needs.
    const std::string xdotool =
        "DISPLAY=" + screen.Name() + " xdotool search --sync --name 'Undead Foundry' ";
    while (std::fgets(line, sizeof line, game)) {
        // Only the start of the line is compared. This path, GUI/#0/Shop Button, contains a space,
        // so reading a path and two numbers word by word would fail on "Button".
        if (std::string(line).rfind("layout ", 0) != 0) continue;
        // Taken before the window is hidden, as the time the later save has to beat.
        const auto saved = fs::last_write_time(work / "save" / "save.json");
        EXPECT_EQ(std::system((xdotool + "windowunmap --sync %1").c_str()), 0);
        // Serves two ends: it gives the game time to write its save, and it is the time away that
        // the offer is made for.
        std::this_thread::sleep_for(std::chrono::seconds(2));
        // Checked while the window is still hidden, so a save made on its return or on quitting
        // cannot pass for this one.
        EXPECT_GT(fs::last_write_time(work / "save" / "save.json"), saved) << "not saved";
        EXPECT_EQ(std::system((xdotool + "windowmap --sync %1").c_str()), 0);
        ++hidden;
    }
    int status = pclose(game);
    EXPECT_EQ(hidden, 1);
    // The script ends with a wait for the offer, so the exit code tells whether it appeared.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "no offline income was offered after the window came back";
}

}  // namespace

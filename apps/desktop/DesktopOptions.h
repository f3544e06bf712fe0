#pragma once

#include <optional>
#include <string>
#include <vector>

// Command line of the desktop game.
struct DesktopOptions {
    std::string assets = "assets";
    unsigned seed = 1;
    int width = 540, height = 960;  // window at start, pixels
    std::string script;             // timed actions (DesktopScript), then exit
    std::string screenshot;         // write a PNG after `frames` frames, then exit
    int frames = 60;                // frames before the screenshot (fixed 1/60 s steps)
    int walkers = 0;                // demo: dressed walkers in view
    bool software = false;          // SDL's software renderer
    bool defaultRenderer = false;   // --bench with the renderer SDL picks, not the software one
    bool bench = false;             // frame-time benchmark, then exit
    std::vector<int> benchWalkers{50, 500, 2000};
    int benchFrames = 120;
    std::string saveDir;               // empty: --save-dir, then the variable, then XDG
    std::string importSave;            // a save file to continue, checked, before the game starts
    std::string exportSave;            // where to copy the save when the game closes
    std::string scene = "StartScene";  // the scene the game opens on
    bool verbose = false;              // echo every log line, not only warnings
    bool help = false;
};

std::optional<DesktopOptions> ParseDesktopOptions(int argc, char** argv, std::string& error);
const char* DesktopUsage();

#pragma once

#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Resources.h"

// The app's life-cycle requests, recorded for the backend to carry out.
struct App {
    bool quitRequested = false;
    bool sentToBack = false;
    std::vector<std::string> openedUrls;

    void Quit() { quitRequested = true; }
    void OpenURL(const std::string& url) { openedUrls.push_back(url); }
    void MoveTaskToBack() { sentToBack = true; }
};

// Everything a scene reaches outside itself. One per running game; backends advance
// the clock and feed input, the game reads and calls.
struct Runtime {
    Clock clock;
    Log log;
    Random random;
    Resources resources;
    App app;
    Input input;
};

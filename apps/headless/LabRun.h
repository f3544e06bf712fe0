#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "PlayerModel.h"
#include "platform/services/DateTime.h"

// One run of the balance lab: a player model plays a new game for a stretch of game time on
// the real game, and the run's folder gets
//   timeline.csv    one row per game minute (LabRecord::kTimelineHeader)
//   milestones.csv  the game second each milestone was first reached
//   sessions.csv    each launch: when, how the save loaded, the offline income collected
//   actions.log     what the player did
//   save/           the save folder of the models that close the game between sessions
// The same options give the same files, byte for byte.
struct LabRunOptions {
    PlayerModel model = PlayerModel::Autoplay;
    unsigned seed = 1;
    double duration = 3600;  // game seconds
    std::string assets = "assets";
    std::filesystem::path out;
    DateTime start = DateTime::FromCivil(2026, 1, 1, 12);
    // The game second the first launch is at (a run that continues a save starts later).
    double from = 0;
    // One session whatever the model, saved at its end into out/save (the branches of
    // RunOnlineOffline continue it).
    bool keepSave = false;
    // Called after each session has closed, with the save file it wrote.
    std::function<void(int session, const std::filesystem::path& save)> closed;
};

struct LabRunResult {
    bool ok = false;
    std::string error;
    int sessions = 0;
    int savesLoaded = 0;   // launches that read the game saved by the one before
    double income = 0;     // the income total at the end
    double earned = 0;     // all income that came in while playing
    double collected = 0;  // offline income collected
};

LabRunResult RunLab(const LabRunOptions& options);

// The same hours spent playing and spent away. The model plays options.duration (out/warmup),
// the game is saved, and from that save it plays on for awaySeconds (out/online), plays them
// buying nothing (out/online-idle), and stays closed for them before a launch that collects
// the offline income (out/offline). out/onoff.csv gets one row: what each earned (all income
// that came in while playing; the offline income collected) and the ratios.
struct OnlineOfflineResult {
    bool ok = false;
    std::string error;
    double online = 0, idle = 0, offline = 0;
};
OnlineOfflineResult RunOnlineOffline(const LabRunOptions& options, double awaySeconds);

// Game seconds from a text such as "90", "45s", "30m", "12h" or "30d"; false on anything else
// (negative, not finite, an unknown unit).
bool ParseGameDuration(const std::string& text, double& seconds);

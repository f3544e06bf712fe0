#pragma once

#include <optional>
#include <string>

#include "PlayerModel.h"
#include "platform/services/DateTime.h"

// Command line of the headless game.
struct HeadlessOptions {
    double warp = 60;       // game seconds per real second; 0 runs as fast as it can
    double duration = 120;  // game seconds to run
    unsigned seed = 1;
    std::string assets = "assets";
    std::string saveDir;  // where save.json lives; empty: $UNDEAD_FOUNDRY_SAVE_DIR, else no save
    std::optional<int> deliverymanLevel;  // demo: start with the deliveryman hired
    std::optional<int> tutorialPhase;     // demo: start at this tutorial phase
    std::optional<double> income;         // demo: start with this income total
    std::string importSave;               // a save file to continue, checked, before the run
    std::string exportSave;               // where to copy the save at the end of the run
    double away = 0;        // seconds between the saved game's last moment and this run, finite,
                            // 0 to kMaxAwaySeconds
    bool autoplay = false;  // play the tutorial, then keep buying
    PlayerModel model = PlayerModel::Autoplay;  // how the autoplayer plays (--model)
    std::string labOut;  // a balance-lab run writing its files into this folder (LabRun.h)
    std::optional<double> labAway;  // with labOut: seconds played on, and away, after the run
    bool help = false;
};

// The most --away takes: the whole span of dates a save can hold (years 1 to 9999), in seconds.
constexpr double kMaxAwaySeconds = 315'537'897'599;

// The date a run resumes at: from, plus awaySeconds. Nothing when that passes the last date a save
// can hold (DateTime::MaxValue), which the reader would refuse at the next launch.
std::optional<DateTime> ResumeDate(DateTime from, double awaySeconds);

// Parses argv; on a bad flag returns nothing and fills error.
std::optional<HeadlessOptions> ParseHeadlessOptions(int argc, char** argv, std::string& error);
const char* HeadlessUsage();

#pragma once

#include <string>
#include <vector>

#include "platform/services/DateTime.h"

struct Runtime;
class Scene;

// Save files brought into the game from outside (the settings screen's import, the
// --import-save flag) and taken out of it (export).
namespace SaveImport {

struct Check {
    bool accepted = false;
    std::string reason;                // refused: why, in a few words for the player
    std::vector<std::string> details;  // the reader's warnings about the file, for the log
    std::string summary;               // accepted: what the game holds ("income 1.2M, 7 skulls")
    DateTime saved;  // accepted: when the game was saved (its offline moment); unset if unknown
};

// Reads bytes with the save reader and its bounds, exactly as a launch of sceneName would load
// them, but into a scene of its own: the running game and its save are untouched. Accepted only
// when the reader would load the file in full; a file it would keep aside (not JSON, not a save,
// unsound values) or one without a game for the scene is refused. name is for the log lines.
Check CheckBytes(Runtime& live, const std::string& sceneName, const std::string& name,
                 const std::string& bytes);

// Makes bytes (already checked) the saved game, keeping the current save aside as
// save.json.before-import-YYYYMMDD-hhmmss (keptAs; empty when there was none). All or nothing:
// false with error when a step fails, and the current save then stays where it was.
bool Replace(Runtime& live, const std::string& bytes, DateTime now, std::string& keptAs,
             std::string& error);

// The save file as the save store last wrote it, byte for byte.
bool CurrentSave(Runtime& live, std::string& bytes, std::string& error);

}  // namespace SaveImport

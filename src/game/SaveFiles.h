#pragma once

#include <string>

class GameSession;

// The --import-save and --export-save flags of the desktop and headless games: one save file
// that travels between every build.
namespace SaveFiles {

// Before the game starts (no scene loaded yet): reads path, checks it with the save reader as
// the settings screen's import does, keeps the current save aside and makes the file the save.
// False, nothing replaced, with the reason in report; report says what was done otherwise.
bool ImportFrom(GameSession& session, const std::string& path, std::string& report);

// After the game has closed (and saved): copies the save file, byte for byte, to path.
bool ExportTo(GameSession& session, const std::string& path, std::string& report);

}  // namespace SaveFiles

#pragma once

#include <string>

class FileLock;
class GameSession;

// The save folder of the desktop and headless games, and their --import-save and --export-save
// flags: one save file that travels between every build.
namespace SaveFiles {

// One game per save folder: locks FOLDER/save.lock (making the folder) for the life of lock,
// before anything in the folder is read or written. False, with the message for the player in
// report, when another game runs on that folder. A folder that cannot be locked at all (a
// read-only one) only fills report with a warning, and the game goes on.
bool LockFolder(const std::string& folder, FileLock& lock, std::string& report);
inline constexpr const char* kLockName = "save.lock";

// Before the game starts (no scene loaded yet): reads path, checks it with the save reader as
// the settings screen's import does, keeps the current save aside and makes the file the save.
// False, nothing replaced, with the reason in report; report says what was done otherwise.
bool ImportFrom(GameSession& session, const std::string& path, std::string& report);

// After the game has closed (and saved): copies the save file, byte for byte, to path.
bool ExportTo(GameSession& session, const std::string& path, std::string& report);

}  // namespace SaveFiles

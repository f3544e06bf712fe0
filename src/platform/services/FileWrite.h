#pragma once

#include <string>

// Whole-file writes for the save files on disk. A file is written under a new name made
// exclusively (mkstemp: O_CREAT | O_EXCL, so no existing file or planted link is ever opened),
// synced, then renamed over its final name, so a reader only ever sees a whole file.
namespace FileWrite {
// "what: the system's reason", for errno failures.
std::string ErrnoText(const std::string& what);
// Makes folder and its parents (mode 0755); existing ones are fine.
bool MakeFolders(const std::string& folder, std::string& error);
// Writes text to a new file named templ + six unique characters, synced to the disk. Returns
// its path, or "" with error filled (nothing is left behind).
std::string WriteNewFile(const std::string& templ, const std::string& text, std::string& error);
// Syncs a folder, so that a rename inside it reaches the disk.
void SyncFolder(const std::string& folder);
// Writes text to path through a new file templ + six characters in path's folder, then renames
// it over path and syncs the folder.
bool ReplaceFile(const std::string& path, const std::string& templ, const std::string& text,
                 std::string& error);
}  // namespace FileWrite

#pragma once

#include <string>
#include <vector>

#include "persistence/SaveImport.h"
#include "platform/services/SaveBackups.h"

struct Runtime;

// The earlier saves kept beside the save (SaveBackups), as the settings screen offers them: each
// read with the save reader exactly as an import checks a file, and a chosen one made the save
// by the import's own path.
namespace EarlierSaves {

struct Entry {
    SaveBackups::Backup backup;
    SaveImport::Check check;  // not accepted: it cannot be chosen (check.reason says why)
};

// Every earlier save there is, in SaveBackups::List order, each checked as a launch of
// sceneName would load it.
std::vector<Entry> List(Runtime& live, const std::string& sceneName);

// Reads the earlier save by that suffix and checks it again (it may have changed since it was
// listed). False, with the reason in check.reason, when it cannot be chosen.
bool Take(Runtime& live, const std::string& sceneName, const std::string& suffix,
          std::string& bytes, SaveImport::Check& check);

// Makes bytes (taken above, before the game saves: a save may refresh the very slot they came
// from) the save, as an import does: the current save is kept aside as
// save.json.before-import-YYYYMMDD-hhmmss (keptAs; empty when there was none), an earlier save in
// its turn, and the oldest import copies beyond the bound are removed. False, nothing replaced,
// with error.
bool Restore(Runtime& live, const std::string& bytes, std::string& keptAs, std::string& error);

}  // namespace EarlierSaves

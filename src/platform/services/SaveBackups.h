#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "platform/services/DateTime.h"

class Log;
class SaveMedium;

// Earlier saves kept beside the save, so that a bad import, a fault or a mistaken reset can be
// undone from the settings screen.
//
// A ring of four slots by age. Just before the save is replaced, each slot whose copy is its age
// old or older (a copy exactly 10 minutes old is replaced; one of 9:59 is not) takes a copy of
// the save about to be replaced. So each slot holds a game from at most about its age ago
// (plus one save interval), and never the same game as the save being written.
//
// Beside them, the saves an import kept aside (save.json.before-import-YYYYMMDD-hhmmss): the
// newest kMaxBeforeImport stay, older ones are removed.
//
// Bound: records are only ever byte copies of one save each, in a fixed number of names
// (kSlotCount slots + kMaxBeforeImport import copies), plus an index of a few dozen bytes. So
// what is kept beside the save never exceeds kMaxBackups times the largest save, and a record
// beside the save is never written over the save itself (its suffix is never empty).
namespace SaveBackups {

struct Slot {
    const char* name;      // "10m": in the index and the record's name
    const char* suffix;    // ".backup-10m"
    std::int64_t seconds;  // the age at which its copy is replaced
    const char* wording;   // for the player: "10 minutes ago"
};
inline constexpr Slot kSlots[] = {
    {"10m", ".backup-10m", 600, "10 minutes ago"},
    {"1h", ".backup-1h", 3600, "1 hour ago"},
    {"1d", ".backup-1d", 86400, "1 day ago"},
    {"1w", ".backup-1w", 604800, "1 week ago"},
};
inline constexpr std::size_t kSlotCount = std::size(kSlots);
inline constexpr std::size_t kMaxBeforeImport = 3;
inline constexpr std::size_t kMaxBackups = kSlotCount + kMaxBeforeImport;
// When each slot took its copy: {"format": "undead-foundry-backups", "version": 1,
// "taken": {"10m": TICKS, ...}}. A slot whose moment is unknown or later than now (the clock
// was set back) counts as taken now: it is kept one more full age rather than replaced at once.
inline constexpr const char* kIndexSuffix = ".backups";
inline constexpr const char* kBeforeImportPrefix = ".before-import-";

// Just before the medium's save is replaced (the store's Save): refreshes the slots that are due
// and trims the import copies. Failures are logged; the save goes ahead whatever happens here.
void BeforeSave(SaveMedium& medium, DateTime now, Log& log);

// Removes the import copies beyond the newest kMaxBeforeImport.
void TrimBeforeImport(SaveMedium& medium, Log& log);

struct Backup {
    std::string suffix;   // names it on the medium
    std::string wording;  // "10 minutes ago", "before an import"
    DateTime taken;       // when the ring took it, or the import's moment (from its name)
};
// The backups there are: the slots in order of age, then the import copies, newest first.
std::vector<Backup> List(SaveMedium& medium);

}  // namespace SaveBackups

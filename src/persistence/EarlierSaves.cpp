/*
 * Lists the backups kept beside the save, checks them and puts a chosen one in the save's place.
 * List and Take both read through ReadBackup and let SaveImport::CheckBytes judge the bytes.
 * Restore checks nothing itself, so it must be given bytes that Take accepted.
 */
#include "persistence/EarlierSaves.h"

#include "platform/engine/Runtime.h"

namespace EarlierSaves {

namespace {
// The record's bytes, or a refused check saying why there are none.
bool ReadBackup(SaveMedium& medium, const std::string& suffix, std::string& bytes,
                std::string& reason, Log& log) {
    std::string error;
    switch (medium.ReadBeside(suffix, bytes, error)) {
        case SaveMedium::ReadResult::Read:
            return true;
        case SaveMedium::ReadResult::Missing:
            reason = "it is no longer there";
            return false;
        case SaveMedium::ReadResult::Failed:
        case SaveMedium::ReadResult::NotASave:
            reason = "it cannot be read";
            // The medium's own error goes only to the log; the caller gets the short reason.
            log.Warning("save: the earlier save " + medium.DescribeBeside(suffix) +
                        " cannot be read: " + error);
            return false;
    }
    return false;
}
}  // namespace

std::vector<Entry> List(Runtime& live, const std::string& sceneName) {
    std::vector<Entry> entries;
    SaveMedium& medium = live.saveStore.Medium();
    for (const SaveBackups::Backup& b : SaveBackups::List(medium)) {
        Entry e{b, {}};
        std::string bytes;
        // An unreadable backup is still listed: its reason is already in e.check, and accepted
        // keeps its default of false.
        if (ReadBackup(medium, b.suffix, bytes, e.check.reason, live.log))
            e.check =
                SaveImport::CheckBytes(live, sceneName, medium.DescribeBeside(b.suffix), bytes);
        entries.push_back(std::move(e));
    }
    return entries;
}

bool Take(Runtime& live, const std::string& sceneName, const std::string& suffix,
          std::string& bytes, SaveImport::Check& check) {
    SaveMedium& medium = live.saveStore.Medium();
    // ReadBackup sets only the reason, so an accepted left from an earlier call would survive a
    // failed read.
    check = SaveImport::Check{};
    if (!ReadBackup(medium, suffix, bytes, check.reason, live.log)) return false;
    check = SaveImport::CheckBytes(live, sceneName, medium.DescribeBeside(suffix), bytes);
    // A refused save still leaves its contents in bytes; go by the result.
    return check.accepted;
}

bool Restore(Runtime& live, const std::string& bytes, std::string& keptAs, std::string& error) {
    if (!SaveImport::Replace(live, bytes, live.clock.Now(), keptAs, error)) return false;
    // Trimming comes after the replacement, so a failed one removes no older copy.
    SaveBackups::TrimBeforeImport(live.saveStore.Medium(), live.log);
    return true;
}

}  // namespace EarlierSaves

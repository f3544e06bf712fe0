/*
 * Locks the save folder and moves whole saves in and out of the game's store. Every function
 * answers with a bool for control flow and a text in report; import and export also log that text,
 * while locking leaves it to the caller. An import runs read, check, replace and trim in that
 * order, and a failure in one of the first three returns before the next begins.
 */
#include "game/SaveFiles.h"

#include "game/GameSession.h"
#include "persistence/SaveImport.h"
#include "platform/services/FileLock.h"
#include "platform/services/FileWrite.h"
#include "platform/services/SaveBackups.h"
#include "platform/services/SaveTransfer.h"

namespace SaveFiles {

bool LockFolder(const std::string& folder, FileLock& lock, std::string& report) {
    report.clear();
    std::string error;
    // The lock is tried only once the folder exists; a folder that cannot be made counts as
    // Failed, with its error quoted in the warning.
    FileLock::Result result = FileWrite::MakeFolders(folder, error)
                                  ? lock.Take(folder + "/" + kLockName, error)
                                  : FileLock::Result::Failed;
    switch (result) {
        case FileLock::Result::Locked:
            return true;
        case FileLock::Result::Held:
            report = "the game is already running with the save folder " + folder +
                     "; close it first, or give this one another save folder (--save-dir)";
            return false;
        case FileLock::Result::Failed:
            report = "warning: the save folder " + folder + " could not be locked (" + error +
                     "); another copy of the game on it could write over this one's saves";
            // True with a filled report, so a caller must look at report even on success.
            return true;
    }
    return true;
}

bool ImportFrom(GameSession& session, const std::string& path, std::string& report) {
    Runtime& rt = session.runtime();
    std::string bytes, error;
    if (!SaveFile::Read(path, bytes, error)) {
        report = "save: not imported: " + error + "; nothing was replaced";
        rt.log.Warning(report);
        return false;
    }
    // The bytes checked here are the ones handed to Replace, so a file changed on disk in between
    // cannot get past the check.
    SaveImport::Check check = SaveImport::CheckBytes(rt, "MainScene", path, bytes);
    if (!check.accepted) {
        for (const std::string& d : check.details) rt.log.Warning("save: import check: " + d);
        report = "save: not imported: " + path + ": " + check.reason + "; nothing was replaced";
        rt.log.Warning(report);
        return false;
    }
    std::string keptAs;
    if (!SaveImport::Replace(rt, bytes, rt.clock.Now(), keptAs, error)) {
        // Unlike the two earlier failures, this one comes from the replacing step itself, so the
        // text makes no promise that nothing was replaced.
        report = "save: not imported: " + error;
        rt.log.Warning(report);
        return false;
    }
    SaveBackups::TrimBeforeImport(rt.saveStore.Medium(), rt.log);
    report = "save: imported " + path + " (" + check.summary + "); " +
             (keptAs.empty() ? "there was no game before it"
                             : "the previous game was kept as " + keptAs);
    rt.log.Info(report);
    return true;
}

bool ExportTo(GameSession& session, const std::string& path, std::string& report) {
    Runtime& rt = session.runtime();
    std::string bytes, error;
    // The order matters: path is not written unless the current save was obtained first.
    if (!SaveImport::CurrentSave(rt, bytes, error) ||
        !SaveFile::WriteAtomically(path, bytes, error)) {
        report = "save: not exported: " + error;
        rt.log.Warning(report);
        return false;
    }
    report = "save: exported the game to " + path;
    rt.log.Info(report);
    return true;
}

}  // namespace SaveFiles

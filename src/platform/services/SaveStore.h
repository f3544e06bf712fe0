#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/DateTime.h"
#include "platform/services/SaveRecord.h"

class Log;

// The records of one save key: per saved object path, per component type name, one record,
// in the order they were put.
class SaveDocument {
public:
    struct Entry {
        std::string object;     // path of the scene object (Scene::FindPath)
        std::string component;  // registered component type name
        SaveRecord record;
    };

    void Put(const std::string& key, const std::string& object, const std::string& component,
             SaveRecord record);
    // Null when the key holds no record for that object and component.
    const SaveRecord* Find(const std::string& key, const std::string& object,
                           const std::string& component) const;
    bool HasKey(const std::string& key) const { return keys_.count(key) != 0; }
    const std::vector<Entry>* Entries(const std::string& key) const;

    // The file form:
    //   {"format": "undead-foundry-save", "version": 1,
    //    "keys": {"MainScene": {"Main": {"Undead_Creation_Sc": {...record...}}, ...}}}
    nlohmann::ordered_json ToJson() const&;
    nlohmann::ordered_json ToJson() &&;  // moves the records into the file form
    // The bytes of the save file: the file form as compact JSON and a newline.
    std::string FileText() &&;
    // Throws SaveValueError when the document does not have that shape.
    static SaveDocument FromJson(const nlohmann::ordered_json& j);

    static constexpr int kVersion = 1;

private:
    std::map<std::string, std::vector<Entry>> keys_;
};

// Where a save lives and how it is replaced. The file medium writes a temporary file in the same
// folder, flushes it to the disk, renames it over the old file and flushes the folder, so a crash
// or a kill at any moment leaves either the old save or the new one, never a mix.
class SaveMedium {
public:
    virtual ~SaveMedium() = default;
    enum class ReadResult {
        Missing,
        Read,
        Failed,    // it could not be read (error says why); it may be a good save
        NotASave,  // something that cannot be a save sits in its place (error says what)
    };
    virtual ReadResult Read(std::string& text, std::string& error) = 0;
    // False, with error filled, when the old save is still in place.
    virtual bool WriteAtomically(const std::string& text, std::string& error) = 0;
    // Moves the current save aside under a name ending in suffix; returns that name, or "" when
    // it could not be moved.
    virtual std::string KeepAside(const std::string& suffix, std::string& error) = 0;
    // Copies the current save aside under a name ending in suffix, leaving it in place; returns
    // the copy's name, or "" when no copy could be made. A medium that cannot copy moves it
    // aside instead (the caller writes the sound part in its place at once either way).
    virtual std::string CopyAside(const std::string& suffix, std::string& error) {
        return KeepAside(suffix, error);
    }
    // Makes text the save and keeps the save it replaces aside under a name ending in suffix
    // (keptAs; "" when there was none). False, with error saying which step failed, when it
    // cannot: the current save is then still in place. This form copies the save aside (or
    // moves it, on a medium that cannot copy, and puts it back when the write fails).
    virtual bool ReplaceKeepingAside(const std::string& text, const std::string& suffix,
                                     std::string& keptAs, std::string& error);
    // Removes what interrupted writes left behind; once per launch, before the first write.
    virtual void CleanUp() {}

    // Records beside the save, each named by the save's own name plus a suffix
    // (".backup-10m", ".before-import-20260101-120000"): the earlier saves the player can go
    // back to. Suffixes are IsBesideSuffix; no call here ever reaches the save itself. A medium
    // that keeps no records beside the save lists none, reads none and refuses writes.
    //
    // The suffixes of the records beside the save that begin with prefix, in no order.
    virtual std::vector<std::string> ListBeside(const std::string& prefix);
    virtual ReadResult ReadBeside(const std::string& suffix, std::string& text, std::string& error);
    // Replaces the record whole or not at all. False, with error, when it was not written.
    virtual bool WriteBeside(const std::string& suffix, const std::string& text,
                             std::string& error);
    // False, with error, when the record is still there.
    virtual bool RemoveBeside(const std::string& suffix, std::string& error);
    // For log lines: the record's file path or key.
    virtual std::string DescribeBeside(const std::string& suffix) const {
        return Describe() + suffix;
    }
    // A suffix names a record beside the save: ".", then letters, digits, "-" and "_" in
    // parts joined by single dots. Never empty, so never the save's own name, and never a path.
    static bool IsBesideSuffix(const std::string& suffix);
    // For log lines: the file path, or "memory".
    virtual std::string Describe() const = 0;
    // False when saves go nowhere: then the game does not even build them.
    virtual bool Keeps() const { return true; }

    // A medium whose writes reach the disk after WriteAtomically returns (a browser's
    // database) numbers them: LastWrite is the number of the last one accepted, StateOf tells
    // whether that write, or a later one of the same save, is on the disk. Files and memory
    // are done when WriteAtomically returns: their writes are always durable.
    enum class WriteState { Pending, Durable, Failed };
    virtual std::uint64_t LastWrite() const { return 0; }
    virtual WriteState StateOf(std::uint64_t) const { return WriteState::Durable; }
    // A write that was accepted and failed later, once, with why (never for files and memory).
    virtual bool TakeLateFailure(std::string&) { return false; }
};

// A save file in folder/save.json. Each write goes to a new temporary file made exclusively
// (save.json.tmp-XXXXXX, never an existing name or a link), which is then renamed over it.
// Copies kept aside take the first free name of save.json + suffix, then -1, -2, ...: an
// existing name, a link included, is never written over.
class FileSaveMedium : public SaveMedium {
public:
    explicit FileSaveMedium(std::string folder);
    ReadResult Read(std::string& text, std::string& error) override;
    bool WriteAtomically(const std::string& text, std::string& error) override;
    std::string KeepAside(const std::string& suffix, std::string& error) override;
    std::string CopyAside(const std::string& suffix, std::string& error) override;
    // Records beside the save are plain files save.json + suffix in the same folder, written
    // like the save (a new temporary file renamed over them). Links are never followed: a link
    // by such a name is neither listed, read nor removed.
    std::vector<std::string> ListBeside(const std::string& prefix) override;
    ReadResult ReadBeside(const std::string& suffix, std::string& text,
                          std::string& error) override;
    bool WriteBeside(const std::string& suffix, const std::string& text,
                     std::string& error) override;
    bool RemoveBeside(const std::string& suffix, std::string& error) override;
    // The new save is written under a temporary name first, the current one gets a second name
    // (a hard link; a copy where the file system has no links), then the new one is renamed
    // over save.json: save.json is there, whole, at every moment.
    bool ReplaceKeepingAside(const std::string& text, const std::string& suffix,
                             std::string& keptAs, std::string& error) override;
    // Deletes temporary files of this game's writes that a crash or a kill left behind: plain
    // files named save.json.tmp-XXXXXX, untouched for kStaleSeconds (another copy of the game
    // may be writing one right now). Links and other names are left alone.
    void CleanUp() override;
    static constexpr int kStaleSeconds = 600;
    static constexpr const char* kTempPrefix = "save.json.tmp-";
    std::string Describe() const override { return path_; }

protected:
    // link(2): 0, or the errno (a file system without hard links, such as a memory card's,
    // says EPERM).
    virtual int Link(const std::string& from, const std::string& to);

private:
    std::string AsideName(const std::string& suffix, int n) const;
    // Gives from a second name, the first free one; "" with error when it cannot.
    std::string LinkAside(const std::string& from, const std::string& suffix, std::string& error);
    // Renames from to the first free name; "" with error when it cannot.
    std::string MoveAside(const std::string& from, const std::string& suffix, std::string& error);
    // Either of the two: by a link (link true) or by a rename, neither replacing a name.
    std::string NameAside(const std::string& from, const std::string& suffix, bool link,
                          std::string& error);

    std::string folder_;
    std::string path_;
};

// A save held in memory: tests, and a game started without a save folder.
class MemorySaveMedium : public SaveMedium {
public:
    ReadResult Read(std::string& text, std::string& error) override;
    bool WriteAtomically(const std::string& text, std::string& error) override;
    std::string KeepAside(const std::string& suffix, std::string& error) override;
    std::string CopyAside(const std::string& suffix, std::string& error) override;
    std::vector<std::string> ListBeside(const std::string& prefix) override;
    ReadResult ReadBeside(const std::string& suffix, std::string& text,
                          std::string& error) override;
    bool WriteBeside(const std::string& suffix, const std::string& text,
                     std::string& error) override;
    bool RemoveBeside(const std::string& suffix, std::string& error) override;
    bool ReplaceKeepingAside(const std::string& text, const std::string& suffix,
                             std::string& keptAs, std::string& error) override;
    std::string Describe() const override { return "memory"; }

    std::optional<std::string> text;            // the current save, if any
    std::vector<std::string> keptAside;         // saves moved or copied aside, oldest first
    std::map<std::string, std::string> beside;  // by suffix: the records beside the save,
                                                // those kept aside among them
    bool failWrites = false;                    // tests: the disk is full

private:
    std::string KeepBeside(const std::string& suffix);  // the free suffix the save went to
};

// No save at all: a simulation run without a save folder. Nothing is read or written.
class NoSaveMedium : public SaveMedium {
public:
    ReadResult Read(std::string&, std::string&) override { return ReadResult::Missing; }
    bool WriteAtomically(const std::string&, std::string&) override { return true; }
    std::string KeepAside(const std::string&, std::string&) override { return ""; }
    std::string Describe() const override { return "nowhere (no save folder)"; }
    bool Keeps() const override { return false; }
};

// The save store service: reads and writes whole save documents. A save that cannot be read is
// never overwritten: it is moved aside with a warning in the log before anything else is saved.
class SaveStore {
public:
    SaveStore();  // in memory until a medium is set

    void SetMedium(std::unique_ptr<SaveMedium> medium) { medium_ = std::move(medium); }
    SaveMedium& Medium() { return *medium_; }
    std::string Describe() const { return medium_->Describe(); }

    enum class LoadStatus {
        NoSave,  // a new game
        Loaded,
        Broken,  // the file could not be read; it was kept aside (or could not even be moved)
    };
    struct LoadResult {
        LoadStatus status = LoadStatus::NoSave;
        SaveDocument document;
        std::string problem;  // why a broken save could not be read
        std::string keptAs;   // where it was moved, "" when it could not be moved
    };
    // now names the kept-aside copy (save.json.broken-YYYYMMDD-hhmmss).
    LoadResult Load(Log& log, DateTime now);
    // Replaces the save atomically; false (old save kept, warning logged) on failure.
    bool Save(const SaveDocument& document, Log& log);
    bool Save(SaveDocument&& document, Log& log);  // the same, moving the records
    // The same, first keeping earlier saves beside it (SaveBackups): the game's own saves.
    bool Save(SaveDocument&& document, Log& log, DateTime now);
    // False when saves go nowhere (NoSaveMedium).
    bool Keeps() const { return medium_->Keeps(); }
    // The last save accepted, and whether it (or a later one) is on the disk yet.
    std::uint64_t LastWrite() const { return medium_->LastWrite(); }
    bool Durable(std::uint64_t write) const {
        return medium_->StateOf(write) == SaveMedium::WriteState::Durable;
    }
    // True, with a warning logged, when a save accepted earlier did not reach the disk.
    bool TakeLateFailure(Log& log);
    // Moves the current save aside (its contents are unsound); logs a warning naming the copy.
    std::string KeepAside(const std::string& problem, Log& log, DateTime now);
    // Copies the current save aside (some of its values are unsound) and leaves it in place, so
    // that the caller can at once replace it with what was sound. Logs a warning naming the copy.
    // When no copy can be made, the save is held: nothing is saved over it this session.
    std::string CopyAside(const std::string& problem, Log& log, DateTime now);
    // False once a save was found that must not be overwritten this session.
    bool CanSave() const { return !holdSaves_; }

    // Nesting a save may use: the document, its keys, objects, records, a list of records, a
    // record in it and a record in that take 8 levels; beyond this it is not a save of ours.
    static constexpr int kMaxDepth = 16;

    // The save folder: the flag if given, else $UNDEAD_FOUNDRY_SAVE_DIR, else
    // $XDG_DATA_HOME/undead-foundry, else ~/.local/share/undead-foundry. Empty when none can
    // be found (no HOME).
    static std::string ResolveFolder(const std::string& flag);
    static constexpr const char* kFolderVariable = "UNDEAD_FOUNDRY_SAVE_DIR";

private:
    void Refuse(LoadResult& result, const std::string& problem, Log& log, DateTime now);

    std::unique_ptr<SaveMedium> medium_;
    bool holdSaves_ = false;  // a broken save could not be moved aside: never overwrite it
};

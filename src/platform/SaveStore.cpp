/*
 * Keeps a save as records filed under key, object and component, and moves it between memory and a
 * medium, which is a file or a string. Load cleans up, reads, parses with a depth limit and checks
 * the document; unsound content is set aside and reported as Broken. Save turns the document into
 * text and hands it to the medium in one atomic write. The two share holdSaves_: when an existing
 * save can be neither read nor set aside, it is set and Save refuses to write. Load therefore has
 * to come before the first Save.
 */
#include "platform/SaveStore.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/FileWrite.h"
#include "platform/JsonDepth.h"
#include "platform/Log.h"

using nlohmann::ordered_json;

// ---------------------------------------------------------------- document

void SaveDocument::Put(const std::string& key, const std::string& object,
                       const std::string& component, SaveRecord record) {
    // A pair of object and component occurs once per key: a second Put replaces the record in
    // place and keeps its position.
    auto& entries = keys_[key];
    for (Entry& e : entries)
        if (e.object == object && e.component == component) {
            e.record = std::move(record);
            return;
        }
    entries.push_back({object, component, std::move(record)});
}

// The pointer leads into the entry list, so a later Put under the same key may invalidate it.
const SaveRecord* SaveDocument::Find(const std::string& key, const std::string& object,
                                     const std::string& component) const {
    auto it = keys_.find(key);
    if (it == keys_.end()) return nullptr;
    for (const Entry& e : it->second)
        if (e.object == object && e.component == component) return &e.record;
    return nullptr;
}

const std::vector<SaveDocument::Entry>* SaveDocument::Entries(const std::string& key) const {
    auto it = keys_.find(key);
    return it == keys_.end() ? nullptr : &it->second;
}

namespace {
// Writes the header that FromJson checks. Raising kVersion makes it refuse the saves already on
// disk.
ordered_json FileForm(ordered_json keys) {
    ordered_json j = ordered_json::object();
    j["format"] = "undead-foundry-save";
    j["version"] = SaveDocument::kVersion;
    j["keys"] = std::move(keys);
    return j;
}
}  // namespace

ordered_json SaveDocument::ToJson() const& {
    // The rvalue version below empties the document, so this one works on a copy.
    SaveDocument copy = *this;
    return std::move(copy).ToJson();
}

ordered_json SaveDocument::ToJson() && {
    ordered_json keys = ordered_json::object();
    for (auto& [key, entries] : keys_) {
        ordered_json objects = ordered_json::object();
        // Groups the flat list by object: entries A/x, B/y, A/z become A with x and z, then B with
        // y, and that is their order after the next load. The records are moved out, which is why
        // keys_ is cleared afterwards.
        for (Entry& e : entries) objects[e.object][e.component] = std::move(e.record).TakeJson();
        keys[key] = std::move(objects);
    }
    keys_.clear();
    return FileForm(std::move(keys));
}

std::string SaveDocument::FileText() && {
    // Compact: a full army's save is a third smaller than indented, and the browser's store is
    // small.
    return std::move(*this).ToJson().dump() + "\n";
}

SaveDocument SaveDocument::FromJson(const ordered_json& j) {
    // fail throws, so the code after each check may rely on it, and a bad part anywhere refuses
    // the whole file instead of giving half a document.
    auto fail = [](const std::string& what) -> void { throw SaveValueError(what); };
    if (!j.is_object()) fail("the file is not a JSON object");
    auto format = j.find("format");
    if (format == j.end() || !format->is_string() ||
        format->get_ref<const std::string&>() != "undead-foundry-save")
        fail("the file is not an Undead Foundry save (no \"format\": \"undead-foundry-save\")");
    auto version = j.find("version");
    if (version == j.end() || !version->is_number_integer()) fail("the save has no version number");
    // Compared as 64 bits: in a 32-bit int, 4294967297 would turn into 1.
    if (version->get<std::int64_t>() != kVersion)
        fail("the save has version " + version->dump() + "; this game reads version " +
             std::to_string(kVersion));
    auto keys = j.find("keys");
    if (keys == j.end() || !keys->is_object()) fail("the save has no \"keys\" object");
    SaveDocument d;
    for (auto k = keys->begin(); k != keys->end(); ++k) {
        if (!k->is_object()) fail("key \"" + k.key() + "\" is not an object");
        // Creates the key even if it holds no objects, so Entries gives an empty list for it
        // rather than null.
        auto& entries = d.keys_[k.key()];
        for (auto o = k->begin(); o != k->end(); ++o) {
            if (!o->is_object()) fail("object \"" + o.key() + "\" is not an object");
            for (auto c = o->begin(); c != o->end(); ++c) {
                if (!c->is_object())
                    fail("record " + o.key() + "/" + c.key() + " is not an object");
                entries.push_back({o.key(), c.key(), SaveRecord::FromJson(*c)});
            }
        }
    }
    return d;
}

// ---------------------------------------------------------------- file medium

using FileWrite::ErrnoText;
using FileWrite::MakeFolders;
using FileWrite::SyncFolder;
using FileWrite::WriteNewFile;

// path_ is built from the stored folder_, so folder_ must be declared before it.
FileSaveMedium::FileSaveMedium(std::string folder)
    : folder_(std::move(folder)), path_(folder_ + "/save.json") {}

SaveMedium::ReadResult FileSaveMedium::Read(std::string& text, std::string& error) {
    // Non-blocking, so that a FIFO in the save's place cannot hang the launch.
    int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        // Only a path that does not exist is Missing. After any other open error a save may still
        // be there, and Load must not let it be written over.
        if (errno == ENOENT) return ReadResult::Missing;
        error = ErrnoText("cannot open " + path_);
        return ReadResult::Failed;
    }
    struct stat st {};
    // Asks about the open descriptor, not the path, so the check holds for the very file that is
    // read below.
    if (::fstat(fd, &st) != 0) {
        error = ErrnoText("cannot look at " + path_);
        ::close(fd);
        return ReadResult::Failed;
    }
    if (!S_ISREG(st.st_mode)) {
        error = S_ISDIR(st.st_mode) ? "it is a folder, not a save file"
                                    : "it is not a plain file (a pipe, socket or device)";
        ::close(fd);
        return ReadResult::NotASave;
    }
    std::string buffer;
    char chunk[65536];
    for (;;) {
        ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = ErrnoText("cannot read " + path_);
            ::close(fd);
            return ReadResult::Failed;
        }
        if (n == 0) break;
        buffer.append(chunk, static_cast<size_t>(n));
    }
    ::close(fd);
    // Set only on success, so a failed read leaves the caller's text as it was.
    text = std::move(buffer);
    return ReadResult::Read;
}

bool FileSaveMedium::WriteAtomically(const std::string& text, std::string& error) {
    return FileWrite::ReplaceFile(path_, folder_ + "/" + kTempPrefix, text, error);
}

std::string FileSaveMedium::CopyAside(const std::string& suffix, std::string& error) {
    std::string text;
    // Unlike KeepAside, this leaves the save where it is and duplicates its text.
    if (Read(text, error) != ReadResult::Read) return "";
    std::string aside = path_ + suffix;
    // If the plain name is taken, -1 is tried, then -2, until one is free.
    for (int n = 1; access(aside.c_str(), F_OK) == 0; ++n)
        aside = path_ + suffix + "-" + std::to_string(n);
    // Written under a temporary name and renamed, so a copy by that name is always whole.
    const std::string temp = WriteNewFile(folder_ + "/" + kTempPrefix, text, error);
    if (temp.empty()) return "";
    // link() never replaces: a name taken meanwhile fails instead of being overwritten. Where
    // the file system has no links (a memory card), the name checked free above is taken by a
    // rename.
    if (::link(temp.c_str(), aside.c_str()) == 0) {
        ::unlink(temp.c_str());
    } else if (errno == EEXIST || std::rename(temp.c_str(), aside.c_str()) != 0) {
        error = ErrnoText("cannot name the copy " + aside);
        ::unlink(temp.c_str());
        return "";
    }
    SyncFolder(folder_);
    return aside;
}

// Removes old temporary files that unfinished writes left behind. Its own failures are passed over
// silently, so Load goes on either way.
void FileSaveMedium::CleanUp() {
    int dir = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return;
    // On success d takes over dir and closedir closes both; only on failure must dir be closed by
    // hand.
    DIR* d = ::fdopendir(dir);
    if (!d) {
        ::close(dir);
        return;
    }
    const std::string prefix = kTempPrefix;
    const time_t now = ::time(nullptr);
    while (const dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0)
            continue;
        struct stat st {};
        // Not followed: a link is never ours, and never removed.
        if (::fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) continue;
        // A young file may belong to a write still running in another process. One dated in the
        // future has a negative age and is kept as well.
        if (now - st.st_mtime < kStaleSeconds) continue;
        ::unlinkat(dir, name.c_str(), 0);
    }
    ::closedir(d);
}

std::string FileSaveMedium::KeepAside(const std::string& suffix, std::string& error) {
    std::string aside = path_ + suffix;
    for (int n = 1; access(aside.c_str(), F_OK) == 0; ++n)
        aside = path_ + suffix + "-" + std::to_string(n);
    // rename silently replaces an existing file, hence the search for a free name. Moving also
    // frees path_, so the next save starts a new file.
    if (std::rename(path_.c_str(), aside.c_str()) != 0) {
        error = ErrnoText("cannot rename " + path_ + " to " + aside);
        return "";
    }
    return aside;
}

// ---------------------------------------------------------------- memory medium

SaveMedium::ReadResult MemorySaveMedium::Read(std::string& out, std::string&) {
    if (!text) return ReadResult::Missing;
    out = *text;
    return ReadResult::Read;
}

bool MemorySaveMedium::WriteAtomically(const std::string& in, std::string& error) {
    if (failWrites) {
        error = "writes fail (test)";
        return false;
    }
    text = in;
    return true;
}

std::string MemorySaveMedium::KeepAside(const std::string& suffix, std::string&) {
    if (!text) return "";
    keptAside.push_back(*text);
    // Acts like the file medium's rename: the next Read finds nothing.
    text.reset();
    return "memory" + suffix;
}

std::string MemorySaveMedium::CopyAside(const std::string& suffix, std::string& error) {
    if (!text) return "";
    if (failWrites) {
        error = "writes fail (test)";
        return "";
    }
    keptAside.push_back(*text);
    return "memory" + suffix;
}

// ---------------------------------------------------------------- store

SaveStore::SaveStore() : medium_(std::make_unique<MemorySaveMedium>()) {}

namespace {
std::string BrokenSuffix(DateTime now) {
    // "2026-01-01 12:00:00" -> ".broken-20260101-120000"
    std::string s;
    for (char c : now.ToString())
        if (c >= '0' && c <= '9') s += c;
    // The first eight digits are the date, the rest the time. The text must hold at least eight,
    // since substr(8) throws on a shorter string.
    return ".broken-" + s.substr(0, 8) + "-" + s.substr(8);
}
}  // namespace

SaveStore::LoadResult SaveStore::Load(Log& log, DateTime now) {
    LoadResult result;
    medium_->CleanUp();
    std::string text, error;
    switch (medium_->Read(text, error)) {
        case SaveMedium::ReadResult::Missing:
            result.status = LoadStatus::NoSave;
            return result;
        case SaveMedium::ReadResult::Failed:
            // Unreadable is not the same as absent: never write over it.
            holdSaves_ = true;
            result.status = LoadStatus::Broken;
            result.problem = error;
            log.Warning("save: " + error + "; the game will not save over it this session");
            return result;
        case SaveMedium::ReadResult::NotASave:
            result.status = LoadStatus::Broken;
            result.problem = error;
            // Moves whatever sits at the path out of the way, so that a new save can take its
            // place.
            result.keptAs = KeepAside(error, log, now);
            return result;
        case SaveMedium::ReadResult::Read:
            break;
    }
    try {
        ordered_json j = ParseWithDepthLimit<ordered_json>(text, kMaxDepth);
        // Broken JSON comes back as a discarded value, not an exception; throwing here sends it to
        // Refuse like the other failures.
        if (j.is_discarded()) throw SaveValueError("the file is not valid JSON (truncated?)");
        result.document = SaveDocument::FromJson(j);
        result.status = LoadStatus::Loaded;
    } catch (const SaveValueError& e) {
        Refuse(result, e.what(), log, now);
    } catch (const JsonTooDeep& e) {
        Refuse(result, e.what(), log, now);
    } catch (const nlohmann::json::exception& e) {
        // Whatever the reader did not foresee still ends here, never in an abort.
        Refuse(result, std::string("the file cannot be read: ") + e.what(), log, now);
    }
    return result;
}

void SaveStore::Refuse(LoadResult& result, const std::string& problem, Log& log, DateTime now) {
    result.status = LoadStatus::Broken;
    // A Broken result carries an empty document, so the game cannot take up part of an unsound
    // save.
    result.document = SaveDocument();
    result.problem = problem;
    result.keptAs = KeepAside(problem, log, now);
}

std::string SaveStore::KeepAside(const std::string& problem, Log& log, DateTime now) {
    std::string error;
    std::string aside = medium_->KeepAside(BrokenSuffix(now), error);
    if (aside.empty()) {
        // The unsound save is still in place, and holding saves keeps the game from overwriting
        // it.
        holdSaves_ = true;
        log.Warning("save: " + medium_->Describe() + " is unsound (" + problem +
                    ") and could not be kept aside (" + error +
                    "); the game will not save over it this session");
    } else {
        log.Warning("save: " + medium_->Describe() + " is unsound (" + problem +
                    "); kept aside as " + aside);
    }
    return aside;
}

std::string SaveStore::CopyAside(const std::string& problem, Log& log, DateTime now) {
    std::string error;
    // Here the original stays in place and the next Save would replace it, so if no copy can be
    // made, saves are held.
    std::string aside = medium_->CopyAside(BrokenSuffix(now), error);
    if (aside.empty()) {
        holdSaves_ = true;
        log.Warning("save: " + medium_->Describe() + " has unsound values (" + problem +
                    ") and no copy could be made (" + error +
                    "); the game will not save over it this session");
    } else {
        log.Warning("save: " + medium_->Describe() + " has unsound values (" + problem +
                    "); a copy was kept as " + aside);
    }
    return aside;
}

bool SaveStore::Save(const SaveDocument& document, Log& log) {
    SaveDocument copy = document;
    return Save(std::move(copy), log);
}

bool SaveStore::Save(SaveDocument&& document, Log& log) {
    if (holdSaves_) {
        log.Warning("save: not saved; an unreadable save is still at " + medium_->Describe());
        return false;
    }
    std::string error;
    // FileText consumes the document, so its contents are gone even if the write fails; a held
    // save returns above with the document untouched.
    if (!medium_->WriteAtomically(std::move(document).FileText(), error)) {
        log.Warning("save: not saved, the previous save is kept: " + error);
        return false;
    }
    return true;
}

std::string SaveStore::ResolveFolder(const std::string& flag) {
    // The first usable source wins: the flag, the variable named by kFolderVariable,
    // XDG_DATA_HOME, then HOME. With only HOME=/home/player set, the folder lies under
    // /home/player/.local/share. An empty result means that no source was usable.
    if (!flag.empty()) return flag;
    if (const char* v = std::getenv(kFolderVariable); v && *v) return v;
    // XDG: a relative XDG_DATA_HOME is invalid and must be ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/')
        return std::string(xdg) + "/undead-foundry";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/undead-foundry";
    return "";
}

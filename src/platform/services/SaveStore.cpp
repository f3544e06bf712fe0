/*
 * Keeps the game's save as JSON text in a medium, either a folder on disk or memory, and turns it
 * into a SaveDocument and back. Load removes stale temporary files, reads the text, parses it with
 * a depth limit and checks its structure; a save it refuses is moved to a ".broken-" name beside
 * the original. If the save cannot be read or moved, holdSaves_ is set and later Save calls write
 * nothing, so Load has to run before the first Save. Every replacement keeps the old save until
 * the new text is ready, and names taken by kept copies are not reused.
 */
#include "platform/services/SaveStore.h"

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

#include "platform/services/FileWrite.h"
#include "platform/services/JsonDepth.h"
#include "platform/services/Log.h"
#include "platform/services/SaveBackups.h"

using nlohmann::ordered_json;

// ---------------------------------------------------------------- document

void SaveDocument::Put(const std::string& key, const std::string& object,
                       const std::string& component, SaveRecord record) {
    // Creates the key's list on first use. The search below keeps one record per object and
    // component: a second Put replaces the record and keeps its position.
    auto& entries = keys_[key];
    for (Entry& e : entries)
        if (e.object == object && e.component == component) {
            e.record = std::move(record);
            return;
        }
    entries.push_back({object, component, std::move(record)});
}

// The pointer goes into the document's own list, so a later Put under the same key, or turning the
// document into JSON by move, can invalidate it.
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
// Writes the three members that FromJson demands, so the two must change together.
ordered_json FileForm(ordered_json keys) {
    ordered_json j = ordered_json::object();
    j["format"] = "undead-foundry-save";
    j["version"] = SaveDocument::kVersion;
    j["keys"] = std::move(keys);
    return j;
}
}  // namespace

ordered_json SaveDocument::ToJson() const& {
    // The moving overload empties the document it is called on, so a copy is given up instead.
    SaveDocument copy = *this;
    return std::move(copy).ToJson();
}

ordered_json SaveDocument::ToJson() && {
    ordered_json keys = ordered_json::object();
    for (auto& [key, entries] : keys_) {
        ordered_json objects = ordered_json::object();
        // Groups entries by object: A/X, B/Y, A/Z become {"A": {"X", "Z"}, "B": {"Y"}}. After a
        // reload the order is therefore A/X, A/Z, B/Y.
        for (Entry& e : entries) objects[e.object][e.component] = std::move(e.record).TakeJson();
        keys[key] = std::move(objects);
    }
    // The entries' records have been moved from and no longer hold objects, so they are dropped.
    keys_.clear();
    return FileForm(std::move(keys));
}

std::string SaveDocument::FileText() && {
    // Compact: a full army's save is a third smaller than indented, and the browser's store is
    // small.
    return std::move(*this).ToJson().dump() + "\n";
}

SaveDocument SaveDocument::FromJson(const ordered_json& j) {
    // Throws on each call, so the code after a check can rely on what was checked.
    auto fail = [](const std::string& what) -> void { throw SaveValueError(what); };
    if (!j.is_object()) fail("the file is not a JSON object");
    // The format is checked before the version, so a JSON file of another kind is reported as such
    // and not as a save of the wrong version.
    auto format = j.find("format");
    if (format == j.end() || !format->is_string() ||
        format->get_ref<const std::string&>() != "undead-foundry-save")
        fail("the file is not an Undead Foundry save (no \"format\": \"undead-foundry-save\")");
    auto version = j.find("version");
    if (version == j.end() || !version->is_number_integer()) fail("the save has no version number");
    // Only an exact match is read; lower and higher versions are both refused.
    if (version->get<std::int64_t>() != kVersion)
        fail("the save has version " + version->dump() + "; this game reads version " +
             std::to_string(kVersion));
    auto keys = j.find("keys");
    if (keys == j.end() || !keys->is_object()) fail("the save has no \"keys\" object");
    SaveDocument d;
    for (auto k = keys->begin(); k != keys->end(); ++k) {
        if (!k->is_object()) fail("key \"" + k.key() + "\" is not an object");
        // Made before the objects are walked, so a key stored as {} gives an empty list from
        // Entries, not null, and is written out again.
        auto& entries = d.keys_[k.key()];
        for (auto o = k->begin(); o != k->end(); ++o) {
            if (!o->is_object()) fail("object \"" + o.key() + "\" is not an object");
            for (auto c = o->begin(); c != o->end(); ++c) {
                if (!c->is_object())
                    fail("record " + o.key() + "/" + c.key() + " is not an object");
                // Appended without the search Put does, since names within one JSON object are
                // already unique.
                entries.push_back({o.key(), c.key(), SaveRecord::FromJson(*c)});
            }
        }
    }
    return d;
}

// ---------------------------------------------------------------- records beside the save

bool SaveMedium::IsBesideSuffix(const std::string& suffix) {
    // The suffix is joined to the save's path to form a file name. With letters, digits, '-', '_'
    // and single dots only, it can hold no slash and so cannot leave the folder.
    // ".broken-20260101-120000" passes; "..x", ".a/b" and ".a." do not.
    if (suffix.size() < 2 || suffix.size() > 100 || suffix[0] != '.') return false;
    // Stands for the leading dot already checked, so a second dot right after it is refused.
    char last = '.';
    for (size_t i = 1; i < suffix.size(); ++i) {
        const char c = suffix[i];
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '-' || c == '_';
        if (!plain && !(c == '.' && last != '.')) return false;
        last = c;
    }
    return last != '.';
}

// Together with the next three methods, the default for a medium without records beside the save:
// the list is empty, a read finds nothing, and writing or removing fails with a reason.
std::vector<std::string> SaveMedium::ListBeside(const std::string&) {
    return {};
}

SaveMedium::ReadResult SaveMedium::ReadBeside(const std::string&, std::string&, std::string&) {
    return ReadResult::Missing;
}

bool SaveMedium::WriteBeside(const std::string&, const std::string&, std::string& error) {
    error = Describe() + " keeps no earlier saves";
    return false;
}

bool SaveMedium::RemoveBeside(const std::string&, std::string& error) {
    error = Describe() + " keeps no earlier saves";
    return false;
}

// ---------------------------------------------------------------- file medium

using FileWrite::ErrnoText;
using FileWrite::MakeFolders;
using FileWrite::SyncFolder;
using FileWrite::WriteNewFile;

FileSaveMedium::FileSaveMedium(std::string folder)
    : folder_(std::move(folder)), path_(folder_ + "/save.json") {}

namespace {
// Reads an open plain file to its end and closes it.
SaveMedium::ReadResult ReadWhole(int fd, const std::string& path, std::string& text,
                                 std::string& error) {
    // Filled separately, so the caller's text is untouched when a read fails halfway.
    std::string buffer;
    char chunk[65536];
    for (;;) {
        ssize_t n = ::read(fd, chunk, sizeof chunk);
        // A signal interrupted the call before any data came; this is not an error.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // The message is made before close(), which may change errno.
            error = ErrnoText("cannot read " + path);
            ::close(fd);
            return SaveMedium::ReadResult::Failed;
        }
        if (n == 0) break;
        buffer.append(chunk, static_cast<size_t>(n));
    }
    ::close(fd);
    text = std::move(buffer);
    return SaveMedium::ReadResult::Read;
}
}  // namespace

SaveMedium::ReadResult FileSaveMedium::Read(std::string& text, std::string& error) {
    // Non-blocking, so that a FIFO in the save's place cannot hang the launch.
    int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        // Only a name that does not exist counts as no save. A denied permission or a disk error
        // is Failed, which makes Load hold back later saves.
        if (errno == ENOENT) return ReadResult::Missing;
        error = ErrnoText("cannot open " + path_);
        return ReadResult::Failed;
    }
    // Looks at the open descriptor, not the path, so the file checked is the file read even if the
    // name changes in between.
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        error = ErrnoText("cannot look at " + path_);
        ::close(fd);
        return ReadResult::Failed;
    }
    // A link to a plain file passes, since open() followed it. Anything else is NotASave, which
    // Load moves out of the way.
    if (!S_ISREG(st.st_mode)) {
        error = S_ISDIR(st.st_mode) ? "it is a folder, not a save file"
                                    : "it is not a plain file (a pipe, socket or device)";
        ::close(fd);
        return ReadResult::NotASave;
    }
    return ReadWhole(fd, path_, text, error);
}

bool FileSaveMedium::WriteAtomically(const std::string& text, std::string& error) {
    // The temporary file goes in the save's own folder because a rename cannot cross file systems.
    return FileWrite::ReplaceFile(path_, folder_ + "/" + kTempPrefix, text, error);
}

namespace {
// rename(2) that never replaces an existing name (EEXIST instead). Where the system or file
// system has no such rename, the name is looked at first, not followed: a link is taken too.
int RenameNoReplace(const std::string& from, const std::string& to) {
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    // EINVAL means the file system does not know the flag and ENOSYS that the kernel lacks the
    // call; both go on to the fallback. Any other result, EEXIST included, is final.
    if (errno != EINVAL && errno != ENOSYS) return errno;
#endif
    struct stat st {};
    if (::lstat(to.c_str(), &st) == 0) return EEXIST;
    return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

// Enough for one copy kept aside per second of a day with the same stamp.
constexpr int kMaxAsideNames = 100000;
}  // namespace

// Returns 0 or the errno value, as RenameNoReplace does, so NameAside can treat both alike.
int FileSaveMedium::Link(const std::string& from, const std::string& to) {
    return ::link(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

std::string FileSaveMedium::AsideName(const std::string& suffix, int n) const {
    // With suffix ".broken-20260101-120000", n = 0 gives "save.json.broken-20260101-120000" and n
    // = 2 gives the same name with "-2" added.
    return n == 0 ? path_ + suffix : path_ + suffix + "-" + std::to_string(n);
}

std::string FileSaveMedium::LinkAside(const std::string& from, const std::string& suffix,
                                      std::string& error) {
    // A link adds a second name and leaves the first, so the save stays readable at its own path.
    return NameAside(from, suffix, true, error);
}

std::string FileSaveMedium::MoveAside(const std::string& from, const std::string& suffix,
                                      std::string& error) {
    // A rename takes the first name away, so nothing is left at the old path.
    return NameAside(from, suffix, false, error);
}

std::string FileSaveMedium::NameAside(const std::string& from, const std::string& suffix, bool link,
                                      std::string& error) {
    for (int n = 0; n < kMaxAsideNames; ++n) {
        const std::string name = AsideName(suffix, n);
        // Neither link() nor the rename replaces: a name taken (a link included) fails and the
        // next is tried.
        const int failure = link ? Link(from, name) : RenameNoReplace(from, name);
        if (failure == 0) return name;
        // Only a taken name is worth another try; a full disk or a denied permission would fail
        // for the next name too.
        if (failure == EEXIST) continue;
        // The failure came back as a value, so errno is set again for ErrnoText to describe.
        errno = failure;
        error =
            ErrnoText(std::string(link ? "cannot link " : "cannot rename ") + from + " to " + name);
        return "";
    }
    error = "no free name for a copy beside " + path_;
    return "";
}

// Leaves the save in place and makes an independent second file. Returns the new path, or an empty
// string when no copy exists.
std::string FileSaveMedium::CopyAside(const std::string& suffix, std::string& error) {
    std::string text;
    if (Read(text, error) != ReadResult::Read) return "";
    // Written under a temporary name and then named, so a copy by that name is always whole.
    const std::string temp = WriteNewFile(folder_ + "/" + kTempPrefix, text, error);
    if (temp.empty()) return "";
    std::string aside = LinkAside(temp, suffix, error);
    if (!aside.empty()) {
        ::unlink(temp.c_str());
    } else {
        // A file system without links (a memory card): the copy is renamed to a free name.
        aside = MoveAside(temp, suffix, error);
        // After a successful rename the temporary name is gone already, so it is removed only when
        // both ways failed.
        if (aside.empty()) ::unlink(temp.c_str());
    }
    if (!aside.empty()) SyncFolder(folder_);
    return aside;
}

bool FileSaveMedium::ReplaceKeepingAside(const std::string& text, const std::string& suffix,
                                         std::string& keptAs, std::string& error) {
    // Works in three steps: write the new text to a temporary file, give the current save a second
    // name, then rename the new file over the save. A failure in the first two leaves the current
    // save where it was.
    keptAs.clear();
    std::string why;
    if (!MakeFolders(folder_, why)) {
        error = "the new save could not be written (" + why + ")";
        return false;
    }
    // Comes before the current save is touched, so a full disk is found while there is nothing to
    // undo.
    const std::string temp = WriteNewFile(folder_ + "/" + kTempPrefix, text, why);
    if (temp.empty()) {
        error = "the new save could not be written (" + why + ")";
        return false;
    }
    struct stat st {};
    bool moved = false;  // a folder or a pipe in the save's place is moved, not linked
    // lstat looks at a link itself and not at its target, so even a link to nowhere counts as
    // something to keep.
    if (::lstat(path_.c_str(), &st) == 0) {
        if (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode)) {
            // Linking leaves the save under its own name until the final rename, so there is no
            // moment without a save. Where linking fails, a copy does the same.
            keptAs = LinkAside(path_, suffix, why);
            if (keptAs.empty()) keptAs = CopyAside(suffix, why);
        } else {
            // A folder cannot be hard-linked, and a plain file cannot be renamed over one, so it
            // has to leave the name first.
            keptAs = MoveAside(path_, suffix, why);
            moved = !keptAs.empty();
        }
        if (keptAs.empty()) {
            error = "the current save could not be kept aside (" + why + ")";
            ::unlink(temp.c_str());
            return false;
        }
    } else if (errno != ENOENT) {
        // A missing save is fine and leaves keptAs empty. Any other failure means something may be
        // there that would be replaced without a copy.
        error =
            ErrnoText("the current save could not be kept aside (cannot look at " + path_) + ")";
        ::unlink(temp.c_str());
        return false;
    }
    // Within one folder rename() swaps the name in a single step: a reader finds the old save or
    // the new one, never a partial file.
    if (std::rename(temp.c_str(), path_.c_str()) != 0) {
        // The message is made first, because the calls that undo the work may change errno. With
        // no earlier save keptAs is empty, and unlinking an empty path does nothing.
        error =
            ErrnoText("the new save could not be written (cannot rename " + temp + " to " + path_) +
            ")";
        ::unlink(temp.c_str());
        // Nothing changed: the second name goes, or what was moved comes back.
        if (moved)
            RenameNoReplace(keptAs, path_);
        else
            ::unlink(keptAs.c_str());
        keptAs.clear();
        return false;
    }
    SyncFolder(folder_);
    return true;
}

// Removes temporary files left by an interrupted write. A file goes only if it matches the name
// pattern, is a plain file of this user and is old enough; failures are passed over, as leftovers
// do no harm to loading.
void FileSaveMedium::CleanUp() {
    int dir = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return;
    DIR* d = ::fdopendir(dir);
    // On success the stream owns the descriptor and closedir() closes it; only on failure must it
    // be closed by hand.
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
        // A recent file may belong to another running copy of the game that is still writing. A
        // time in the future gives a negative age and is kept too.
        if (now - st.st_mtime < kStaleSeconds) continue;
        ::unlinkat(dir, name.c_str(), 0);
    }
    ::closedir(d);
}

std::string FileSaveMedium::KeepAside(const std::string& suffix, std::string& error) {
    // A move, not a copy: the save's name becomes free, so the next save can be written there
    // without losing the refused one.
    return MoveAside(path_, suffix, error);
}

namespace {
// True means refused, with the reason in error. Both media use it, so they accept the same
// suffixes.
bool BadSuffix(const std::string& suffix, std::string& error) {
    if (SaveMedium::IsBesideSuffix(suffix)) return false;
    error = "\"" + suffix + "\" does not name a record beside the save";
    return true;
}
}  // namespace

// Returns suffixes, not file names, ready to be passed to ReadBeside or RemoveBeside. Their order
// is whatever the folder gives, so a caller that needs an order must sort.
std::vector<std::string> FileSaveMedium::ListBeside(const std::string& prefix) {
    std::vector<std::string> found;
    int dir = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return found;
    DIR* d = ::fdopendir(dir);
    if (!d) {
        ::close(dir);
        return found;
    }
    const std::string start = std::string("save.json") + prefix;
    while (const dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        if (name.compare(0, start.size(), start) != 0) continue;
        const std::string suffix = name.substr(std::string("save.json").size());
        struct stat st {};
        // The save itself leaves an empty suffix when the prefix is empty, and is dropped here.
        // Links and folders are dropped too, as ReadBeside would refuse them.
        if (!IsBesideSuffix(suffix) ||
            ::fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode))
            continue;
        found.push_back(suffix);
    }
    ::closedir(d);
    return found;
}

SaveMedium::ReadResult FileSaveMedium::ReadBeside(const std::string& suffix, std::string& text,
                                                  std::string& error) {
    if (BadSuffix(suffix, error)) return ReadResult::NotASave;
    const std::string path = path_ + suffix;
    // O_NOFOLLOW: a link by this name is refused, never read through.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
    if (fd < 0) {
        if (errno == ENOENT) return ReadResult::Missing;
        // ELOOP is how O_NOFOLLOW reports a link in the last part of the path. It is noted before
        // other calls can change errno.
        const bool link = errno == ELOOP;
        error = link ? path + " is a link, not a save file" : ErrnoText("cannot open " + path);
        return link ? ReadResult::NotASave : ReadResult::Failed;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = path + " is not a plain file";
        ::close(fd);
        return ReadResult::NotASave;
    }
    return ReadWhole(fd, path, text, error);
}

bool FileSaveMedium::WriteBeside(const std::string& suffix, const std::string& text,
                                 std::string& error) {
    if (BadSuffix(suffix, error)) return false;
    // The rename replaces whatever has the name, a link included, and never writes through it.
    return FileWrite::ReplaceFile(path_ + suffix, folder_ + "/" + kTempPrefix, text, error);
}

bool FileSaveMedium::RemoveBeside(const std::string& suffix, std::string& error) {
    if (BadSuffix(suffix, error)) return false;
    const std::string path = path_ + suffix;
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) {
        // A record that is already gone counts as removed.
        if (errno == ENOENT) return true;
        error = ErrnoText("cannot look at " + path);
        return false;
    }
    // lstat does not follow links, so a link by this name is left alone as well.
    if (!S_ISREG(st.st_mode)) {
        error = path + " is not a plain file; it is left alone";
        return false;
    }
    if (::unlink(path.c_str()) != 0) {
        error = ErrnoText("cannot remove " + path);
        return false;
    }
    SyncFolder(folder_);
    return true;
}

// ---------------------------------------------------------------- memory medium

SaveMedium::ReadResult MemorySaveMedium::Read(std::string& out, std::string&) {
    // An empty string is still a save; only an unset text is a missing one.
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

// Needs text to be set, which the callers check first. Free names are numbered as on disk: the
// suffix, then "-1", "-2" and so on. The text itself stays, so this alone is a copy.
std::string MemorySaveMedium::KeepBeside(const std::string& suffix) {
    std::string free = suffix;
    for (int n = 1; beside.count(free) != 0; ++n) free = suffix + "-" + std::to_string(n);
    beside[free] = *text;
    keptAside.push_back(*text);
    return free;
}

std::string MemorySaveMedium::KeepAside(const std::string& suffix, std::string&) {
    if (!text) return "";
    const std::string kept = KeepBeside(suffix);
    // Clearing the text turns the copy into a move, as a rename does on disk.
    text.reset();
    return "memory" + kept;
}

std::string MemorySaveMedium::CopyAside(const std::string& suffix, std::string& error) {
    if (!text) return "";
    if (failWrites) {
        error = "writes fail (test)";
        return "";
    }
    return "memory" + KeepBeside(suffix);
}

std::vector<std::string> MemorySaveMedium::ListBeside(const std::string& prefix) {
    std::vector<std::string> found;
    for (const auto& [suffix, record] : beside)
        if (suffix.compare(0, prefix.size(), prefix) == 0) found.push_back(suffix);
    return found;
}

SaveMedium::ReadResult MemorySaveMedium::ReadBeside(const std::string& suffix, std::string& out,
                                                    std::string& error) {
    if (BadSuffix(suffix, error)) return ReadResult::NotASave;
    auto it = beside.find(suffix);
    if (it == beside.end()) return ReadResult::Missing;
    out = it->second;
    return ReadResult::Read;
}

bool MemorySaveMedium::WriteBeside(const std::string& suffix, const std::string& in,
                                   std::string& error) {
    if (BadSuffix(suffix, error)) return false;
    if (failWrites) {
        error = "writes fail (test)";
        return false;
    }
    beside[suffix] = in;
    return true;
}

bool MemorySaveMedium::RemoveBeside(const std::string& suffix, std::string& error) {
    if (BadSuffix(suffix, error)) return false;
    // Erasing an absent suffix does nothing and still counts as success, as in the file medium.
    beside.erase(suffix);
    return true;
}

bool MemorySaveMedium::ReplaceKeepingAside(const std::string& in, const std::string& suffix,
                                           std::string& keptAs, std::string& error) {
    keptAs.clear();
    // Checked before anything is kept, so a failed replacement leaves no extra record behind.
    if (failWrites) {
        error = "the new save could not be written (writes fail (test))";
        return false;
    }
    if (text) keptAs = "memory" + KeepBeside(suffix);
    text = in;
    return true;
}

// ---------------------------------------------------------------- any medium

bool SaveMedium::ReplaceKeepingAside(const std::string& text, const std::string& suffix,
                                     std::string& keptAs, std::string& error) {
    keptAs.clear();
    std::string current, why;
    // A save that exists but cannot be read also counts as present, so it must be copied aside
    // before anything is written.
    const bool had = Read(current, why) != ReadResult::Missing;
    if (had) {
        keptAs = CopyAside(suffix, why);
        if (keptAs.empty()) {
            error = "the current save could not be kept aside (" + why + ")";
            return false;
        }
    }
    if (WriteAtomically(text, why)) return true;
    error = "the new save could not be written (" + why + ")";
    // A medium that could only move the save aside puts it back; the copy aside stays.
    std::string now, ignored;
    // Puts back the text read at the start, but only if the medium now has no save at all.
    if (had && Read(now, ignored) == ReadResult::Missing) WriteAtomically(current, ignored);
    return false;
}

// ---------------------------------------------------------------- store

SaveStore::SaveStore() : medium_(std::make_unique<MemorySaveMedium>()) {}

namespace {
std::string BrokenSuffix(DateTime now) {
    // "2026-01-01 12:00:00" -> ".broken-20260101-120000"
    std::string s;
    for (char c : now.ToString())
        if (c >= '0' && c <= '9') s += c;
    // The 14 digits are split after the eighth, into date and time. The result has only characters
    // that IsBesideSuffix accepts, so the kept save can be listed and read later.
    return ".broken-" + s.substr(0, 8) + "-" + s.substr(8);
}
}  // namespace

// The result is NoSave, Loaded or Broken. Bad content is reported through the result and the log,
// not thrown to the caller.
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
            // The medium was able to tell that this is no save, so it is moved aside and saving
            // can go on if that works.
            result.keptAs = KeepAside(error, log, now);
            return result;
        case SaveMedium::ReadResult::Read:
            break;
    }
    try {
        ordered_json j = ParseWithDepthLimit<ordered_json>(text, kMaxDepth);
        // A discarded value is how the JSON library reports a syntax error without throwing; it is
        // turned into the same error as a bad structure.
        if (j.is_discarded()) throw SaveValueError("the file is not valid JSON (truncated?)");
        result.document = SaveDocument::FromJson(j);
        // Set only after FromJson has accepted the whole document.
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
    // Makes sure a refused load hands over an empty document.
    result.document = SaveDocument();
    result.problem = problem;
    result.keptAs = KeepAside(problem, log, now);
}

std::string SaveStore::KeepAside(const std::string& problem, Log& log, DateTime now) {
    std::string error;
    std::string aside = medium_->KeepAside(BrokenSuffix(now), error);
    if (aside.empty()) {
        // The only copy is still under the save's own name, where the next write would replace it.
        // Nothing here clears the flag again.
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

// For a save that loaded but turned out to hold bad values. Unlike KeepAside it leaves the save in
// place, so it has to be called before the next Save replaces the original.
std::string SaveStore::CopyAside(const std::string& problem, Log& log, DateTime now) {
    std::string error;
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
    // Writing consumes the document, so the caller's one is copied. This overload makes no backup,
    // as it has no time to give to BeforeSave.
    SaveDocument copy = document;
    return Save(std::move(copy), log);
}

bool SaveStore::Save(SaveDocument&& document, Log& log, DateTime now) {
    // Runs before the write, while the previous save is still in place. During a hold it is
    // skipped, since no write will follow.
    if (!holdSaves_) SaveBackups::BeforeSave(*medium_, now, log);
    return Save(std::move(document), log);
}

bool SaveStore::Save(SaveDocument&& document, Log& log) {
    if (holdSaves_) {
        log.Warning("save: not saved; an unreadable save is still at " + medium_->Describe());
        return false;
    }
    std::string error;
    // The document is used up even if the write fails, so a caller that wants to try again must
    // keep its own. A held save returns earlier and leaves the document intact.
    if (!medium_->WriteAtomically(std::move(document).FileText(), error)) {
        log.Warning("save: not saved, the previous save is kept: " + error);
        return false;
    }
    return true;
}

// For a medium that learns of a failed write only after WriteAtomically has returned. True means
// that such a failure was found and logged.
bool SaveStore::TakeLateFailure(Log& log) {
    std::string error;
    if (!medium_->TakeLateFailure(error)) return false;
    log.Warning("save: not saved, the previous save is kept: cannot write " + medium_->Describe() +
                ": " + error);
    return true;
}

// The first source that is set wins: the flag, the game's own variable, XDG_DATA_HOME, then HOME.
// HOME=/home/user gives /home/user/.local/share/undead-foundry.
std::string SaveStore::ResolveFolder(const std::string& flag) {
    if (!flag.empty()) return flag;
    // A variable set to an empty string counts as unset and the next source is tried.
    if (const char* v = std::getenv(kFolderVariable); v && *v) return v;
    // XDG: a relative XDG_DATA_HOME is invalid and must be ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/')
        return std::string(xdg) + "/undead-foundry";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/undead-foundry";
    // No source gave a folder; the caller has to handle the empty result before building a file
    // medium from it.
    return "";
}

/*
 * Puts a string on disk in steps that report failure through an error text built from errno.
 * ReplaceFile runs the whole chain: it makes the parent folders, has WriteNewFile write and sync a
 * uniquely named file, renames that over the target and syncs the folder. The file's sync must
 * come before the rename, or a power loss could leave the final name on incomplete data.
 */
#include "platform/services/FileWrite.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace FileWrite {

namespace {
bool WriteAll(int fd, const std::string& text) {
    const char* p = text.data();
    size_t left = text.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // write may accept fewer bytes than asked: 4 taken out of 10 leaves 6 for the next turn.
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

std::string FolderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    // "/a" gives "/", "x/y/a" gives "x/y".
    return slash == 0 ? "/" : path.substr(0, slash);
}
}  // namespace

std::string ErrnoText(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

bool MakeFolders(const std::string& folder, std::string& error) {
    std::string at = !folder.empty() && folder[0] == '/' ? "/" : "";
    size_t start = 0;
    while (start <= folder.size()) {
        size_t end = folder.find('/', start);
        if (end == std::string::npos) end = folder.size();
        // Empty parts from a leading, doubled or trailing slash are skipped: "/a//b" makes "/a",
        // then "/a/b".
        if (end > start) {
            at += folder.substr(start, end - start);
            if (mkdir(at.c_str(), 0755) != 0 && errno != EEXIST) {
                error = ErrnoText("cannot make the folder " + at);
                return false;
            }
            at += "/";
        }
        start = end + 1;
    }
    return true;
}

std::string WriteNewFile(const std::string& templ, const std::string& text, std::string& error) {
    std::string name = templ + "XXXXXX";
    // mkostemp replaces the six X in place, so name holds the real path from here on.
    int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
        error = ErrnoText("cannot create a file " + name);
        return "";
    }
    bool ok = WriteAll(fd, text) && ::fsync(fd) == 0;
    if (!ok) error = ErrnoText("cannot write " + name);
    // close runs even after a failed write, but its own error is reported only when nothing failed
    // earlier.
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = ErrnoText("cannot close " + name);
    }
    if (!ok) {
        ::unlink(name.c_str());
        return "";
    }
    return name;
}

void SyncFolder(const std::string& folder) {
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

bool ReplaceFile(const std::string& path, const std::string& templ, const std::string& text,
                 std::string& error) {
    const std::string folder = FolderOf(path);
    if (!MakeFolders(folder, error)) return false;
    const std::string temp = WriteNewFile(templ, text, error);
    if (temp.empty()) return false;
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        error = ErrnoText("cannot rename " + temp + " to " + path);
        ::unlink(temp.c_str());
        return false;
    }
    SyncFolder(folder);
    return true;
}

}  // namespace FileWrite

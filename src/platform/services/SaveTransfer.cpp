/*
 * Passes export and import requests to a replaceable backend, and implements the one that works
 * with plain files. An import comes back by a separate path: the backend hands the name and bytes
 * to Deliver, which holds them until the game collects them with TakeImport, so a backend may
 * answer within the call or frames later. The file helpers check what sits at a path before they
 * write or read there, and put failures into words for the player.
 */
#include "platform/services/SaveTransfer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/services/FileWrite.h"

// ---------------------------------------------------------------- service

bool SaveTransfer::Export(const std::string& bytes, std::string& where, std::string& error) {
    if (!backend_) {
        error = "this build cannot export saves";
        return false;
    }
    return backend_->Export(bytes, where, error);
}

bool SaveTransfer::PickImport(std::string& error) {
    if (!backend_) {
        error = "this build cannot import saves";
        return false;
    }
    return backend_->PickImport(error);
}

void SaveTransfer::Deliver(std::string name, std::string bytes) {
    delivered_ = ImportedFile{std::move(name), std::move(bytes)};
}

// The reset is needed because a moved-from optional still counts as holding a value; without it
// the next call would return a hollow file.
std::optional<SaveTransfer::ImportedFile> SaveTransfer::TakeImport() {
    auto file = std::move(delivered_);
    delivered_.reset();
    return file;
}

// ---------------------------------------------------------------- files

using FileWrite::ErrnoText;

namespace {
// What sits at path when it is not a plain file, for the player; "" for a plain file or none.
// Not followed: a link is a link, wherever it points.
std::string NotAPlainFile(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return "";
    if (S_ISLNK(st.st_mode)) return "a link";
    if (S_ISDIR(st.st_mode)) return "a folder";
    if (S_ISFIFO(st.st_mode)) return "a pipe";
    if (S_ISSOCK(st.st_mode)) return "a socket";
    return "a device";
}
}  // namespace

bool SaveFile::WriteAtomically(const std::string& path, const std::string& bytes,
                               std::string& error) {
    if (std::string what = NotAPlainFile(path); !what.empty()) {
        error = path + " is " + what + ", not a plain file; nothing was written there";
        return false;
    }
    return FileWrite::ReplaceFile(path, path + ".tmp-", bytes, error);
}

bool SaveFile::Read(const std::string& path, std::string& bytes, std::string& error) {
    struct stat st {};
    // stat follows links, unlike the lstat used before writing, so the file to import may be a
    // link to a plain file. The type is checked before opening because opening a pipe that has no
    // writer would block.
    if (::stat(path.c_str(), &st) != 0) {
        error = ErrnoText("cannot open " + path);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        error = path + " is not a file";
        return false;
    }
    // Exactly 64 MB (67108864 bytes) still passes; one byte more is refused before anything is
    // loaded.
    if (static_cast<unsigned long long>(st.st_size) > SaveTransfer::kMaxFileBytes) {
        error = path + " is " + std::to_string(st.st_size >> 20) +
                " MB, far larger than any save the game writes";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open()) {
        error = ErrnoText("cannot open " + path);
        return false;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    if (in.bad()) {
        error = "cannot read " + path;
        return false;
    }
    // Assigned only on success, so a failed read leaves the caller's bytes as they were. An empty
    // file counts as read and gives empty bytes.
    bytes = buffer.str();
    return true;
}

// ---------------------------------------------------------------- desktop backend

FileSaveTransfer::FileSaveTransfer(SaveTransfer& transfer, std::string folder)
    : transfer_(transfer), folder_(std::move(folder)) {}

bool FileSaveTransfer::Export(const std::string& bytes, std::string& where, std::string& error) {
    if (!SaveFile::WriteAtomically(ExportPath(), bytes, error)) return false;
    where = ExportPath();
    return true;
}

bool FileSaveTransfer::PickImport(std::string& error) {
    const std::string path = ImportPath();
    // Only ENOENT gets the hint on where to put the file; other access errors go on to Read, which
    // words them itself.
    if (::access(path.c_str(), F_OK) != 0 && errno == ENOENT) {
        error = "no file to import: put the save.json to import at " + path;
        return false;
    }
    std::string bytes;
    if (!SaveFile::Read(path, bytes, error)) return false;
    transfer_.Deliver(path, std::move(bytes));
    return true;
}

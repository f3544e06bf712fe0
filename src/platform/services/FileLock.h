#pragma once

#include <string>

// An exclusive lock on a file (flock), held while the object lives: the save folder's
// save.lock keeps a second copy of the game off a folder in use. The system lets the lock go
// when the process ends, however it ends (closed, crashed, killed), so none is ever left stale.
class FileLock {
public:
    enum class Result {
        Locked,
        Held,    // another process (or another FileLock in this one) holds it
        Failed,  // it could not be taken at all (error says why)
    };

    FileLock() = default;
    ~FileLock() { Release(); }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Takes the lock on path without waiting, making the file (0600) when missing. A link at
    // path is not followed (Failed). Programs the game starts do not inherit it.
    Result Take(const std::string& path, std::string& error);
    void Release();
    bool Locked() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

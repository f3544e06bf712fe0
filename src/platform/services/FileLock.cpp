/*
 * Take opens the file and asks for a non-blocking flock, and fd_ keeps the descriptor open for as
 * long as the lock is held.
 */
#include "platform/services/FileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "platform/services/FileWrite.h"

FileLock::Result FileLock::Take(const std::string& path, std::string& error) {
    // A repeated Take first drops the lock it had, so a failed one leaves the object holding
    // nothing.
    Release();
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        error = FileWrite::ErrnoText("cannot open " + path);
        return Result::Failed;
    }
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        // Decided before close, which may change errno.
        const bool held = errno == EWOULDBLOCK;
        error = held ? path + " is locked by another process"
                     : FileWrite::ErrnoText("cannot lock " + path);
        ::close(fd);
        return held ? Result::Held : Result::Failed;
    }
    fd_ = fd;
    return Result::Locked;
}

void FileLock::Release() {
    if (fd_ < 0) return;
    ::close(fd_);  // closing the only descriptor of the open file lets the lock go
    fd_ = -1;
}

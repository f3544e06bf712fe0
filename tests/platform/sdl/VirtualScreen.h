/*
 * Runs a private X server for as long as the object lives. The constructor spawns it and waits on
 * a pipe for the display number it reports; if the pipe or the spawn fails, the name stays empty,
 * so a test asks Up() before it hands Name() to a program.
 */
#pragma once

#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <string>

extern char** environ;

inline bool OnPath(const char* tool) {
    return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// A virtual screen of its own, gone with the test. Xvfb picks a free display number itself
// (-displayfd), so tests running side by side never ask for the same one.
class VirtualScreen {
public:
    explicit VirtualScreen(const std::string& size) {
        int fds[2];
        if (pipe(fds) != 0) return;
        std::string screen = size + "x24", fd = std::to_string(fds[1]);
        const char* argv[] = {"Xvfb",         "-displayfd", fd.c_str(), "-screen", "0",
                              screen.c_str(), "-nolisten",  "tcp",      nullptr};
        if (posix_spawnp(&pid_, "Xvfb", nullptr, nullptr, const_cast<char**>(argv), environ) != 0)
            pid_ = 0;
        // With the parent's write end closed, read() meets end of file if Xvfb exits early,
        // instead of waiting out the 20 s poll.
        close(fds[1]);
        std::string number;
        struct pollfd p {
            fds[0], POLLIN, 0
        };
        char c;
        while (pid_ && poll(&p, 1, 20000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (!number.empty()) name_ = ":" + number;
    }
    ~VirtualScreen() {
        if (!pid_) return;
        kill(pid_, SIGTERM);
        // Reaps the server, so no zombie process stays behind.
        waitpid(pid_, nullptr, 0);
    }
    VirtualScreen(const VirtualScreen&) = delete;
    VirtualScreen& operator=(const VirtualScreen&) = delete;

    bool Up() const {
        // A spawned process may not serve yet: xdpyinfo must also connect, so a machine without
        // that tool counts as not up.
        return pid_ && !name_.empty() &&
               std::system(("xdpyinfo -display " + name_ + " >/dev/null 2>&1").c_str()) == 0;
    }
    const std::string& Name() const { return name_; }

private:
    std::string name_;
    pid_t pid_ = 0;
};

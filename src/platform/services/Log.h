#pragma once

#include <cstdio>
#include <string>
#include <vector>

// The diagnostic log. Lines are kept so tests can read them; echo sends them to stderr.
class Log {
public:
    enum class Level { Info, Warning };
    struct Line {
        Level level;
        std::string text;
    };

    void Info(const std::string& text) { Add(Level::Info, text); }
    void Warning(const std::string& text) { Add(Level::Warning, text); }

    const std::vector<Line>& Lines() const { return lines_; }
    bool Contains(const std::string& text) const {
        for (const Line& l : lines_)
            if (l.text == text) return true;
        return false;
    }
    void Clear() { lines_.clear(); }
    // Echo lines to stderr: all of them, or only warnings.
    void SetEcho(bool echo, bool warningsOnly = false) {
        echo_ = echo;
        echoWarningsOnly_ = warningsOnly;
    }

private:
    void Add(Level level, const std::string& text) {
        if (lines_.size() >= kMaxLines)
            lines_.erase(lines_.begin(), lines_.begin() + kMaxLines / 2);
        lines_.push_back({level, text});
        if (echo_ && (!echoWarningsOnly_ || level == Level::Warning))
            std::fprintf(stderr, "%s%s\n", level == Level::Warning ? "warning: " : "",
                         text.c_str());
    }

    static constexpr size_t kMaxLines = 10000;  // a long session must not grow without bound
    std::vector<Line> lines_;
    bool echo_ = false;
    bool echoWarningsOnly_ = false;
};

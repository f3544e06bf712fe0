#pragma once

#include <string>
#include <utility>

// A short message for the player that the scene's NoticeBoard shows for a few seconds: a save
// that failed, a save set aside, a browser that refused to store the game. Anything holding the
// runtime may post one; a newer notice replaces one still showing. Nothing here knows about
// backends or drawing.
class Notice {
public:
    void Show(std::string text) {
        text_ = std::move(text);
        ++serial_;
    }
    const std::string& Text() const { return text_; }
    // Changes with every Show; 0 while nothing was ever posted.
    unsigned Serial() const { return serial_; }

private:
    std::string text_;
    unsigned serial_ = 0;
};

#pragma once

#include <string>

// A sprite is named by its resource path plus its number in the folder, e.g.
// "Equipment/Armour/7/3". An empty path is no sprite, and the default.
//
// The path is interned: every distinct text is kept once, for the life of the process, in one
// table, so a sprite is a handle that copies as a pointer and compares as one. Making a sprite
// from a text looks it up in that table; do it where scenes and assets are read, not per frame.
class Sprite {
public:
    Sprite() = default;
    explicit Sprite(const std::string& path);

    // The path; the reference stays valid until the process ends.
    const std::string& Path() const { return *path_; }
    bool IsNone() const { return path_->empty(); }
    friend bool operator==(Sprite a, Sprite b) { return a.path_ == b.path_; }

private:
    static const std::string kNone;
    const std::string* path_ = &kNone;
};

#pragma once

#include <string>

// A sprite is named by its resource path plus its number in the folder, e.g.
// "Equipment/Armour/7/3". An empty path is no sprite.
struct Sprite {
    std::string path;
    bool IsNone() const { return path.empty(); }
    friend bool operator==(const Sprite&, const Sprite&) = default;
};

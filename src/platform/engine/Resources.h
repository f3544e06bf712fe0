#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/engine/Sprite.h"

// Sprites on disk: a resource path P is the folder <root>/sprites/P holding 0.svg, 1.svg, ...
// in their stored order. Look-ups are cached, so repeated loads touch the disk once.
class Resources {
public:
    explicit Resources(std::string root = "assets") : root_(std::move(root)) {}

    // All sprites directly under path, in stored (numeric) order; empty when none.
    const std::vector<Sprite>& LoadAll(const std::string& path);
    // The file that holds a sprite, for the renderer.
    std::string FileOf(const Sprite& sprite) const;
    // A file of the asset folder (scenes, fonts, sounds).
    std::string AssetFile(const std::string& relative) const { return root_ + "/" + relative; }
    const std::string& Root() const { return root_; }

private:
    std::string root_;
    std::map<std::string, std::vector<Sprite>> cache_;
};

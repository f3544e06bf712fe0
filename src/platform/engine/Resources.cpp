/*
 * Turns a folder of numbered SVG files into a list of sprites. The first request for a path reads
 * the disk and stores the result, even an empty one, so files added later do not appear under that
 * path.
 */
#include "platform/engine/Resources.h"

#include <algorithm>
#include <charconv>
#include <filesystem>

namespace fs = std::filesystem;

const std::vector<Sprite>& Resources::LoadAll(const std::string& path) {
    auto found = cache_.find(path);
    if (found != cache_.end()) return found->second;

    std::vector<std::pair<int, Sprite>> numbered;
    std::error_code ec;
    fs::path dir = fs::path(root_) / "sprites" / path;
    // With ec given, a folder that cannot be opened yields no entries instead of throwing.
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".svg") continue;
        std::string stem = entry.path().stem().string();
        int n = 0;
        auto [end, err] = std::from_chars(stem.data(), stem.data() + stem.size(), n);
        // The whole name must be a number: 12 passes, 12a does not.
        if (err != std::errc() || end != stem.data() + stem.size() || n < 0) continue;
        numbered.push_back({n, Sprite{path + "/" + stem}});
    }
    // Folder order is unspecified; comparing numbers puts 10 after 2.
    std::sort(numbered.begin(), numbered.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Sprite> sprites;
    for (auto& [n, s] : numbered) sprites.push_back(std::move(s));
    return cache_.emplace(path, std::move(sprites)).first->second;
}

std::string Resources::FileOf(const Sprite& sprite) const {
    return root_ + "/sprites/" + sprite.Path() + ".svg";
}

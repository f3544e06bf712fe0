#include "platform/engine/Sprite.h"

#include <unordered_set>

const std::string Sprite::kNone;

namespace {
// Every path a sprite was ever made from. Never freed: sprites hand out references into it.
// The game runs on one thread, so the table takes no lock.
std::unordered_set<std::string>& Paths() {
    static auto* paths = new std::unordered_set<std::string>();
    return *paths;
}
}  // namespace

Sprite::Sprite(const std::string& path) {
    if (!path.empty()) path_ = &*Paths().insert(path).first;
}

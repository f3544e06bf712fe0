#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// What the fuzzers feed, and what the corpus replay feeds the same way: one input each. An input
// that breaks a rule aborts with a line on stderr, so the fuzzer keeps it as a crash.
namespace FuzzTargets {
// The text as the save file: a game launches on it (the save is read into the main scene),
// plays two frames and saves; whatever it saved must read back as a sound save, and a game
// launched on it loads every value of it. The text is also the index of the earlier saves,
// which that save reads and rewrites.
void SaveReader(const std::uint8_t* data, std::size_t size);
// The text as a scene file: it is parsed and built with every component type of the game.
void SceneLoader(const std::uint8_t* data, std::size_t size);

// The seed corpus and the regression inputs of a target ("save", "scene").
std::string CorpusFolder(const std::string& target);
std::string RegressionFolder(const std::string& target);
}  // namespace FuzzTargets

#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "TempFolder.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Scene.h"

// A throw-away asset folder of the test's own in the temp dir, so tests that need sprites do
// not depend on the real art. Add the sprites before anything loads them: Resources caches
// each path.
class FixtureAssets {
public:
    FixtureAssets() : root(folder_.path().string()) {
        std::filesystem::create_directories(root + "/sprites");
    }

    // Sprites 0 .. count-1 under a resource path.
    void Add(const std::string& path, int count) {
        std::filesystem::path dir = std::filesystem::path(root) / "sprites" / path;
        std::filesystem::create_directories(dir);
        for (int i = 0; i < count; ++i)
            std::ofstream(dir / (std::to_string(i) + ".svg"))
                << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1\" height=\"1\"/>\n";
    }

private:
    TempFolder folder_{"foundry-assets"};

public:
    std::string root;
};

// A bare scene whose resources come from a fixture folder.
struct FixtureScene {
    explicit FixtureScene(const FixtureAssets& assets) {
        runtime.resources = Resources(assets.root);
    }
    Runtime runtime;
    Scene scene{runtime, "Fixture"};
};

#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/Runtime.h"
#include "platform/Scene.h"

// A throw-away asset folder in the temp dir, so tests that need sprites do not depend on
// the real art. Add the sprites before anything loads them: Resources caches each path.
class FixtureAssets {
public:
    FixtureAssets() {
        static int made = 0;
        root = (std::filesystem::temp_directory_path() /
                ("foundry-assets-" + std::to_string(getpid()) + "-" + std::to_string(made++)))
                   .string();
        std::filesystem::create_directories(root + "/sprites");
    }
    ~FixtureAssets() {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    FixtureAssets(const FixtureAssets&) = delete;
    FixtureAssets& operator=(const FixtureAssets&) = delete;

    // Sprites 0 .. count-1 under a resource path.
    void Add(const std::string& path, int count) {
        std::filesystem::path dir = std::filesystem::path(root) / "sprites" / path;
        std::filesystem::create_directories(dir);
        for (int i = 0; i < count; ++i)
            std::ofstream(dir / (std::to_string(i) + ".svg"))
                << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1\" height=\"1\"/>\n";
    }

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

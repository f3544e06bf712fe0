#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "TempFolder.h"

namespace {

// Runs the desktop game on the main scene with SDL's software renderer and no display,
// and reads back the picture it wrote.
TEST(DesktopScreenshot, TheMainSceneRendersAPictureThatIsNotBlank) {
    namespace fs = std::filesystem;
    // The picture and a save folder of the test's own, never the player's (which a game may be
    // using).
    TempFolder folder("foundry-shot");
    ASSERT_TRUE(folder.Made());
    const fs::path png = folder / "shot.png";
    const fs::path saves = folder / "saves";
    fs::create_directories(saves);
    std::string command = std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ") +
                          "ASAN_OPTIONS=detect_leaks=0 \"" FOUNDRY_DESKTOP_BIN "\" --assets \"" +
                          FOUNDRY_ROOT "/assets\" --screenshot \"" + png.string() +
                          "\" --save-dir \"" + saves.string() +
                          "\" --frames 10 --walkers 20 --size 270x480 >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_EQ(status, 0) << command;
    ASSERT_TRUE(fs::exists(png));

    SDL_Surface* loaded = IMG_Load(png.string().c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    SDL_Surface* shot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->w, 270);
    EXPECT_EQ(shot->h, 480);

    std::set<Uint32> colours;
    for (int y = 0; y < shot->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(shot->pixels) +
                                                          y * shot->pitch);
        for (int x = 0; x < shot->w; ++x) colours.insert(row[x]);
    }
    SDL_FreeSurface(shot);
    // Sprites with gradients, outlines and text give many colours; a blank frame one.
    EXPECT_GT(colours.size(), 50u);
}

}  // namespace

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

namespace {

// Runs the desktop game on the main scene with SDL's software renderer and no display,
// and reads back the picture it wrote.
TEST(DesktopScreenshot, TheMainSceneRendersAPictureThatIsNotBlank) {
    namespace fs = std::filesystem;
    fs::path png =
        fs::temp_directory_path() / ("foundry_shot_" + std::to_string(::getpid()) + ".png");
    fs::remove(png);
    // A save folder of its own, never the player's (which a game may be using).
    char saves[] = "/tmp/foundry-shot-saves-XXXXXX";
    ASSERT_NE(mkdtemp(saves), nullptr);
    std::string command = std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ") +
                          "ASAN_OPTIONS=detect_leaks=0 \"" FOUNDRY_DESKTOP_BIN "\" --assets \"" +
                          FOUNDRY_ROOT "/assets\" --screenshot \"" + png.string() +
                          "\" --save-dir \"" + saves +
                          "\" --frames 10 --walkers 20 --size 270x480 >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    fs::remove_all(saves);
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
    fs::remove(png);
    // Sprites with gradients, outlines and text give many colours; a blank frame one.
    EXPECT_GT(colours.size(), 50u);
}

}  // namespace

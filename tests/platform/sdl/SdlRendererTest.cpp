// The window's renderer keeps the world behind the characters in one texture and crops each
// composed character to the pixels it covers: what reaches the screen must not change.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Resources.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/services/Log.h"

namespace {

constexpr int kSide = 160;

// A software renderer drawing into a surface of its own, as the window's does without a GPU.
class Screen {
public:
    Screen()
        : surface_(SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_ARGB8888),
                   SDL_FreeSurface),
          renderer_(SDL_CreateSoftwareRenderer(surface_.get()), SDL_DestroyRenderer),
          draw_(std::make_unique<SdlRenderer>(renderer_.get(), resources_, log_)) {}

    std::vector<Uint32> Draw(const DrawList& list) {
        draw_->Draw(list);
        SDL_RenderPresent(renderer_.get());
        const auto* p = static_cast<const Uint32*>(surface_->pixels);
        return {p, p + kSide * kSide};
    }
    const Log& log() const { return log_; }

private:
    Resources resources_{std::string(FOUNDRY_ROOT) + "/assets"};
    Log log_;
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> surface_;
    std::unique_ptr<SDL_Renderer, void (*)(SDL_Renderer*)> renderer_;
    std::unique_ptr<SdlRenderer> draw_;
};

DrawItem Sprite(const std::string& path, float x, float y, float w, float h) {
    DrawItem i;
    i.kind = DrawItem::Kind::Sprite;
    i.sprite = &path;
    i.x = x;
    i.y = y;
    i.w = w;
    i.h = h;
    return i;
}

DrawList World(std::vector<DrawItem> items) {
    DrawList list;
    list.view.width = list.view.height = kSide;
    list.view.areaW = list.view.areaH = kSide;
    list.items = std::move(items);
    list.worldCount = list.sceneCount = list.items.size();
    return list;
}

// Channels differing by more than a rounding step.
int Differing(const std::vector<Uint32>& a, const std::vector<Uint32>& b) {
    int n = 0;
    for (size_t i = 0; i < a.size(); ++i)
        for (int shift = 0; shift < 32; shift += 8)
            if (std::abs(static_cast<int>(a[i] >> shift & 255) -
                         static_cast<int>(b[i] >> shift & 255)) > 2) {
                ++n;
                break;
            }
    return n;
}

TEST(SdlRenderer, TheWorldBehindDrawnOnceLooksAsDrawnDirectlyAndFollowsEveryChange) {
    std::string hall = "Scene/Hall/0", sign = "Scene/Sign/0", hopper = "Scene/Hopper/0";
    std::vector<DrawItem> items = {Sprite(hall, 80, 80, 160, 160), Sprite(sign, 60, 40, 90, 27),
                                   Sprite(hopper, 100, 110, 40, 48)};
    DrawItem box;
    box.kind = DrawItem::Kind::Rect;
    box.tint = {200, 40, 40, 160};
    box.x = box.y = 120;
    box.w = box.h = 30;
    items.push_back(box);

    Screen screen;
    std::vector<Uint32> first = screen.Draw(World(items));   // drawn item by item
    std::vector<Uint32> second = screen.Draw(World(items));  // the same: from one texture
    std::vector<Uint32> third = screen.Draw(World(items));
    EXPECT_EQ(first, second);
    EXPECT_EQ(second, third);

    // Each kind of change shows at once, as a fresh renderer draws it.
    struct Change {
        const char* what;
        void (*apply)(std::vector<DrawItem>&, std::string&);
    } changes[] = {
        {"moved", [](std::vector<DrawItem>& i, std::string&) { i[1].x += 7; }},
        {"resized", [](std::vector<DrawItem>& i, std::string&) { i[2].w = 30; }},
        {"tinted",
         [](std::vector<DrawItem>& i, std::string&) {
             i[0].tint = {90, 90, 255, 255};
         }},
        {"mirrored", [](std::vector<DrawItem>& i, std::string&) { i[2].flipX = true; }},
        {"turned", [](std::vector<DrawItem>& i, std::string&) { i[1].angle = 12; }},
        {"a rect faded", [](std::vector<DrawItem>& i, std::string&) { i[3].tint.a = 60; }},
        {"other art, same path object",
         [](std::vector<DrawItem>&, std::string& path) { path = "Scene/Route/0"; }},
        {"one item fewer", [](std::vector<DrawItem>& i, std::string&) { i.pop_back(); }},
    };
    for (const Change& c : changes) {
        std::vector<DrawItem> changed = items;
        std::string saved = hopper;
        c.apply(changed, hopper);
        Screen fresh;
        std::vector<Uint32> expected = fresh.Draw(World(changed));
        EXPECT_EQ(Differing(screen.Draw(World(changed)), expected), 0) << c.what;
        EXPECT_EQ(Differing(screen.Draw(World(changed)), expected), 0) << c.what << ", again";
        hopper = saved;
        screen.Draw(World(items));
        screen.Draw(World(items));
    }
    EXPECT_TRUE(screen.log().Lines().empty());
}

TEST(SdlRenderer, ACroppedCharacterLandsWhereItsPartsWould) {
    // One part off the picture's centre, in a picture far larger than it: most of the
    // composed picture is clear and is cropped away.
    std::string hopper = "Scene/Hopper/0";
    CharacterPicture picture;
    picture.key = 42;
    picture.width = 90;
    picture.height = 70;
    picture.parts = {Sprite(hopper, 62, 24, 20, 24)};
    DrawItem character;
    character.kind = DrawItem::Kind::Picture;
    character.picture = &picture;
    character.x = 70;
    character.y = 90;
    character.w = 90;
    character.h = 70;
    // Where the part lies on screen: the picture's top left plus the part's place in it.
    DrawItem alone = Sprite(hopper, 70 - 45 + 62, 90 - 35 + 24, 20, 24);

    Screen pictured, direct;
    std::vector<Uint32> a = pictured.Draw(World({character}));
    std::vector<Uint32> b = direct.Draw(World({alone}));
    EXPECT_EQ(Differing(a, b), 0);
    EXPECT_NE(a, Screen().Draw(World({})));  // something was drawn
}

}  // namespace

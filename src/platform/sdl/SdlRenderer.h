#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/DrawList.h"

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;
class Log;
class Resources;

// Draws a DrawList with an SDL_Renderer. Sprites are rasterised from their SVG at the
// pixel size they are drawn (IMG_LoadSizedSVG_RW) and kept per (sprite, size); texts are
// rendered white once per (text, size) and tinted when copied. Textures not drawn for a
// while are dropped, so zooming or counters that change every frame do not pile them up.
// A character picture is composed once per key into a texture of its own (render to
// texture); where the renderer cannot blend premultiplied pictures (the software one)
// the composed pixels are read back and turned into a plain texture.
// The world's leading sprites (the hall, the sky, the road: what lies behind everything that
// moves) are drawn once into a texture of the window's size while they stay the same from
// frame to frame, and that one texture is copied instead of blending each again.
class SdlRenderer {
public:
    SdlRenderer(SDL_Renderer* renderer, const Resources& resources, Log& log);
    ~SdlRenderer();
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // Clears the target and draws the list in its order.
    void Draw(const DrawList& list);

    struct Stats {
        size_t sprites = 0, texts = 0, rects = 0;  // drawn last frame
        size_t pictures = 0, rings = 0;            // drawn last frame
        size_t rasterised = 0, composed = 0;       // textures made last frame
        size_t cachedTextures = 0;
    };
    const Stats& LastStats() const { return stats_; }
    bool HasFont() const { return !fontFile_.empty(); }
    // Whether character pictures can be composed here; if not they are drawn part by part.
    bool CanCompose() const { return canCompose_; }
    // The renderer lost its target textures (a device reset): compose them again, and draw
    // the world behind anew.
    void DropPictures();

private:
    struct Cached {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        std::uint64_t lastUsed = 0;  // frame number
        int left = 0, top = 0;       // a picture cropped to its visible pixels: where they start
    };
    struct SpriteSource {
        std::string svg;                                  // the file's bytes, read once
        bool missing = false;                             // no file, or nanosvg could not read it
        std::unordered_map<std::uint32_t, Cached> sizes;  // key: flipped << 31 | w << 16 | h
    };
    struct TextKey {
        std::string text;
        int pixels;
        int align;  // of the lines of a text with line breaks
        friend bool operator==(const TextKey&, const TextKey&) = default;
    };
    struct TextKeyHash {
        size_t operator()(const TextKey& k) const {
            return std::hash<std::string>{}(k.text) * 31 + static_cast<size_t>(k.pixels) * 3 +
                   static_cast<size_t>(k.align);
        }
    };

    // Last frame's leading world sprites and rects, and the texture holding them drawn over
    // the clear colour, if it has been made.
    struct Backdrop {
        std::vector<DrawItem> items;
        std::vector<std::string> paths;  // items[i]'s sprite path as it was
        int width = 0, height = 0;       // window
        int area[4] = {};                // the game's area the world is clipped to: x, y, w, h
        SDL_Texture* texture = nullptr;
        size_t drawn = 0;           // items in the texture, a prefix of items
        std::vector<Cached*> used;  // sprite textures drawn into it, kept from eviction
    };

    // Clears the window and draws the leading items the backdrop holds; returns how many.
    // area: the game's area (x, y, w, h); clipped: it is smaller than the window.
    size_t DrawBackdrop(const DrawList& list, const int (&area)[4], bool clipped);
    bool BuildBackdrop(const DrawList& list, size_t count, bool clipped);
    void DropBackdrop();
    Cached* SpriteTexture(const std::string& path, int w, int h, bool flipped);
    Cached* TextTexture(const std::string& text, int pixels, DrawItem::Align align);
    TTF_Font* Font(int pixels);
    void DrawSprite(const DrawItem& item);
    void DrawText(const DrawItem& item);
    void DrawRect(const DrawItem& item, bool outline);
    void DrawPicture(const DrawItem& item);
    void DrawRing(const DrawItem& item);
    Cached* PictureTexture(const CharacterPicture& picture);
    // The picture's texture, cropped to the pixels it covers where it is read back.
    Cached Compose(const CharacterPicture& picture);
    void Evict();

    SDL_Renderer* renderer_;
    const Resources& resources_;
    Log& log_;
    std::string fontFile_;
    std::uint64_t frame_ = 0;
    std::unordered_map<std::string, SpriteSource> sprites_;
    std::unordered_map<TextKey, Cached, TextKeyHash> texts_;
    std::unordered_map<int, TTF_Font*> fonts_;
    std::unordered_map<std::uint64_t, Cached> pictures_;  // by CharacterPicture::key
    bool canCompose_ = false;
    int premultiplied_ = 0;  // SDL_BlendMode for composed pictures; 0: not supported
    Stats stats_;
    Backdrop backdrop_;
    std::vector<Cached*>* usedSprites_ = nullptr;  // while a backdrop is drawn
};

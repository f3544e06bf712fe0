#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/DrawList.h"

// Draws a DrawList on the page's canvas. The list goes to the page once per frame as a flat
// array of records in the wasm heap; the page's script (page.js) rasterises each sprite's SVG
// once per drawn size and keeps it, and composes each character picture once into a canvas
// of its own. Sprite paths are numbered here and named to the page once; a picture's parts
// travel only until the page reports it composed.
class WebCanvas {
public:
    // One drawn thing, as page.js reads it (14 words).
    struct Record {
        std::uint32_t kind;   // DrawItem::Kind
        std::uint32_t flags;  // align | flipX << 2 | ui << 3
        float x, y, w, h, angle, fill;
        std::uint32_t tint;   // r << 24 | g << 16 | b << 8 | a
        float size;           // text: font pixels; ring: line width
        std::uint32_t ref;    // sprite number, text bytes, picture number
        std::uint32_t count;  // text: byte length; picture: part records that follow
        std::int32_t pictureWidth, pictureHeight;
    };
    static_assert(sizeof(Record) == 56);

    // A picture not drawn for this many frames is dropped on both sides.
    static constexpr std::uint64_t kKeepFrames = 120;

    void Draw(const DrawList& list);

    struct Stats {
        size_t records = 0, pictures = 0, pictureParts = 0, cachedPictures = 0;
    };
    const Stats& LastStats() const { return stats_; }

private:
    struct PictureSlot {
        std::uint32_t id = 0;
        std::uint64_t lastUsed = 0;
    };
    std::uint32_t SpriteId(const std::string& path);
    void Add(const DrawItem& item);
    void AddPicture(const DrawItem& item);
    void DropStalePictures();

    std::vector<Record> records_;
    std::unordered_map<std::string, std::uint32_t> spriteIds_;
    // The number last found for a path at this address: most paths sit in the scene for good,
    // so a frame's thousands of look-ups hash a pointer and compare the path, not hash it.
    std::unordered_map<const std::string*, std::uint32_t> spritesAt_;
    std::vector<const std::string*> spriteNames_;              // by number, the keys of spriteIds_
    std::unordered_map<std::uint64_t, PictureSlot> pictures_;  // by CharacterPicture::key
    std::vector<std::uint8_t> composed_;  // per picture number; the page sets 1 once composed
    std::vector<std::uint32_t> freeIds_;
    std::uint64_t frame_ = 0;
    Stats stats_;
};

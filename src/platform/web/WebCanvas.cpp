/*
 * Turns each frame's DrawList into records and hands the page pointers to them in one call. Draw
 * feeds the items through Add, which fills in what each kind needs and leaves pictures to
 * AddPicture. Sprite and picture numbers are indexes into spriteNames_ and composed_, so a new
 * number must extend its vector too. The composed_ bytes decide whether a picture goes as one
 * record or with its parts.
 */
#include "platform/web/WebCanvas.h"

#include <emscripten.h>

// clang-format off
EM_JS(void, foundry_name_sprite, (std::uint32_t id, const char* path), {
    foundryPage.nameSprite(id, UTF8ToString(path));
});
// A float pointer is a byte address, so area >> 2 makes it an index into HEAPF32: address 4096
// becomes element 1024, and the view covers the four floats from there.
EM_JS(void, foundry_draw, (const void* records, int count, std::uint8_t* composed, int sceneCount,
                          const float* area), {
    foundryPage.draw(records, count, composed, sceneCount, HEAPF32.subarray(area >> 2, (area >> 2) + 4));
});
EM_JS(void, foundry_drop_picture, (std::uint32_t id), {
    foundryPage.dropPicture(id);
});
// clang-format on

namespace {

std::uint32_t Pack(Color32 c) {
    return static_cast<std::uint32_t>(c.r) << 24 | static_cast<std::uint32_t>(c.g) << 16 |
           static_cast<std::uint32_t>(c.b) << 8 | c.a;
}

WebCanvas::Record RecordOf(const DrawItem& item) {
    WebCanvas::Record r{};
    r.kind = static_cast<std::uint32_t>(item.kind);
    r.flags = static_cast<std::uint32_t>(item.align) | (item.flipX ? 4u : 0u) | (item.ui ? 8u : 0u);
    r.x = item.x;
    r.y = item.y;
    r.w = item.w;
    r.h = item.h;
    r.angle = item.angle;
    r.fill = item.fill;
    r.tint = Pack(item.tint);
    r.size = item.kind == DrawItem::Kind::Ring ? item.line : item.fontPixels;
    return r;
}

}  // namespace

std::uint32_t WebCanvas::SpriteId(const std::string& path) {
    auto at = spritesAt_.find(&path);
    // An address may now hold a different string, so a hit counts only if the stored name equals
    // the path. spriteNames_ can point at the map's keys because unordered_map keeps its elements
    // in place when it rehashes.
    if (at != spritesAt_.end() && *spriteNames_[at->second] == path) return at->second;
    auto [it, added] = spriteIds_.try_emplace(path, static_cast<std::uint32_t>(spriteIds_.size()));
    if (added) {
        spriteNames_.push_back(&it->first);
        foundry_name_sprite(it->second, path.c_str());
    }
    // Paths that come and go at new addresses must not pile up here.
    if (spritesAt_.size() > 4 * spriteNames_.size() + 1024) spritesAt_.clear();
    spritesAt_[&path] = it->second;
    return it->second;
}

void WebCanvas::Add(const DrawItem& item) {
    Record r = RecordOf(item);
    switch (item.kind) {
        case DrawItem::Kind::Sprite:
            if (!item.sprite) return;
            r.ref = SpriteId(*item.sprite);
            break;
        case DrawItem::Kind::Text:
            if (!item.text || item.text->empty()) return;
            // The text's bytes stay where they are until the next frame runs.
            r.ref = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(item.text->data()));
            r.count = static_cast<std::uint32_t>(item.text->size());
            break;
        case DrawItem::Kind::Picture:
            AddPicture(item);
            return;
        case DrawItem::Kind::Rect:
        case DrawItem::Kind::Ring:
            break;
    }
    records_.push_back(r);
}

void WebCanvas::AddPicture(const DrawItem& item) {
    if (!item.picture) return;
    const CharacterPicture& picture = *item.picture;
    auto [it, added] = pictures_.try_emplace(picture.key);
    PictureSlot& slot = it->second;
    if (added) {
        if (freeIds_.empty()) {
            slot.id = static_cast<std::uint32_t>(composed_.size());
            composed_.push_back(0);
        } else {
            slot.id = freeIds_.back();
            freeIds_.pop_back();
            // A reused number must start as not composed, or the new picture would be sent without
            // its parts.
            composed_[slot.id] = 0;
        }
    }
    slot.lastUsed = frame_;
    Record r = RecordOf(item);
    r.ref = slot.id;
    r.pictureWidth = picture.width;
    r.pictureHeight = picture.height;
    ++stats_.pictures;
    if (composed_[slot.id]) {
        records_.push_back(r);
        return;
    }
    // Not composed yet (its sprites may still be loading): the parts come along.
    size_t at = records_.size();
    // The record is found again by index below, not by reference, since adding the parts may move
    // the array.
    records_.push_back(r);
    for (const DrawItem& part : picture.parts) {
        if (part.kind != DrawItem::Kind::Sprite || !part.sprite) continue;
        Record p = RecordOf(part);
        p.ref = SpriteId(*part.sprite);
        records_.push_back(p);
    }
    // Counts only the sprite parts written: with at 10 and three of them the size is 14, and 14 -
    // 10 - 1 = 3.
    records_[at].count = static_cast<std::uint32_t>(records_.size() - at - 1);
    stats_.pictureParts += records_[at].count;
}

void WebCanvas::DropStalePictures() {
    for (auto it = pictures_.begin(); it != pictures_.end();) {
        if (frame_ - it->second.lastUsed <= kKeepFrames) {
            ++it;
            continue;
        }
        foundry_drop_picture(it->second.id);
        composed_[it->second.id] = 0;
        freeIds_.push_back(it->second.id);
        it = pictures_.erase(it);
    }
}

void WebCanvas::Draw(const DrawList& list) {
    ++frame_;
    stats_ = {};
    records_.clear();
    // The scene's records stay in the game's area; the overlays after them do not.
    size_t sceneRecords = 0;
    for (size_t i = 0; i < list.items.size(); ++i) {
        // sceneCount counts items, but an item may add no record or several, so the boundary is
        // read from records_. An empty text and then an uncomposed picture with three sprite parts
        // make 2 items but 4 records.
        if (i == list.sceneCount) sceneRecords = records_.size();
        Add(list.items[i]);
    }
    // The loop never reaches sceneCount when every item belongs to the scene, or when the list is
    // empty.
    if (list.sceneCount >= list.items.size()) sceneRecords = records_.size();
    const View& v = list.view;
    const float area[4] = {v.areaX, v.areaY, v.areaW, v.areaH};
    foundry_draw(records_.data(), static_cast<int>(records_.size()), composed_.data(),
                 static_cast<int>(sceneRecords), area);
    // With a check every 60 frames, a picture goes 121 to 180 frames after it was last drawn.
    if (frame_ % 60 == 0) DropStalePictures();
    stats_.records = records_.size();
    stats_.cachedPictures = pictures_.size();
}

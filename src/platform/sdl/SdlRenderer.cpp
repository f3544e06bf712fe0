/*
 * Draws a DrawList with SDL, keeping the textures it makes in caches for sprites, text and
 * composed characters. Each Draw first lays down the backdrop, a single texture of the leading
 * world items that have stopped changing, and then draws the remaining items in list order.
 * Textures are stamped with the frame that used them, and a periodic sweep destroys those left
 * unused. Where render targets are not available, the backdrop is drawn item by item and
 * characters part by part.
 */
#include "platform/sdl/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/engine/Resources.h"
#include "platform/services/Log.h"

namespace {

// The limit also keeps a width within its bits of the key in SpriteTexture, clear of the mirror
// flag.
constexpr int kMaxTextureSide = 4096;
constexpr std::uint64_t kKeepFrames = 120;  // a texture not drawn for two seconds goes
// Smaller text is not drawn at all; larger text is drawn at the upper limit.
constexpr int kMinFontPixels = 4, kMaxFontPixels = 400;
constexpr Color32 kClear{18, 16, 26, 255};     // night behind the factory
constexpr Color32 kMissing{255, 0, 200, 200};  // a sprite the assets do not hold

// The tint stays on the texture until changed, and cached textures are shared by items of
// different tints, so it must be set before every copy.
void Tint(SDL_Texture* t, Color32 c) {
    SDL_SetTextureColorMod(t, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(t, c.a);
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, const Resources& resources, Log& log)
    : renderer_(renderer), resources_(resources), log_(log) {
    if (!TTF_WasInit() && TTF_Init() != 0)
        log_.Warning(std::string("renderer: no text, TTF_Init failed: ") + TTF_GetError());
    std::string font = resources_.AssetFile("fonts/DejaVuSans.ttf");
    // While fontFile_ is empty, Font returns null and text is skipped; the rest still draws.
    if (std::ifstream(font).good())
        fontFile_ = font;
    else
        log_.Warning("renderer: no text, " + font + " is missing");
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    canCompose_ = SDL_RenderTargetSupported(renderer_);
    // For colours already multiplied by their alpha: the source is added as it is, and the target
    // is weighted by one minus the source's alpha.
    SDL_BlendMode premultiplied = SDL_ComposeCustomBlendMode(
        SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
        SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    if (canCompose_) {
        // Probe it on a texture: SDL says no to modes its renderer cannot do.
        SDL_Texture* probe =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, 1, 1);
        // Without even a one-pixel target nothing can be composed. A refused blend mode is milder:
        // Compose then reads the pixels back and converts them.
        if (!probe)
            canCompose_ = false;
        else if (SDL_SetTextureBlendMode(probe, premultiplied) == 0)
            premultiplied_ = static_cast<int>(premultiplied);
        if (probe) SDL_DestroyTexture(probe);
    }
}

// Textures belong to the SDL_Renderer, which is not destroyed here and so must outlive this
// object.
SdlRenderer::~SdlRenderer() {
    for (auto& [path, source] : sprites_)
        for (auto& [key, c] : source.sizes) SDL_DestroyTexture(c.texture);
    for (auto& [key, c] : texts_) SDL_DestroyTexture(c.texture);
    DropPictures();
    for (auto& [size, font] : fonts_) TTF_CloseFont(font);
}

void SdlRenderer::Draw(const DrawList& list) {
    // Counted up before any drawing, because the caches stamp their textures with this number.
    ++frame_;
    stats_ = {};
    // The scene stays in the game's area; the bars beside it keep the clear colour.
    const View& v = list.view;
    SDL_Rect area{static_cast<int>(v.areaX), static_cast<int>(v.areaY),
                  static_cast<int>(std::lround(v.areaW)), static_cast<int>(std::lround(v.areaH))};
    // True when bars are needed: in a window 1920 wide with a game area 1440 wide, the scene is
    // clipped to the area.
    bool clipped = area.w < v.width || area.h < v.height;
    // The result is the index of the first item the backdrop does not already show, 0 when there
    // is no backdrop.
    size_t from = DrawBackdrop(list, {area.x, area.y, area.w, area.h}, clipped);
    if (clipped) SDL_RenderSetClipRect(renderer_, &area);
    for (size_t i = from; i < list.items.size(); ++i) {
        const DrawItem& item = list.items[i];
        // Items from sceneCount on may cover the bars. The loop cannot start beyond this index,
        // since LeadingRun stops at sceneCount.
        if (clipped && i == list.sceneCount) SDL_RenderSetClipRect(renderer_, nullptr);
        switch (item.kind) {
            case DrawItem::Kind::Sprite:
                DrawSprite(item);
                break;
            case DrawItem::Kind::Text:
                DrawText(item);
                break;
            case DrawItem::Kind::Rect:
                DrawRect(item, false);
                break;
            case DrawItem::Kind::Picture:
                DrawPicture(item);
                break;
            case DrawItem::Kind::Ring:
                DrawRing(item);
                break;
        }
    }
    // Needed when the list ends with the scene and the reset inside the loop was never reached;
    // otherwise the clip would carry over into the next frame.
    if (clipped) SDL_RenderSetClipRect(renderer_, nullptr);
    // With a sweep every 60 frames and a limit of 120, an unused texture goes 121 to 180 frames
    // after its last use.
    if (frame_ % 60 == 0) Evict();
    stats_.cachedTextures = texts_.size() + pictures_.size();
    for (const auto& [path, source] : sprites_) stats_.cachedTextures += source.sizes.size();
}

namespace {

// Mirrors a 32-bit surface left to right in place.
void MirrorSurface(SDL_Surface* s) {
    if (s->format->BytesPerPixel != 4 || SDL_LockSurface(s) != 0) return;
    for (int y = 0; y < s->h; ++y) {
        // Rows are found by pitch, not by width, because a surface may pad its rows.
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        std::reverse(row, row + s->w);
    }
    SDL_UnlockSurface(s);
}

}  // namespace

// Returns the sprite rasterised at the asked size, or null if it cannot be had. The SVG text is
// kept after the first request, so a new size is rasterised without reading the file again. The
// result may be smaller than w by h, since the art keeps its aspect.
SdlRenderer::Cached* SdlRenderer::SpriteTexture(const std::string& path, int w, int h,
                                                bool flipped) {
    auto [it, added] = sprites_.try_emplace(path);
    SpriteSource& source = it->second;
    if (added) {
        std::string file = resources_.FileOf(Sprite{path});
        std::ifstream in(file, std::ios::binary);
        if (in) source.svg.assign(std::istreambuf_iterator<char>(in), {});
        if (source.svg.empty()) {
            // Remembered, so later requests return at once with no further file access or warning.
            source.missing = true;
            log_.Warning("renderer: no sprite \"" + path + "\" (" + file + ")");
        }
    }
    if (source.missing) return nullptr;

    // Mirror flag in bit 31, width from bit 16, height below: 64 by 32 unmirrored gives 64 * 65536
    // + 32 = 4194336.
    std::uint32_t key = static_cast<std::uint32_t>(flipped) << 31 |
                        static_cast<std::uint32_t>(w) << 16 | static_cast<std::uint32_t>(h);
    auto found = source.sizes.find(key);
    if (found != source.sizes.end()) {
        found->second.lastUsed = frame_;
        return &found->second;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(source.svg.data(), static_cast<int>(source.svg.size()));
    SDL_Surface* surface = rw ? IMG_LoadSizedSVG_RW(rw, w, h) : nullptr;
    // The loader leaves the stream open, so it is closed here whether or not loading worked.
    if (rw) SDL_RWclose(rw);
    if (!surface) {
        // A failure at one size marks the sprite missing at every size, as the flag is tested
        // before the sizes are looked up.
        source.missing = true;
        log_.Warning("renderer: cannot rasterise \"" + path + "\": " + IMG_GetError());
        return nullptr;
    }
    // A mirrored copy of its own lets mirrored, unturned sprites take the plain copy,
    // which the software renderer does far faster than a flipped one.
    if (flipped) MirrorSurface(surface);
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
    Cached c{texture, surface->w, surface->h, frame_};
    SDL_FreeSurface(surface);
    // Nothing is cached in this case, so the next draw tries again.
    if (!texture) return nullptr;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    ++stats_.rasterised;
    return &source.sizes.emplace(key, c).first->second;
}

TTF_Font* SdlRenderer::Font(int pixels) {
    auto found = fonts_.find(pixels);
    if (found != fonts_.end()) return found->second;
    TTF_Font* font = fontFile_.empty() ? nullptr : TTF_OpenFont(fontFile_.c_str(), pixels);
    if (!font && !fontFile_.empty()) {
        log_.Warning(std::string("renderer: cannot open the font: ") + TTF_GetError());
        // Clearing the path stops further attempts and warnings at other sizes; sizes already open
        // go on working.
        fontFile_.clear();
    }
    if (font) TTF_SetFontWrappedAlign(font, TTF_WRAPPED_ALIGN_CENTER);
    fonts_[pixels] = font;
    return font;
}

SdlRenderer::Cached* SdlRenderer::TextTexture(const std::string& text, int pixels,
                                              DrawItem::Align align) {
    bool lines = text.find('\n') != std::string::npos;
    // Alignment matters only between lines, so a single line shares one texture whatever its
    // alignment.
    TextKey key{text, pixels, lines ? static_cast<int>(align) : 0};
    auto found = texts_.find(key);
    if (found != texts_.end()) {
        found->second.lastUsed = frame_;
        return &found->second;
    }
    TTF_Font* font = Font(pixels);
    if (!font) return nullptr;
    // Line breaks only break lines in the wrapped call; the plain one draws them as boxes.
    SDL_Color white{255, 255, 255, 255};
    // The font is shared by all texts of this size, so its alignment is set anew before each
    // wrapped rendering.
    if (lines)
        TTF_SetFontWrappedAlign(font, align == DrawItem::Align::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                      : align == DrawItem::Align::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                        : TTF_WRAPPED_ALIGN_CENTER);
    // A wrap width of 0 breaks at line breaks only. The text is rendered in white so that the tint
    // gives its colour when it is drawn.
    SDL_Surface* surface = !lines ? TTF_RenderUTF8_Blended(font, text.c_str(), white)
                                  : TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white, 0);
    if (!surface) return nullptr;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
    Cached c{texture, surface->w, surface->h, frame_};
    SDL_FreeSurface(surface);
    if (!texture) return nullptr;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    ++stats_.rasterised;
    return &texts_.emplace(std::move(key), c).first->second;
}

// Draws a sprite centred on x and y, by the cheapest copy that fits: whole-pixel when the texture
// already has the drawn size, scaled otherwise, and turned only if needed. A sprite without a
// texture shows as an outline.
void SdlRenderer::DrawSprite(const DrawItem& item) {
    if (item.fill <= 0 || item.w < 0.5f || item.h < 0.5f) return;
    int tw = std::clamp(static_cast<int>(std::lround(item.w)), 1, kMaxTextureSide);
    int th = std::clamp(static_cast<int>(std::lround(item.h)), 1, kMaxTextureSide);
    bool turned = item.angle != 0;
    // A turned sprite takes the unmirrored texture and is flipped during the copy instead.
    Cached* c = SpriteTexture(*item.sprite, tw, th, item.flipX && !turned);
    // The list is set only while BuildBackdrop runs, which needs to know the textures that went
    // into its picture.
    if (c && usedSprites_) usedSprites_->push_back(c);
    if (!c) {
        DrawRect(item, true);
        return;
    }
    Tint(c->texture, item.tint);
    ++stats_.sprites;
    // The art keeps its own aspect when rasterised; a box of another shape (a bar that
    // stretches with the window) gets it stretched to the box.
    bool ownSize = std::abs(c->w - tw) <= 1 && std::abs(c->h - th) <= 1;
    if (!turned && item.fill >= 1 && ownSize) {
        // The texture has the drawn size: a whole-pixel copy, no scaling.
        SDL_Rect dst{static_cast<int>(std::lround(item.x - c->w / 2.0f)),
                     static_cast<int>(std::lround(item.y - c->h / 2.0f)), c->w, c->h};
        SDL_RenderCopy(renderer_, c->texture, nullptr, &dst);
        return;
    }
    // Fill cuts the box and the source alike, so the art is cropped and not squeezed: a box 200
    // wide at fill 0.25 shows the left quarter of the texture in 50 pixels.
    SDL_FRect dst{item.x - item.w / 2, item.y - item.h / 2, item.w * item.fill, item.h};
    // The turn is about the centre of the full box, so a partly filled bar turns as the full one
    // would.
    SDL_FPoint centre{item.w / 2, item.h / 2};
    const SDL_Rect* src = nullptr;
    SDL_Rect part{0, 0, std::max(1, static_cast<int>(std::lround(c->w * item.fill))), c->h};
    if (item.fill < 1) src = &part;
    SDL_RendererFlip flip = item.flipX && turned ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE;
    if (!turned && !flip)
        SDL_RenderCopyF(renderer_, c->texture, src, &dst);
    else
        SDL_RenderCopyExF(renderer_, c->texture, src, &dst, item.angle, &centre, flip);
}

void SdlRenderer::DrawText(const DrawItem& item) {
    int pixels = static_cast<int>(std::lround(item.fontPixels));
    if (pixels < kMinFontPixels || item.text->empty()) return;
    pixels = std::min(pixels, kMaxFontPixels);
    Cached* c = TextTexture(*item.text, pixels, item.align);
    if (!c) return;
    Tint(c->texture, item.tint);
    // Left edge of the texture. For a box 80 wide centred on x = 100 and a text 50 wide, it is 75
    // when centred, 60 at the left and 90 at the right.
    float left = item.x - c->w / 2.0f;
    if (item.align == DrawItem::Align::Left) left = item.x - item.w / 2;
    if (item.align == DrawItem::Align::Right) left = item.x + item.w / 2 - c->w;
    SDL_FRect dst{left, item.y - c->h / 2.0f, static_cast<float>(c->w), static_cast<float>(c->h)};
    // The pivot is given relative to the texture, so aligned text still turns about the item's
    // centre: 40 from the left edge in the left-aligned case.
    SDL_FPoint centre{item.x - left, c->h / 2.0f};
    SDL_RenderCopyExF(renderer_, c->texture, nullptr, &dst, item.angle, &centre, SDL_FLIP_NONE);
    ++stats_.texts;
}

void SdlRenderer::DrawRect(const DrawItem& item, bool outline) {
    // Rectangles are not turned: they are plain panels and stand-ins for missing art.
    SDL_FRect r{item.x - item.w / 2, item.y - item.h / 2, item.w * item.fill, item.h};
    // Outlines always take the colour for missing art and ignore the item's tint.
    if (outline) {
        SDL_SetRenderDrawColor(renderer_, kMissing.r, kMissing.g, kMissing.b, kMissing.a);
        SDL_RenderDrawRectF(renderer_, &r);
    } else {
        SDL_SetRenderDrawColor(renderer_, item.tint.r, item.tint.g, item.tint.b, item.tint.a);
        SDL_RenderFillRectF(renderer_, &r);
    }
    ++stats_.rects;
}

namespace {
// Drops the textures of a cache that no frame has used for a while.
template <class Map, class Stale>
void DropStale(Map& cache, Stale stale) {
    for (auto it = cache.begin(); it != cache.end();) {
        if (stale(it->second)) {
            // The entry holds a bare handle, so the texture must be destroyed before the entry is
            // erased.
            SDL_DestroyTexture(it->second.texture);
            it = cache.erase(it);
        } else {
            ++it;
        }
    }
}
}  // namespace

// Only rasterised sizes are dropped from sprites; the SVG text and the missing mark stay, so a
// sprite that returns is rasterised again from memory.
void SdlRenderer::Evict() {
    auto stale = [&](const Cached& c) { return frame_ - c.lastUsed > kKeepFrames; };
    for (auto& [path, source] : sprites_) DropStale(source.sizes, stale);
    DropStale(pictures_, stale);
    DropStale(texts_, stale);
}

// Both kinds are built from sprites and come back when next drawn, so they can be dropped between
// frames. Sprite and text textures are kept.
void SdlRenderer::DropPictures() {
    for (auto& [key, c] : pictures_) SDL_DestroyTexture(c.texture);
    pictures_.clear();
    DropBackdrop();
}

namespace {

// Compares the fields that DrawSprite and DrawRect use. The earlier item's path comes as a copy,
// because the item itself holds only a pointer whose text may have changed or gone since that
// frame.
bool SameItem(const DrawItem& a, const DrawItem& b, const std::string& bPath) {
    return a.kind == b.kind && a.flipX == b.flipX && a.tint == b.tint && a.x == b.x && a.y == b.y &&
           a.w == b.w && a.h == b.h && a.angle == b.angle && a.fill == b.fill &&
           (a.kind != DrawItem::Kind::Sprite || *a.sprite == bPath);
}

// The world's sprites and rects that open the list, before the first character, ring or text.
size_t LeadingRun(const DrawList& list) {
    size_t n = 0, end = std::min(list.worldCount, list.sceneCount);
    while (n < end && (list.items[n].kind == DrawItem::Kind::Sprite ||
                       list.items[n].kind == DrawItem::Kind::Rect))
        ++n;
    return n;
}

}  // namespace

// Draws the unchanging start of the list from one texture and returns how many items that covers.
// On the first frame nothing matches and all is drawn directly; on the second, if the same 40
// items lead, they are built into the texture, and later frames copy it. If item 30 then changes,
// the texture is dropped and rebuilt from items 0 to 29 within the same frame.
size_t SdlRenderer::DrawBackdrop(const DrawList& list, const int (&area)[4], bool clipped) {
    Backdrop& b = backdrop_;
    size_t run = LeadingRun(list), same = 0;
    // A new window size or game area leaves the match at 0, which discards the texture below.
    if (b.width == list.view.width && b.height == list.view.height &&
        std::equal(area, area + 4, b.area))
        while (same < run && same < b.items.size() &&
               SameItem(list.items[same], b.items[same], b.paths[same]))
            ++same;
    // A longer match does not extend the texture: the further items are simply drawn after it.
    if (b.texture && same < b.drawn) DropBackdrop();
    // This frame becomes the one to compare with next time, so it is stored only after the
    // comparison.
    b.items.assign(list.items.begin(), list.items.begin() + static_cast<long>(run));
    b.paths.resize(run);
    for (size_t i = 0; i < run; ++i)
        if (b.items[i].sprite) b.paths[i] = *b.items[i].sprite;
    b.width = list.view.width;
    b.height = list.view.height;
    std::copy(area, area + 4, b.area);
    // Made once the same leading items come twice in a row: a world that moves every frame
    // (a camera being dragged) is drawn directly, as before.
    if (!b.texture && same > 0 && canCompose_) BuildBackdrop(list, same, clipped);
    if (!b.texture) {
        SDL_SetRenderDrawColor(renderer_, kClear.r, kClear.g, kClear.b, kClear.a);
        SDL_RenderClear(renderer_);
        // Returning 0 makes Draw go through the whole list on the cleared screen.
        return 0;
    }
    // Copying the backdrop does not touch its sprites. Stamping them keeps Evict from destroying
    // them, so these pointers stay valid and a rebuild finds the textures ready.
    for (Cached* c : b.used) c->lastUsed = frame_;
    // The backdrop covers the whole window, bars included, so no clearing is needed.
    SDL_RenderCopy(renderer_, b.texture, nullptr, nullptr);
    return b.drawn;
}

// Renders the first count items into a window-sized texture with the same calls as for the screen.
// On failure it returns false with no backdrop set, and the caller draws directly.
bool SdlRenderer::BuildBackdrop(const DrawList& list, size_t count, bool clipped) {
    Backdrop& b = backdrop_;
    SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                             SDL_TEXTUREACCESS_TARGET, b.width, b.height);
    if (!texture) return false;
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    if (SDL_SetRenderTarget(renderer_, texture) != 0) {
        SDL_DestroyTexture(texture);
        return false;
    }
    SDL_SetRenderDrawColor(renderer_, kClear.r, kClear.g, kClear.b, kClear.a);
    SDL_RenderClear(renderer_);
    SDL_Rect area{b.area[0], b.area[1], b.area[2], b.area[3]};
    if (clipped) SDL_RenderSetClipRect(renderer_, &area);
    b.used.clear();
    // From here DrawSprite records its textures in this list. It must be unset after the loop, or
    // sprites drawn to the screen would be added as well.
    usedSprites_ = &b.used;
    for (size_t i = 0; i < count; ++i) {
        const DrawItem& item = list.items[i];
        if (item.kind == DrawItem::Kind::Sprite)
            DrawSprite(item);
        else
            DrawRect(item, false);
    }
    usedSprites_ = nullptr;
    if (clipped) SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderTarget(renderer_, previous);
    // The picture is opaque, as it starts from the solid clear colour, so it is copied without
    // blending.
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    b.texture = texture;
    b.drawn = count;
    return true;
}

// The remembered items and paths are left alone, so that DrawBackdrop can still compare with them.
void SdlRenderer::DropBackdrop() {
    if (backdrop_.texture) SDL_DestroyTexture(backdrop_.texture);
    backdrop_.texture = nullptr;
    backdrop_.drawn = 0;
    backdrop_.used.clear();
}

namespace {

// Composing blends straight-alpha sprites over a transparent target, which leaves the
// colours multiplied by their coverage; a plain texture wants them divided back out.
void Unpremultiply(SDL_Surface* s) {
    for (int y = 0; y < s->h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            Uint32 p = row[x];
            Uint32 a = p >> 24;
            // Zero alpha would divide by zero, and full alpha needs no change.
            if (a == 0 || a == 255) continue;
            // Divides with rounding: colour 64 at alpha 128 gives (64 * 255 + 64) / 128 = 128. The
            // cap holds results that come out above 255.
            auto un = [a](Uint32 c) { return std::min<Uint32>(255, (c * 255 + a / 2) / a); };
            row[x] = a << 24 | un(p >> 16 & 255) << 16 | un(p >> 8 & 255) << 8 | un(p & 255);
        }
    }
}

// The smallest rectangle holding every pixel that is not fully transparent; empty if none.
SDL_Rect Covered(const SDL_Surface* s) {
    // The bounds start inside out, so the first covered pixel sets all four, and x1 still at -1
    // means there was none.
    int x0 = s->w, y0 = s->h, x1 = -1, y1 = -1;
    for (int y = 0; y < s->h; ++y) {
        auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x)
            if (row[x] >> 24) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = y;
            }
    }
    return x1 < 0 ? SDL_Rect{0, 0, 0, 0} : SDL_Rect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

}  // namespace

// Draws a character's sprites into one texture of the picture's size. The caller owns the texture;
// a null one means failure. left and top tell where a cropped result sits within the whole
// picture.
SdlRenderer::Cached SdlRenderer::Compose(const CharacterPicture& picture) {
    Cached out{nullptr, picture.width, picture.height, frame_};
    SDL_Texture* target =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                          picture.width, picture.height);
    if (!target) return out;
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    if (SDL_SetRenderTarget(renderer_, target) != 0) {
        SDL_DestroyTexture(target);
        return out;
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    // Starts fully transparent, so that only the sprites cover anything.
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    size_t sprites = stats_.sprites;  // the frame's count is of copies to the screen
    for (const DrawItem& part : picture.parts)
        if (part.kind == DrawItem::Kind::Sprite) DrawSprite(part);
    stats_.sprites = sprites;

    // With the premultiplied mode the target itself serves as the texture. Otherwise its pixels
    // are read back, converted to straight alpha, cropped and uploaded as a plain texture.
    if (premultiplied_ != 0) {
        SDL_SetTextureBlendMode(target, static_cast<SDL_BlendMode>(premultiplied_));
        out.texture = target;
    } else {
        SDL_Surface* pixels = SDL_CreateRGBSurfaceWithFormat(0, picture.width, picture.height, 32,
                                                             SDL_PIXELFORMAT_ARGB8888);
        // Reads from the current render target, so the previous one may be restored only after
        // this.
        if (pixels && SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888,
                                           pixels->pixels, pixels->pitch) == 0) {
            Unpremultiply(pixels);
            // Most of a character's box is clear around it: a software copy pays for every
            // pixel, so only the covered ones are kept.
            SDL_Rect c = Covered(pixels);
            // A wholly clear picture keeps one pixel, since an empty texture could not be made and
            // would count as a failure to compose.
            if (c.w == 0) c = {0, 0, 1, 1};
            // This surface borrows the memory of pixels, so pixels must be freed after it. Its
            // start is c.y rows down and c.x pixels of 4 bytes across: at 10, 5 with a pitch of
            // 400 that is 2040 bytes.
            SDL_Surface* part = SDL_CreateRGBSurfaceWithFormatFrom(
                static_cast<Uint8*>(pixels->pixels) + c.y * pixels->pitch + c.x * 4, c.w, c.h, 32,
                pixels->pitch, SDL_PIXELFORMAT_ARGB8888);
            if (part) {
                out.texture = SDL_CreateTextureFromSurface(renderer_, part);
                SDL_FreeSurface(part);
            }
            if (out.texture) {
                SDL_SetTextureBlendMode(out.texture, SDL_BLENDMODE_BLEND);
                out = {out.texture, c.w, c.h, frame_, c.x, c.y};
            }
        }
        if (pixels) SDL_FreeSurface(pixels);
        SDL_DestroyTexture(target);
    }
    SDL_SetRenderTarget(renderer_, previous);
    return out;
}

SdlRenderer::Cached* SdlRenderer::PictureTexture(const CharacterPicture& picture) {
    auto found = pictures_.find(picture.key);
    if (found != pictures_.end()) {
        found->second.lastUsed = frame_;
        return &found->second;
    }
    // Such a picture is drawn part by part, without giving up composing for others.
    if (!canCompose_ || picture.width <= 0 || picture.height <= 0 ||
        picture.width > kMaxTextureSide || picture.height > kMaxTextureSide)
        return nullptr;
    Cached composed = Compose(picture);
    if (!composed.texture) {
        // One failure stops composing for later pictures, and the building of backdrops with it.
        canCompose_ = false;
        log_.Warning(std::string("renderer: characters drawn part by part, cannot compose: ") +
                     SDL_GetError());
        return nullptr;
    }
    ++stats_.composed;
    return &pictures_.emplace(picture.key, composed).first->second;
}

void SdlRenderer::DrawPicture(const DrawItem& item) {
    const CharacterPicture& picture = *item.picture;
    if (Cached* c = PictureTexture(picture)) {
        ++stats_.pictures;
        if (item.angle == 0) {
            // The corner of the whole picture is rounded before the crop offset is added, so
            // pictures cropped differently do not shift by a pixel against each other.
            SDL_Rect dst{static_cast<int>(std::lround(item.x - picture.width / 2.0f)) + c->left,
                         static_cast<int>(std::lround(item.y - picture.height / 2.0f)) + c->top,
                         c->w, c->h};
            SDL_RenderCopy(renderer_, c->texture, nullptr, &dst);
        } else {
            // Turned about the whole picture's centre, however it was cropped.
            float sx = item.w / picture.width, sy = item.h / picture.height;
            SDL_FRect dst{item.x - item.w / 2 + c->left * sx, item.y - item.h / 2 + c->top * sy,
                          c->w * sx, c->h * sy};
            // The pivot is relative to the cropped part. A picture 100 wide drawn 200 wide and
            // cropped 20 from the left begins 40 in, so its pivot lies 100 - 40 = 60 from its own
            // left edge.
            SDL_FPoint centre{item.w / 2 - c->left * sx, item.h / 2 - c->top * sy};
            SDL_RenderCopyExF(renderer_, c->texture, nullptr, &dst, item.angle, &centre,
                              SDL_FLIP_NONE);
        }
        return;
    }
    // Part by part: each slot around the picture's centre, turned with it.
    float a = item.angle * 3.14159265f / 180, ca = std::cos(a), sa = std::sin(a);
    // Works on a copy of each part, because the picture's own parts must stay unturned.
    for (DrawItem part : picture.parts) {
        float dx = part.x - picture.width * 0.5f, dy = part.y - picture.height * 0.5f;
        // Turns the offset from the centre. With y pointing down, a part 10 to the right lands 10
        // below at 90 degrees, the same clockwise sense SDL uses for the sprite itself.
        part.x = item.x + ca * dx - sa * dy;
        part.y = item.y + sa * dx + ca * dy;
        part.angle += item.angle;
        DrawSprite(part);
    }
}

// Builds the ring as a band of triangles between an outer and an inner ellipse, in the item's
// tint.
void SdlRenderer::DrawRing(const DrawItem& item) {
    float rx = item.w / 2, ry = item.h / 2;
    if (rx < 0.5f || ry < 0.5f || item.line <= 0) return;
    // Capped at the smaller radius, so the inner edge cannot cross the centre; at the cap the ring
    // is filled along that axis.
    float line = std::min(item.line, std::min(rx, ry));
    // Larger rings get more segments: a radius of 150 gives 50, anything under 75 gives 24, and
    // 540 or more gives 180.
    int segments = std::clamp(static_cast<int>(std::max(rx, ry) / 3), 24, 180);
    SDL_Color colour{item.tint.r, item.tint.g, item.tint.b, item.tint.a};
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    vertices.reserve(2 * segments);
    indices.reserve(6 * segments);
    for (int i = 0; i < segments; ++i) {
        float t = 6.2831853f * i / segments, c = std::cos(t), s = std::sin(t);
        vertices.push_back({{item.x + c * rx, item.y + s * ry}, colour, {0, 0}});
        vertices.push_back({{item.x + c * (rx - line), item.y + s * (ry - line)}, colour, {0, 0}});
        // Each segment adds an outer and then an inner vertex, so it starts at 2 * i. The
        // remainder joins the last segment to the first and closes the ring.
        int o = 2 * i, n = 2 * ((i + 1) % segments);
        // Two triangles fill each segment: for the first they are 0, 1, 2 and 2, 1, 3.
        indices.insert(indices.end(), {o, o + 1, n, n, o + 1, n + 1});
    }
    SDL_RenderGeometry(renderer_, nullptr, vertices.data(), static_cast<int>(vertices.size()),
                       indices.data(), static_cast<int>(indices.size()));
    ++stats_.rings;
}

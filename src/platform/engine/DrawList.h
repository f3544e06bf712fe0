#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/Math.h"

class AudioSource;
class CharacterRig;
class FloatingText;
class Material;
class Modal;
class ParticleEffect;
class Scene;
class SceneObject;

// What a backend draws for one frame, built by the engine from the active scene.
//
// Every item is already in window pixels (origin top left, y down): backends only copy
// sprites, text and rectangles to the screen in the order given. The list holds
// pointers into the scene (sprite paths, label texts, objects); it is valid until the
// next frame of the scene runs.
//
// Order: world items first, sorted by (sorting order ascending, then z descending, then
// the order they were met in), then the screen-space UI in scene order (a parent before
// its children, siblings by index). World z follows the scene files: the camera looks
// from negative z, so a more negative z is nearer and is drawn later, on top. Items of
// one character share its sorting order and z and keep the rig's slot order among
// themselves; world text draws at kWorldTextSortingOrder so labels read over the sprite
// they belong to.
struct CharacterPicture;

// A button that the engine draws over the scene (the video clip's skip, the purchase
// dialog's answers) rather than an object of it.
enum class OverlayAction : std::uint8_t { None, SkipVideo, ConfirmPurchase, CancelPurchase };

struct DrawItem {
    // Picture: a whole character, its slots composed once into one picture (see
    // CharacterPicture). Ring: an ellipse outline of line pixels, w x h across.
    enum class Kind : std::uint8_t { Sprite, Text, Rect, Picture, Ring };
    enum class Align : std::uint8_t { Left, Center, Right };

    Kind kind = Kind::Sprite;
    Align align = Align::Center;  // text only
    bool flipX = false;           // mirrored horizontally (before the rotation)
    bool ui = false;              // screen-space UI, else world
    Color32 tint;                 // multiplied with the sprite or text; the colour of a rect
    float x = 0, y = 0;           // centre, pixels
    float w = 0, h = 0;           // size, pixels; text: the box it is aligned in (0 wide: at x)
    float angle = 0;              // degrees clockwise on screen, about the centre
    float fill = 1;               // part shown from the left, 0 to 1 (progress bars)
    float fontPixels = 0;         // text only: font size in pixels
    float textWidth = 0;          // UI text only: its widest line and its lines' height,
    float textHeight = 0;         // pixels, measured with the font's widths (FontMetrics)
    float askedPixels = 0;        // UI text only: font pixels its label asks, before best fit
    float line = 0;               // ring only: line width, pixels
    const std::string* sprite = nullptr;        // sprite path ("Scene/Gate/0"), kind Sprite
    const std::string* text = nullptr;          // UTF-8, kind Text
    const SceneObject* object = nullptr;        // the object it was drawn for
    const CharacterPicture* picture = nullptr;  // kind Picture
};

// One look of a character (its slots' sprites and colours, mirrored or not, one of a few
// walk poses, one size) as sprite items laid out in a width x height picture, pixels from
// its top left. A backend composes the parts once per key into a texture and then copies
// that, one copy per character instead of one per slot; the item's x, y, w, h place the
// picture, and angle turns it. A backend that cannot compose draws the parts, shifted.
struct CharacterPicture {
    std::uint64_t key = 0;
    int width = 0, height = 0;
    std::vector<DrawItem> parts;
};

// A rectangle that taps can land on, in pixels (centre and size, not rotated).
struct HitRegion {
    float x = 0, y = 0, w = 0, h = 0;
    // The object a tap here goes to: the element itself or its nearest ancestor with a
    // Button, Toggle or Collider. Null for a UI image that only blocks (a panel).
    SceneObject* target = nullptr;
    OverlayAction action = OverlayAction::None;  // an overlay's button; then no target
    const SceneObject* owner = nullptr;          // the element the region is the rect of
    // World regions are picked as they are drawn: the one on top wins (higher sorting
    // order, taken from the object's SpriteRenderer; then nearer z; then later).
    int order = 0;
    float z = 0;

    bool Contains(float px, float py) const {
        return px >= x - w / 2 && px <= x + w / 2 && py >= y - h / 2 && py <= y + h / 2;
    }
};

struct HitResult {
    SceneObject* target = nullptr;  // null: nothing to tap (or a UI panel swallowed it)
    bool ui = false;                // the point was over the UI
    OverlayAction action = OverlayAction::None;  // an overlay's button was hit
};

// Parts of the window the game must not put controls under (a notch, a home bar), pixels.
struct SafeInsets {
    float top = 0, bottom = 0, left = 0, right = 0;
};

// How world units and canvas units meet the window.
//
// The game is shown in the area: the window itself, or, when the window is wider or
// taller than the camera's aspect limits allow, the largest rectangle of the allowed
// shape in its middle (bars beside a landscape window, above and below a very tall one).
// The world is seen through the camera in the middle of the area; the canvas fills the
// area inside the safe insets, at the scale that fits its reference resolution whole.
struct View {
    int width = 1080, height = 1920;                         // window, pixels
    float areaX = 0, areaY = 0, areaW = 1080, areaH = 1920;  // the game's area, left top
    // The canvas's own size in canvas units: its reference resolution grown one way to
    // the shape of the safe part of the area.
    float canvasRoomW = 1080, canvasRoomH = 1920;
    // World: the camera's centre and pixels per world unit.
    float cameraX = 0, cameraY = 0, pixelsPerUnit = 32;
    // UI: canvas units to pixels, and where the canvas centre lies (letterboxed).
    float canvasScale = 1, canvasX = 540, canvasY = 960;
    float canvasWidth = 1080, canvasHeight = 1920;  // reference resolution, canvas units

    // World (x, y) to window pixels.
    void WorldToScreen(float wx, float wy, float& sx, float& sy) const {
        sx = (wx - cameraX) * pixelsPerUnit + areaX + areaW * 0.5f;
        sy = areaY + areaH * 0.5f - (wy - cameraY) * pixelsPerUnit;
    }
    // Canvas units (centre origin, y up) to window pixels.
    void CanvasToScreen(float cx, float cy, float& sx, float& sy) const {
        sx = canvasX + cx * canvasScale;
        sy = canvasY - cy * canvasScale;
    }
};

class Canvas;

// The canvas that shapes the game's area: the first active one among the scene's roots (null
// when there is none).
const Canvas* AreaCanvas(const Scene& scene);

// Lays out v's window (v.width x v.height) for canvas (null: a 1080x1920 reference, no aspect
// bounds): the game's area and the canvas's scale, centre and room.
void LayOutArea(const Canvas* canvas, SafeInsets safe, View& v);

// What a column must show to be played by touch: the main scene's smallest tap target and its
// small print (canvas units) at least this many CSS pixels (points) each.
struct ColumnMinimum {
    static constexpr float kTapUnits = 132, kTapPixels = 44;
    static constexpr float kTextUnits = 36, kTextPixels = 12;
};

// Whether the column laid out for a window of width x height pixels shows taps and text at
// ColumnMinimum. pixelScale: window pixels per CSS pixel (the page's devicePixelRatio).
bool ColumnReadable(const Canvas* canvas, int width, int height, float pixelScale,
                    SafeInsets safe = {});
// The column is not readable, and the window turned upright (height x width) would show it
// larger: a phone held sideways, to be asked to turn.
bool AskUpright(const Canvas* canvas, int width, int height, float pixelScale,
                SafeInsets safe = {});

struct DrawList {
    View view;
    std::vector<DrawItem> items;  // in drawing order
    size_t worldCount = 0;        // items[0, worldCount) are the world, the rest UI
    // items[0, sceneCount) are the scene's, clipped to the view's area; later ones (the
    // overlays) may cover the whole window.
    size_t sceneCount = 0;
    std::vector<HitRegion> uiRegions;        // drawing order: the last one is on top
    std::vector<HitRegion> worldRegions;     // colliders of active world objects
    std::vector<AudioSource*> audioSources;  // of active objects, for the sound backend
    size_t characters = 0;                   // rigs expanded this frame
    size_t pictures = 0;                     // of them drawn as one composed picture

    // The topmost UI element under the point, else the topmost world collider under it.
    HitResult HitTest(float px, float py) const;
    // The object's rect as this frame shows it (centre and size, pixels): its tap region,
    // else its first drawn item. False when the frame does not show it.
    bool RectOf(const SceneObject* o, float& x, float& y, float& w, float& h) const;
    void Clear();
};

// The character rig of assets/rig/undead.json: where each slot's sprite sits, which body
// part it moves with, and the walk cycle.
struct RigLayout {
    enum class Slot : std::uint8_t {
        Body,
        Armour,
        Ears,
        Head,
        Eyes,
        Eyebrows,
        Mouth,
        Hair,
        Beard,
        Helmet,
        Weapon,
        Load
    };
    struct Entry {
        Slot slot = Slot::Body;
        int index = 0;                     // body part or armour piece
        float x = 0, y = 0, w = 0, h = 0;  // centre and size, world units at scale 1
        int z = 0;                         // slot drawing order, back to front
        int part = -1;  // the body part (0..11) it turns with; its own index for a part
    };
    struct Part {
        float pivotX = 0, pivotY = 0;
        int parent = -1;           // body part index, parents come first
        float swingAmplitude = 0;  // degrees, counter-clockwise positive
        float swingPhase = 0;      // fraction of a stride
    };

    std::vector<Entry> entries;  // sorted by z
    std::array<Part, 12> parts{};
    float walkPeriod = 0.7f;  // seconds per stride
    float bobAmplitude = 0;   // world units
    float bobCycles = 2;      // bobs per stride

    // Reads the rig file; nothing (and error filled) when it cannot be read.
    static std::optional<RigLayout> Load(const std::string& file, std::string& error);
};

// Walks the active scene into a draw list. Keeps the rig and a few buffers between
// frames, so building the list allocates nothing once the scene has settled.
class DrawListBuilder {
public:
    // World text sorts here, above the sprites around it and below the bat (20).
    static constexpr int kWorldTextSortingOrder = 10;
    // Half height of the view when "Main Camera" has no Camera component.
    static constexpr float kDefaultOrthographicSize = 30;

    // Walk poses a composed character is drawn in, per stride.
    static constexpr int kWalkPoses = 8;
    // A character larger than this on the screen (pixels per rig unit) is drawn slot by
    // slot: pictures that big would cost more memory than they save time.
    static constexpr float kMaxComposedUnit = 200;
    // The water ripple: rings spread evenly inside its radius, lines this wide.
    static constexpr int kRippleRings = 3;
    static constexpr float kRippleLine = 0.12f;  // world units

    // A held button is drawn this much smaller and this much darker; a selected one has a
    // halo of this colour, this many canvas units wide, around it.
    static constexpr float kPressedScale = 0.93f;
    static constexpr Color32 kPressedTint{185, 185, 185, 255};
    static constexpr Color32 kSelectedHalo{255, 214, 90, 255};
    static constexpr float kSelectedBorder = 10;

    explicit DrawListBuilder(std::optional<RigLayout> rig = std::nullopt) : rig_(std::move(rig)) {}

    // Characters as one composed picture each (for a backend that can compose them), or
    // as one sprite per slot (the default).
    void SetComposeCharacters(bool compose) { compose_ = compose; }

    // Fills out for a window of width x height pixels.
    void Build(Scene& scene, int width, int height, DrawList& out, SafeInsets safe = {});

private:
    struct SortKey {
        int order;
        float z;
        std::uint32_t seq;
    };
    void WalkWorld(SceneObject& o, DrawList& out);
    // extraW, extraH: how much more room the parent has than its RectBox says, in the
    // parent's units (see RectBox::anchor).
    void WalkUi(SceneObject& o, float cx, float cy, float sx, float sy, float angle, float extraW,
                float extraH, SceneObject* tapTarget, DrawList& out);
    void SetArea(const Scene& scene, SafeInsets safe, View& v) const;
    void ExpandRig(const SceneObject& o, const CharacterRig& rig, bool walking, Vec3 pos,
                   Vec3 scale, DrawList& out);
    // Effects (DrawListEffects.cpp): particle bursts, rising texts, pop-up backdrops.
    void AddParticles(const SceneObject& o, const ParticleEffect& effect, Vec3 pos, DrawList& out);
    void AddFloatingTexts(const SceneObject& o, const FloatingText& texts, Vec3 pos, DrawList& out);
    static void AddBackdrop(const Modal& modal, DrawList& out);
    struct CachedPicture;
    CachedPicture& Picture(const CharacterRig& rig, bool flip, int pose, float unitX, float unitY);
    void AddRipples(const SceneObject& o, const Material& material, int order, float z,
                    DrawList& out);
    struct CachedPicture {
        CharacterPicture picture;
        float originX = 0, originY = 0;  // the feet, pixels from the top left
        std::uint64_t lastUsed = 0;      // build number
    };
    void AddWorld(const DrawItem& item, int order, float z, DrawList& out);

    std::optional<RigLayout> rig_;
    bool compose_ = false;
    std::uint64_t builds_ = 0;
    std::uint64_t generation_ = 0;  // goes up when pictures are dropped
    // Names this builder in the rigs' memos; unique per builder alive or gone (a copy gets
    // a new one, and so does a builder whose pictures were moved away).
    struct Id {
        std::uint64_t value = Next();
        Id() = default;
        Id(const Id&) : value(Next()) {}
        Id(Id&& other) noexcept : value(other.value) { other.value = Next(); }
        Id& operator=(const Id&) {
            value = Next();
            return *this;
        }
        Id& operator=(Id&& other) noexcept {
            value = other.value;
            other.value = Next();
            return *this;
        }
        static std::uint64_t Next();
    };
    Id id_;
    std::unordered_map<std::uint64_t, CachedPicture> pictures_;
    std::vector<DrawItem> parts_;        // one character's slots while it is laid out
    double time_ = 0;                    // seconds since launch, for the walk cycle and effects
    const SceneObject* held_ = nullptr;  // drawn pressed
    Vec3 shift_;  // world units: where blended motion draws the subtree walked now
    std::vector<DrawItem> world_;
    std::vector<SortKey> keys_;
    std::vector<std::uint32_t> orderIndex_;
    std::vector<SceneObject*> canvases_;
};

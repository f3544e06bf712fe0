#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "platform/engine/Animator.h"
#include "platform/engine/Binding.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Sprite.h"

// Widgets are data: the game writes them, the renderer draws them, tests read them.
// Objects under a canvas are laid out in canvas units (see Canvas); world objects in
// world units.

// Marks an object as the root of the screen-space user interface. The first canvas among
// the scene's roots also bounds the shape of the game's area (see View): a window wider
// than maxAspect or narrower than minAspect (width over height; 0: no bound) shows the
// game in the middle with bars beside or above and below it.
class Canvas : public ComponentOf<Canvas> {
public:
    float referenceWidth = 1080;  // portrait reference resolution, canvas units
    float referenceHeight = 1920;
    float minAspect = 0, maxAspect = 0;
};

// Size and anchor of a user-interface element; its localPosition is its centre,
// relative to the parent's centre, as laid out on the canvas's reference resolution.
//
// The window rarely has that shape: the canvas then has more room one way (a tall phone:
// more height; a tablet: more width). The anchor says where an element goes with the
// extra room of its parent: words separated by spaces, "top", "bottom", "left", "right"
// keep its distance to that edge of the parent; "stretch" grows it by the parent's extra
// room both ways, "stretch-x" and "stretch-y" one way. No anchor: it keeps its distance
// to the parent's centre and its size. Its own extra room, if it grew, passes on to its
// children.
class RectBox : public ComponentOf<RectBox> {
public:
    float width = 100, height = 100;
    std::string anchor;
};

class TextLabel : public ComponentOf<TextLabel> {
public:
    std::string text;
    Color32 color{255, 255, 255, 255};
    float fontSize = 36;  // canvas or world units
    std::string align = "center";
    // Shrinks the text (never below minFontSize) until it fits its RectBox; the engine
    // measures it with the font's own widths (FontMetrics), so every backend agrees.
    bool bestFit = false;
    float minFontSize = 0;  // canvas units; 0: no floor

    void SetText(std::string t) { text = std::move(t); }
};

class Image : public ComponentOf<Image> {
public:
    Sprite sprite;
    Color32 color{255, 255, 255, 255};
    // Horizontal fill from 0 to 1 (progress bars).
    float fillAmount = 1;
};

class SpriteRenderer : public ComponentOf<SpriteRenderer> {
public:
    Sprite sprite;
    Color32 color{255, 255, 255, 255};
    float width = 1, height = 1;  // world units at scale 1
    int sortingOrder = 0;
};

// A box that taps and rays hit, centred on the object.
class Collider : public ComponentOf<Collider> {
public:
    float width = 1, height = 1;
    bool isTrigger = false;
};

class Button : public ComponentOf<Button> {
public:
    bool interactable = true;
    Color32 color{255, 255, 255, 255};
    std::vector<Binding> onClick;
    int clicks = 0;
    // Drawn as the chosen one of its group (the multiplier in force, the page shown): in
    // selectedSprite where it has one, else with a halo around its image.
    bool selected = false;
    Sprite selectedSprite;

    void Click() {
        if (!interactable) return;
        ++clicks;
        Invoke(onClick, 0, false);
    }
    void Tapped() override { Click(); }
};

// Marks the buttons among group's children whose click passes value as selected, the
// others not (the multiplier buttons show the multiplier in force).
void SelectByArgument(SceneObject& group, int value);

class Toggle : public ComponentOf<Toggle> {
public:
    bool isOn = false;
    std::vector<Binding> onValueChanged;
    void Set(bool on) {
        if (on == isOn) return;
        isOn = on;
        Invoke(onValueChanged, on ? 1 : 0, true);
    }
    void Tapped() override { Set(!isOn); }
};

class Dropdown : public ComponentOf<Dropdown> {
public:
    std::vector<std::string> options;
    int value = 0;
    std::string caption;
    std::vector<Binding> onValueChanged;
    void Choose(int index) {
        if (index < 0 || index >= static_cast<int>(options.size()) || index == value) return;
        value = index;
        Invoke(onValueChanged, index, true);
    }
};

class Slider : public ComponentOf<Slider> {
public:
    float value = 0, minValue = 0, maxValue = 1;
};

class AudioSource : public ComponentOf<AudioSource> {
public:
    std::string clip;  // asset file, e.g. "sounds/click.wav"
    bool mute = false;
    bool loop = false;
    bool playOnAwake = false;
    int plays = 0;    // how often Play was called
    int audible = 0;  // plays that were not muted
    bool playing = false;

    void Play() {
        ++plays;
        if (!mute && enabled) ++audible;
        playing = true;
    }
    void Stop() { playing = false; }
};

// A burst of sprites flung from the object, drawn by the engine: each Play starts one;
// a few bursts may overlap. Sizes and speeds are world units (per second), the direction
// is degrees counter-clockwise from +x, spread the whole fan around it.
class ParticleEffect : public ComponentOf<ParticleEffect> {
public:
    static constexpr size_t kMaxBursts = 6;
    struct Burst {
        double start = -1;  // seconds since launch; below 0: unused
        int serial = 0;     // which play it was, so each burst scatters its own way
    };

    Sprite sprite;
    int count = 12;  // particles per burst
    float lifetime = 1.0f;
    float speed = 10;
    float direction = 90;
    float spread = 80;
    float gravity = 20;
    float size = 1;
    int sortingOrder = 15;
    int plays = 0;
    double lastPlayTime = -1;  // seconds since launch of the last Play, for the renderer
    std::array<Burst, kMaxBursts> bursts{};
    void Play();
};

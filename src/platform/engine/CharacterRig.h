#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/engine/Animator.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Sprite.h"

// A layered 2D character: sprite slots for the body parts and equipment, one renderer
// colour per part, facial expressions, and the animator that plays its walk. Plain data:
// the renderer draws it from assets/rig/undead.json; the game only fills slots and calls
// Rebuild.
class CharacterRig : public ComponentOf<CharacterRig> {
public:
    struct Expression {
        Sprite eyebrows, eyes, mouth;
    };

    Sprite beard;
    std::vector<Sprite> body;  // the body sheet, one sprite per body renderer
    Sprite ears, hair, head;
    std::vector<Expression> expressions{Expression{}};  // the first is the face worn
    std::array<Sprite, 12> armour{};
    Sprite helmet;
    Sprite primaryMeleeWeapon;
    Sprite load;  // what the character carries on its back (the deliveryman's crate)

    // Renderer colours, one per part; the mouth renderer keeps its colour (nothing tints it).
    Color32 beardColor, earsColor, eyebrowsColor, eyesColor, hairColor, headColor, mouthColor;
    std::vector<Color32> bodyColors;  // one per body renderer, made by Rebuild
    Color32 bodyTint;                 // colour of every body renderer, also of new ones

    int rebuilds = 0;  // how often the appearance was rebuilt
    // Drawn this many times its object's size: the look only, the object's scale (which
    // the game's rules animate) and its position stay as they are.
    float drawScale = 1;

    // What a draw list last worked out for this rig's composed picture, so that a frame in
    // which neither the look nor the pose changed finds the picture without hashing the
    // slots. A composed picture follows the slots and colours as of the last Rebuild or
    // SetBodyColor: change them, then call Rebuild. Owned by the draw list builder.
    struct PictureMemo {
        std::uint64_t builder = 0;     // the builder's id
        std::uint64_t generation = 0;  // the builder's pictures it was made with
        int look = -1;                 // LookVersion() the key was made for
        std::uint64_t lookKey = 0;
        int pose = 0;
        bool flip = false;
        float unitX = 0, unitY = 0;  // pixels per rig unit, before rounding
        void* picture = nullptr;     // the builder's cached picture
    };
    mutable PictureMemo pictureMemo;

    // Goes up whenever the look may have changed (Rebuild, SetBodyColor).
    int LookVersion() const { return lookVersion_; }

    // The expression whose slots the face shows; a rig always has one.
    Expression& FirstExpression() {
        if (expressions.empty()) expressions.emplace_back();
        return expressions.front();
    }
    // Rebuilds the appearance from the slots: one body renderer per body sprite.
    void Rebuild() {
        bodyColors.assign(body.size(), bodyTint);
        ++rebuilds;
        ++lookVersion_;
    }
    // Sets every body renderer's colour (and the colour new body renderers get).
    void SetBodyColor(Color32 c) {
        bodyTint = c;
        for (Color32& b : bodyColors) b = c;
        ++lookVersion_;
    }

private:
    int lookVersion_ = 0;
};

#pragma once

#include <array>
#include <vector>

#include "platform/Animator.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Sprite.h"

// A layered 2D character: sprite slots for the body parts and equipment, one renderer
// colour per part, facial expressions, and the animator that plays its walk. The
// renderer draws it from assets/rig/undead.json; the game only fills slots and calls
// Rebuild.
class CharacterRig : public ComponentOf<CharacterRig> {
public:
    struct Expression {
        Sprite eyebrows, eyes, mouth;
    };

    Sprite beard;
    std::vector<Sprite> body;  // the body sheet, one sprite per body renderer
    Sprite ears, hair, head;
    std::vector<Expression> expressions{Expression{}};
    std::array<Sprite, 12> armour{};
    Sprite helmet;
    Sprite primaryMeleeWeapon;

    // Renderer colours.
    Color32 beardColor, earsColor, eyebrowsColor, eyesColor, hairColor, headColor, mouthColor;
    std::vector<Color32> bodyColors;  // one per body sprite, filled by Rebuild

    int rebuilds = 0;  // how often the appearance was rebuilt

    // Rebuilds the appearance from the slots: one body renderer per body sprite.
    void Rebuild() {
        bodyColors.resize(body.size(), bodyTint);
        ++rebuilds;
    }
    // Sets every body renderer's colour (and the colour new body renderers get).
    void SetBodyColor(Color32 c) {
        bodyTint = c;
        for (Color32& b : bodyColors) b = c;
    }
    Color32 bodyTint;
};

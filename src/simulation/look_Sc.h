#pragma once

#include <array>
#include <vector>

#include "platform/engine/CharacterRig.h"
#include "platform/engine/Sprite.h"

// The appearance generator of a fabricator's walkers: the per-type look tables, the
// sprites they choose, and the dressing of a walker's rig.
//
// Rows of both tables: 0 beard, 1 body, 2 ears, 3 eyebrows, 4 eyes, 5 hair, 6 head,
// 7 mouth, 8 unused.
class look_Sc : public ComponentOf<look_Sc> {
public:
    using LookTable = std::array<std::array<int, 2>, 9>;     // folder, sprite; folder -1: absent
    using ColorTable = std::array<std::array<float, 3>, 9>;  // red, green, blue, 0 to 255

    LookTable look{};
    ColorTable colors{};
    Sprite empty;  // first sprite of "Undead Parts/BodyParts/Other", worn for absent parts
    Sprite beard, ears, eyebrows, eyes, hair, head, mouth;
    std::vector<Sprite> body;  // the chosen body sheet, in load order

    // The read/write properties of the two tables.
    LookTable& Ausehen() { return look; }
    void Ausehen(const LookTable& value) { look = value; }
    ColorTable& Colors() { return colors; }
    void Colors(const ColorTable& value) { colors = value; }

    void Created() override;

    // SetType, then loads the sprite of every row.
    void SetLook(int type);
    // Resets and fills both tables for a fabricator type.
    void SetType(int type);
    // Loads one part: type is the row, kind the folder number, look the sprite number.
    void getAussehen(int type, int kind, int look);
    // Dresses a walker's rig with the loaded sprites and tints, then rebuilds it.
    void CreateUndeadLook(CharacterRig& rig);
};

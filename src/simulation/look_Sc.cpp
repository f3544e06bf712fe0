#include "simulation/look_Sc.h"

#include <string>

#include "platform/engine/Runtime.h"
#include "platform/engine/SceneObject.h"

namespace {
constexpr const char* kPartsPath = "Undead Parts/BodyParts/";
constexpr const char* kFolders[8] = {"Beard", "Body", "Ears", "Eyebrows",
                                     "Eyes",  "Hair", "Head", "Mouth"};
enum Row { kBeard, kBody, kEars, kEyebrows, kEyes, kHair, kHead, kMouth };

struct TypeLook {
    int body[2], ears[2], eyes[2], head[2], mouth[2];
    bool tinted;
    float tint[3];  // rows 1 and 6
};

// Types 1 to 20; -1 is an absent part.
constexpr TypeLook kLooks[20] = {
    {{4, 0}, {-1, -1}, {3, 3}, {4, 7}, {-1, -1}, true, {255, 190, 120}},
    {{4, 4}, {-1, -1}, {3, 3}, {4, 5}, {-1, -1}, false, {}},
    {{4, 5}, {-1, -1}, {3, 4}, {4, 4}, {-1, -1}, true, {202, 255, 192}},
    {{4, 6}, {-1, -1}, {3, 2}, {4, 3}, {-1, -1}, false, {}},
    {{4, 1}, {-1, -1}, {3, 1}, {4, 2}, {-1, -1}, true, {255, 190, 120}},
    {{5, 0}, {-1, -1}, {4, 5}, {5, 0}, {2, 0}, true, {148, 178, 119}},
    {{5, 1}, {-1, -1}, {4, 1}, {5, 1}, {2, 1}, true, {170, 186, 230}},
    {{5, 0}, {-1, -1}, {4, 2}, {5, 0}, {2, 2}, true, {148, 178, 119}},
    {{5, 1}, {-1, -1}, {4, 3}, {5, 1}, {2, 3}, true, {148, 178, 119}},
    {{5, 0}, {-1, -1}, {4, 4}, {5, 0}, {2, 4}, true, {206, 230, 170}},
    {{2, 1}, {1, 0}, {4, 0}, {2, 0}, {2, 1}, false, {}},
    {{2, 2}, {1, 1}, {4, 1}, {2, 1}, {2, 0}, false, {}},
    {{2, 3}, {1, 2}, {4, 2}, {2, 2}, {2, 2}, false, {}},
    {{2, 1}, {1, 3}, {4, 5}, {2, 3}, {0, 0}, false, {}},
    {{2, 2}, {1, 0}, {4, 6}, {2, 0}, {0, 1}, false, {}},
    {{1, 0}, {0, 0}, {0, 3}, {1, 0}, {0, 1}, false, {}},
    {{1, 0}, {0, 1}, {0, 0}, {1, 0}, {0, 0}, true, {82, 66, 48}},
    {{1, 0}, {0, 0}, {0, 1}, {1, 0}, {0, 1}, false, {}},
    {{1, 1}, {0, 2}, {0, 2}, {1, 1}, {0, 0}, false, {}},
    {{1, 1}, {0, 3}, {0, 3}, {1, 1}, {0, 1}, false, {}},
};

// Each float is truncated toward zero to a byte; alpha 255.
Color32 ColorOf(const std::array<float, 3>& c) {
    return {static_cast<unsigned char>(static_cast<int>(c[0])),
            static_cast<unsigned char>(static_cast<int>(c[1])),
            static_cast<unsigned char>(static_cast<int>(c[2])), 255};
}
}  // namespace

void look_Sc::Created() {
    const auto& blank = runtime().resources.LoadAll(std::string(kPartsPath) + "Other");
    empty = blank.empty() ? Sprite{} : blank.front();
}

void look_Sc::SetType(int type) {
    for (int r = 0; r <= kMouth; ++r) {
        look[r] = {-1, -1};
        colors[r] = {255, 255, 255};
    }
    if (type < 1 || type > 20) return;
    const TypeLook& t = kLooks[type - 1];
    look[kBody] = {t.body[0], t.body[1]};
    look[kEars] = {t.ears[0], t.ears[1]};
    look[kEyes] = {t.eyes[0], t.eyes[1]};
    look[kHead] = {t.head[0], t.head[1]};
    look[kMouth] = {t.mouth[0], t.mouth[1]};
    if (t.tinted) {
        colors[kBody] = {t.tint[0], t.tint[1], t.tint[2]};
        colors[kHead] = colors[kBody];
    }
}

void look_Sc::SetLook(int type) {
    SetType(type);
    for (int r = 0; r <= kMouth; ++r) getAussehen(r, look[r][0], look[r][1]);
}

void look_Sc::getAussehen(int type, int kind, int look) {
    Resources& res = runtime().resources;
    if (type == kBeard) {
        // No beard sprite is ever loaded; an absent beard wears the blank.
        if (kind == -1) beard = empty;
        return;
    }
    if (type == kBody) {
        // Also for an absent body: the path of sheet -1 holds nothing, so the list is empty.
        body = res.LoadAll(std::string(kPartsPath) + "Body/" + std::to_string(kind) + "/" +
                           std::to_string(look));
        return;
    }
    Sprite* slot = nullptr;
    switch (type) {
        case kEars:
            slot = &ears;
            break;
        case kEyebrows:
            slot = &eyebrows;
            break;
        case kEyes:
            slot = &eyes;
            break;
        case kHair:
            slot = &hair;
            break;
        case kHead:
            slot = &head;
            break;
        case kMouth:
            slot = &mouth;
            break;
        default:
            return;
    }
    if (kind == -1) {
        *slot = empty;
        return;
    }
    std::string path = std::string(kPartsPath) + kFolders[type] + "/" + std::to_string(kind);
    const std::vector<Sprite>& sprites = res.LoadAll(path);
    if (look < 0 || static_cast<size_t>(look) >= sprites.size()) {
        // An asset-set error: the tables must match the shipped sprites. Wear the blank
        // rather than stop the game.
        runtime().log.Warning("look_Sc: no sprite " + std::to_string(look) + " under " + path);
        *slot = empty;
        return;
    }
    *slot = sprites[static_cast<size_t>(look)];
}

void look_Sc::CreateUndeadLook(CharacterRig& rig) {
    CharacterRig::Expression& face = rig.FirstExpression();
    rig.beard = beard;
    rig.beardColor = ColorOf(colors[kBeard]);
    // The original shares one list object with the rig; a copy behaves the same, since
    // SetLook replaces `body` by a new list rather than changing the old one.
    rig.body = body;
    rig.SetBodyColor(ColorOf(colors[kBody]));
    rig.ears = ears;
    rig.earsColor = ColorOf(colors[kEars]);
    face.eyebrows = eyebrows;
    rig.eyebrowsColor = ColorOf(colors[kEyebrows]);
    face.eyes = eyes;
    rig.eyesColor = ColorOf(colors[kEyes]);
    rig.hair = hair;
    rig.hairColor = ColorOf(colors[kHair]);
    rig.head = head;
    rig.headColor = ColorOf(colors[kHead]);
    face.mouth = mouth;  // the mouth gets no tint
    rig.Rebuild();
}

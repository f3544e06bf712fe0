/*
 * Works out where a character's sprites lie at a point of its walk, and a key for its look. PoseAt
 * builds each body part's pose on its parent's; LayOutSlots carries every filled slot along with
 * its part and turns rig units into pixels. LayOutSlots and LookKey both choose sprites and tints
 * through SlotSprite, so the key follows what is drawn. Nothing is kept between calls.
 */
#include "platform/engine/RigPose.h"

#include <cmath>
#include <functional>
#include <string>

#include "platform/engine/CharacterRig.h"

namespace {

constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
constexpr float kTwoPi = 6.28318530717958647692f;

// Null means the slot has nothing to draw. Armour, helmet, weapon and load leave tint alone, so
// the caller's fresh Color32, opaque white, stands for them.
const Sprite* SlotSprite(const CharacterRig& rig, const RigLayout::Entry& e, Color32& tint) {
    using Slot = RigLayout::Slot;
    const CharacterRig::Expression* face = rig.expressions.empty() ? nullptr : &rig.expressions[0];
    switch (e.slot) {
        case Slot::Body:
            if (e.index >= static_cast<int>(rig.body.size())) return nullptr;
            tint = e.index < static_cast<int>(rig.bodyColors.size()) ? rig.bodyColors[e.index]
                                                                     : rig.bodyTint;
            return &rig.body[e.index];
        case Slot::Armour:
            return e.index < 12 ? &rig.armour[e.index] : nullptr;
        case Slot::Ears:
            tint = rig.earsColor;
            return &rig.ears;
        case Slot::Head:
            tint = rig.headColor;
            return &rig.head;
        case Slot::Eyes:
            tint = rig.eyesColor;
            return face ? &face->eyes : nullptr;
        case Slot::Eyebrows:
            tint = rig.eyebrowsColor;
            return face ? &face->eyebrows : nullptr;
        case Slot::Mouth:
            tint = rig.mouthColor;
            return face ? &face->mouth : nullptr;
        case Slot::Hair:
            tint = rig.hairColor;
            return &rig.hair;
        case Slot::Beard:
            tint = rig.beardColor;
            return &rig.beard;
        case Slot::Helmet:
            return &rig.helmet;
        case Slot::Weapon:
            return &rig.primaryMeleeWeapon;
        case Slot::Load:
            return &rig.load;
    }
    return nullptr;
}

}  // namespace

RigPose RigPose::Then(float degrees, float px, float py) const {
    float r = degrees * kDegToRad;
    float cr = std::cos(r), sr = std::sin(r);
    // Turn about the pivot: p -> R p + (P - R P).
    float lx = px - (cr * px - sr * py), ly = py - (sr * px + cr * py);
    // The new turn acts first and this pose after it, so the angles add up and the new shift is
    // itself turned by this pose. From the default pose, 90 degrees about (1, 0) gives the shift
    // (1, -1): the pivot stays put and (2, 0) goes to (1, 1).
    RigPose out;
    out.angle = angle + degrees;
    out.c = c * cr - s * sr;
    out.s = s * cr + c * sr;
    out.tx = c * lx - s * ly + tx;
    out.ty = s * lx + c * ly + ty;
    return out;
}

RigPoses PoseAt(const RigLayout& layout, float stride) {
    RigPoses poses{};
    for (int i = 0; i < 12; ++i) {
        const RigLayout::Part& p = layout.parts[i];
        // A parent must come before its children in parts; a later one would still have the
        // default pose here.
        RigPose parent = p.parent >= 0 ? poses[p.parent] : RigPose{};
        // One stride is a full swing: with amplitude 20 and phase 0.25, stride 0 gives 20 degrees
        // and stride 0.5 gives -20.
        float swing = p.swingAmplitude * std::sin(kTwoPi * (stride + p.swingPhase));
        poses[i] = swing != 0 ? parent.Then(swing, p.pivotX, p.pivotY) : parent;
    }
    return poses;
}

void LayOutSlots(const RigLayout& layout, const CharacterRig& rig, const RigPoses* poses, bool flip,
                 float unitX, float unitY, std::vector<DrawItem>& out) {
    float mx = flip ? -1.0f : 1.0f;
    for (const RigLayout::Entry& e : layout.entries) {
        Color32 tint;
        const Sprite* sprite = SlotSprite(rig, e, tint);
        if (!sprite || sprite->IsNone()) continue;
        float lx = e.x, ly = e.y, angle = 0;
        if (poses && e.part >= 0) {
            (*poses)[e.part].Apply(e.x, e.y, lx, ly);
            angle = (*poses)[e.part].angle;
        }
        DrawItem item;
        item.kind = DrawItem::Kind::Sprite;
        // The item holds the path's address, not a copy, so the string must outlive the item.
        item.sprite = &sprite->Path();
        item.tint = tint;
        // The rig's y points up and the screen's down, while flip reverses x alone: at 10 pixels
        // per unit, (2, 3) goes to (20, -30), or (-20, -30) when flipped.
        item.x = lx * unitX * mx;
        item.y = -ly * unitY;
        item.w = e.w * std::fabs(unitX);
        item.h = e.h * std::fabs(unitY);
        // Counter-clockwise in the rig is clockwise on the screen, unless mirrored.
        item.angle = flip ? angle : -angle;
        item.flipX = flip;
        out.push_back(item);
    }
}

std::uint64_t LookKey(const RigLayout& layout, const CharacterRig& rig) {
    std::uint64_t h = 0xCBF29CE484222325ull;
    // std::hash promises equal results only within one run of the program, so keys are not fit for
    // storing.
    std::hash<std::string> hash;
    for (const RigLayout::Entry& e : layout.entries) {
        Color32 tint;
        const Sprite* sprite = SlotSprite(rig, e, tint);
        if (!sprite || sprite->IsNone()) {
            // An empty slot is mixed in as well, so that the key depends on which slot a sprite
            // fills.
            h = MixKey(h, 0);
            continue;
        }
        h = MixKey(h, hash(sprite->Path()));
        // The four channels fill separate bytes, red highest: (200, 100, 50, 255) becomes
        // 0xC86432FF.
        h = MixKey(h,
                   static_cast<std::uint64_t>(tint.r) << 24 | tint.g << 16 | tint.b << 8 | tint.a);
    }
    return h;
}

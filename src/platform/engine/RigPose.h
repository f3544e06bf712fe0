#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/engine/DrawList.h"

class CharacterRig;

// A turn about the origin followed by a shift: where a rig point goes when its body
// part has swung.
struct RigPose {
    float angle = 0;  // degrees, counter-clockwise
    float c = 1, s = 0, tx = 0, ty = 0;

    void Apply(float x, float y, float& ox, float& oy) const {
        ox = c * x - s * y + tx;
        oy = s * x + c * y + ty;
    }
    // This pose followed (inside) by a turn of degrees about (px, py).
    RigPose Then(float degrees, float px, float py) const;
};

using RigPoses = std::array<RigPose, 12>;

// The body parts' poses at a point of the walk cycle (stride: strides since the start;
// only its fraction matters).
RigPoses PoseAt(const RigLayout& layout, float stride);

// How the character's slots lie around its feet on the screen, before the object's own
// plane turn: one sprite item per filled slot, centres in pixels relative to the feet
// (y down). unitX, unitY: pixels per rig unit (unitY negative turns it upside down).
void LayOutSlots(const RigLayout& layout, const CharacterRig& rig, const RigPoses* poses, bool flip,
                 float unitX, float unitY, std::vector<DrawItem>& out);

// Identifies what a character looks like: every slot's sprite and colour. Characters
// with equal keys (and equal pose, mirroring and size) share one picture.
std::uint64_t LookKey(const RigLayout& layout, const CharacterRig& rig);

// Mixes v into the running key h.
inline std::uint64_t MixKey(std::uint64_t h, std::uint64_t v) {
    return h ^ (v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2));
}

#pragma once

#include <cstddef>
#include <iterator>

#include "platform/engine/Math.h"

// Where the tutorial puts its camera and its pointer, in the pointer's parent frame (the
// tutorial object). tools/make_main_scene.py reads this file: it turns and scales the
// tutorial's frame so that the gate and fabricator spots land on the gate and on Fabricator 1
// seen from kTutorialCamera, and lays the screens' buttons out under the other spots.
// Moving a spot here moves the button under it once the scene is generated again.
inline constexpr Vec3 kTutorialCamera{4.19f, 21.79f, -19.0f};

enum class PointerSpot : std::size_t {
    Gate,           // the deliveryman's gate, in the world
    Fabricator,     // Fabricator 1, in the world
    Buy,            // the buy button of the deliveryman and fabricator screens
    Research,       // the fabricator screen's research button
    FirstResearch,  // research 1 on the research panel
    Running,        // research 1's running tag
    Skip,           // the skip button of the speed-up panel
};

struct PointerSpotEntry {
    PointerSpot spot;
    float x, y;
};

inline constexpr PointerSpotEntry kPointerSpots[] = {
    {PointerSpot::Gate, -835, 202},         {PointerSpot::Fabricator, -448, -264},
    {PointerSpot::Buy, 328, -373},          {PointerSpot::Research, -14, -542},
    {PointerSpot::FirstResearch, -375, 60}, {PointerSpot::Running, -492, 60},
    {PointerSpot::Skip, 352, -401},
};

constexpr bool PointerSpotsInOrder() {
    for (std::size_t i = 0; i < std::size(kPointerSpots); ++i)
        if (static_cast<std::size_t>(kPointerSpots[i].spot) != i) return false;
    return true;
}
static_assert(PointerSpotsInOrder());
static_assert(std::size(kPointerSpots) == static_cast<std::size_t>(PointerSpot::Skip) + 1);

constexpr Vec3 PointerPosition(PointerSpot spot) {
    const PointerSpotEntry& e = kPointerSpots[static_cast<std::size_t>(spot)];
    return {e.x, e.y, 0};
}

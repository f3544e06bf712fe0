/*
 * Shapes the ring sprite from the ripple parameters in the parent's material, after the frame's
 * ordinary updates. Created finds the sprite, the material and the amplitude that counts as full
 * strength. LatePerFrame fetches the parameters through Read and hides the ring once the amplitude
 * is 0.01 or less. Otherwise Place moves it, reusing its last result while nothing that result
 * depends on has changed.
 */
#include "presentation/WaterRipple.h"

#include <algorithm>
#include <cstring>

#include "platform/engine/Material.h"
#include "platform/engine/SceneObject.h"
#include "presentation/WaterBehaviour.h"

namespace {
// Compares bytes, not values: 0.0 and -0.0 differ, so a match means exactly the same input.
template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}
}  // namespace

void WaterRipple::Created() {
    ring_ = object().Get<SpriteRenderer>();
    amplitude_ = radius_ = nullptr;  // a copy looks its own material's up again
    position_ = nullptr;
    placed_ = Placed{};
    SceneObject* water = object().Parent();
    if (!water) return;
    material_ = water->Get<Material>();
    if (const auto* behaviour = water->Get<WaterBehaviour>();
        behaviour && behaviour->effectAmplitude > 0)
        fullAmplitude_ = behaviour->effectAmplitude;
}

// If place stays null, Read returns zero and asks again next time, so a parameter added later is
// still picked up.
void WaterRipple::Find(const float*& place, const char* name) const {
    place = material_->FindFloat(name);
}

void WaterRipple::Find(const std::array<float, 4>*& place, const char* name) const {
    place = material_->FindVector(name);
}

void WaterRipple::LatePerFrame() {
    if (!ring_) return;
    float amplitude = material_ ? Read(amplitude_, "_EffectAmplitude") : 0;
    ring_->enabled = amplitude > 0.01f;
    if (!ring_->enabled) return;
    Material::Vector4 at = Read(position_, "_EffectPosition");
    Place(at[0], at[1]);
    float diameter = 2 * Read(radius_, "_EffectRadius");
    object().localScale = {diameter, diameter, 1};
    // Amplitude 0.5 against a full 2 gives strength 0.25 and alpha 63; anything above full stays
    // opaque.
    float strength = std::clamp(amplitude / fullAmplitude_, 0.0f, 1.0f);
    ring_->color.a = static_cast<std::uint8_t>(255 * strength);
}

// The ring keeps its depth in the world and moves to (x, y). Between two drops it is placed at
// the same spot every frame: from the very same start it gets the very same place, kept from
// the last time.
void WaterRipple::Place(float x, float y) {
    SceneObject& self = object();
    // The record holds the position before the move. A first call goes from A to B, a second
    // starts at B and computes again, and a third starting at B matches.
    bool same = placed_.valid && SameBits(placed_.x, x) && SameBits(placed_.y, y) &&
                SameBits(placed_.before, self.localPosition);
    size_t depth = 0;
    for (const SceneObject* at = self.Parent(); same && at; at = at->Parent(), ++depth)
        same = depth < placed_.parents.size() &&
               SameBits(placed_.parents[depth].position, at->localPosition) &&
               SameBits(placed_.parents[depth].rotation, at->localRotation) &&
               SameBits(placed_.parents[depth].scale, at->localScale);
    // The loop compares only the parents there are now; without the count, a chain that lost its
    // topmost parent would pass as unchanged.
    if (same && depth == placed_.parents.size()) {
        self.localPosition = placed_.after;
        return;
    }
    Vec3 before = self.localPosition;
    Vec3 here = self.WorldPosition();
    self.SetWorldPosition({x, y, here.z});
    placed_.valid = true;
    placed_.x = x;
    placed_.y = y;
    placed_.before = before;
    placed_.after = self.localPosition;
    placed_.parents.clear();
    for (const SceneObject* at = self.Parent(); at; at = at->Parent())
        placed_.parents.push_back({at->localPosition, at->localRotation, at->localScale});
}

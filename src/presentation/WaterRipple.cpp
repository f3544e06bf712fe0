#include "presentation/WaterRipple.h"

#include <algorithm>
#include <type_traits>

#include "platform/Material.h"
#include "platform/SceneObject.h"
#include "presentation/WaterBehaviour.h"

void WaterRipple::Created() {
    ring_ = object().Get<SpriteRenderer>();
    amplitude_ = radius_ = nullptr;  // a copy looks its own material's up again
    position_ = nullptr;
    SceneObject* water = object().Parent();
    if (!water) return;
    material_ = water->Get<Material>();
    if (const auto* behaviour = water->Get<WaterBehaviour>();
        behaviour && behaviour->effectAmplitude > 0)
        fullAmplitude_ = behaviour->effectAmplitude;
}

template <class T>
T WaterRipple::Read(const T*& place, const char* name) const {
    if (!place) {
        if constexpr (std::is_same_v<T, float>)
            place = material_->FindFloat(name);
        else
            place = material_->FindVector(name);
    }
    return place ? *place : T{};
}

void WaterRipple::LatePerFrame() {
    if (!ring_) return;
    float amplitude = material_ ? Read(amplitude_, "_EffectAmplitude") : 0;
    ring_->enabled = amplitude > 0.01f;
    if (!ring_->enabled) return;
    Material::Vector4 at = Read(position_, "_EffectPosition");
    Vec3 here = object().WorldPosition();
    object().SetWorldPosition({at[0], at[1], here.z});
    float diameter = 2 * Read(radius_, "_EffectRadius");
    object().localScale = {diameter, diameter, 1};
    float strength = std::clamp(amplitude / fullAmplitude_, 0.0f, 1.0f);
    ring_->color.a = static_cast<std::uint8_t>(255 * strength);
}

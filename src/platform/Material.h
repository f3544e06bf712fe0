#pragma once

#include <array>
#include <map>
#include <string>

#include "platform/Component.h"

// Named shader parameters of the sprite on the same object; the renderer reads the ones
// its effects know (the water ripple). Every renderer of the object shares them.
class Material : public ComponentOf<Material> {
public:
    using Vector4 = std::array<float, 4>;

    float GetFloat(const std::string& name) const {
        auto it = floats.find(name);
        return it == floats.end() ? 0.0f : it->second;
    }
    void SetFloat(const std::string& name, float value) { floats[name] = value; }
    Vector4 GetVector(const std::string& name) const {
        auto it = vectors.find(name);
        return it == vectors.end() ? Vector4{} : it->second;
    }
    void SetVector(const std::string& name, Vector4 value) { vectors[name] = value; }

    std::map<std::string, float> floats;
    std::map<std::string, Vector4> vectors;
};

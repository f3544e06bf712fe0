#pragma once

#include <array>
#include <map>
#include <string>
#include <string_view>

#include "platform/engine/Component.h"

// Named shader parameters of the sprite on the same object; the renderer reads the ones
// its effects know (the water ripple). Every renderer of the object shares them.
class Material : public ComponentOf<Material> {
public:
    using Vector4 = std::array<float, 4>;

    // Names are looked up without making a string: the water asks every frame.
    float GetFloat(std::string_view name) const {
        auto it = floats.find(name);
        return it == floats.end() ? 0.0f : it->second;
    }
    void SetFloat(std::string_view name, float value) { Set(floats, name, value); }
    // The parameter itself, made at 0 if missing (as GetFloat reads it), for a caller that
    // reads and writes it in one go; the map never moves its entries.
    float& Float(std::string_view name) {
        auto it = floats.find(name);
        return it != floats.end() ? it->second
                                  : floats.emplace(std::string(name), 0.0f).first->second;
    }
    // Where a parameter lives, or null while it is missing: a caller may keep the place, as
    // parameters are never taken away and the map never moves its entries.
    const float* FindFloat(std::string_view name) const {
        auto it = floats.find(name);
        return it == floats.end() ? nullptr : &it->second;
    }
    const Vector4* FindVector(std::string_view name) const {
        auto it = vectors.find(name);
        return it == vectors.end() ? nullptr : &it->second;
    }
    Vector4 GetVector(std::string_view name) const {
        auto it = vectors.find(name);
        return it == vectors.end() ? Vector4{} : it->second;
    }
    void SetVector(std::string_view name, Vector4 value) { Set(vectors, name, value); }

    std::map<std::string, float, std::less<>> floats;
    std::map<std::string, Vector4, std::less<>> vectors;

private:
    template <class Map, class V>
    static void Set(Map& map, std::string_view name, V value) {
        auto it = map.find(name);
        if (it != map.end())
            it->second = value;
        else
            map.emplace(std::string(name), value);
    }
};

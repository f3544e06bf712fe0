#pragma once

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "numbers/AlphabeticNotation.h"
#include "platform/engine/Binding.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Sprite.h"
#include "platform/services/DateTime.h"

class Scene;
class ComponentRegistry;

// A scene value its field cannot hold: of another type, or beyond the field's range.
class SceneValueError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// State of one scene load: references to objects are resolved once every object exists.
class SceneLoad {
public:
    SceneLoad(Scene& scene, const ComponentRegistry& registry, std::string file = "")
        : scene(scene), registry(registry), file(std::move(file)) {}
    void Defer(std::function<void()> step) { deferred_.push_back(std::move(step)); }
    // Adds "scene FILE: text" to the warnings.
    void Warn(const std::string& text) {
        warnings.push_back("scene" + (file.empty() ? "" : " " + file) + ": " + text);
    }
    void ResolveAll();

    Scene& scene;
    const ComponentRegistry& registry;
    std::string file;  // for warnings: the scene file's path
    std::vector<std::string> warnings;

private:
    std::vector<std::function<void()>> deferred_;
};

using FieldSetter = std::function<void(Component&, const nlohmann::json&, SceneLoad&)>;

struct ComponentType {
    std::string name;
    const std::type_info* type = nullptr;
    std::function<std::unique_ptr<Component>()> make;
    std::map<std::string, FieldSetter> fields;
    // Operations widgets may call, with the binding's int or text argument.
    std::map<std::string, std::function<void(Component&, int, const std::string&)>> methods;
};

// Reading scene values into fields. Object references are paths (see Scene::FindPath). A value
// of the wrong type or out of the field's range throws SceneValueError (the field keeps its
// value); numbers are never converted into a type that cannot hold them.
namespace scenefield {
SceneObject* Resolve(SceneLoad& load, const nlohmann::json& j);
Component* FindComponent(SceneLoad& load, SceneObject* o, const std::type_info& type);
void Read(bool& out, const nlohmann::json& j, SceneLoad&);
void Read(int& out, const nlohmann::json& j, SceneLoad&);
void Read(long& out, const nlohmann::json& j, SceneLoad&);
void Read(float& out, const nlohmann::json& j, SceneLoad&);
void Read(double& out, const nlohmann::json& j, SceneLoad&);
void Read(std::string& out, const nlohmann::json& j, SceneLoad&);
void Read(Vec3& out, const nlohmann::json& j, SceneLoad&);
void Read(Rotation& out, const nlohmann::json& j, SceneLoad&);
void Read(Color32& out, const nlohmann::json& j, SceneLoad&);
void Read(Sprite& out, const nlohmann::json& j, SceneLoad&);
void Read(AlphabeticNotation& out, const nlohmann::json& j, SceneLoad&);
void Read(DateTime& out, const nlohmann::json& j, SceneLoad&);
void Read(std::vector<Binding>& out, const nlohmann::json& j, SceneLoad&);
void Read(SceneObject*& out, const nlohmann::json& j, SceneLoad& load);

template <class U>
requires std::is_base_of_v<Component, U>
void Read(U*& out, const nlohmann::json& j, SceneLoad& load) {
    load.Defer([&out, j, &load] {
        out = static_cast<U*>(FindComponent(load, Resolve(load, j), typeid(U)));
    });
}

template <class V>
void Read(std::vector<V>& out, const nlohmann::json& j, SceneLoad& load) {
    if (!j.is_array()) throw SceneValueError("expected a list, found " + j.dump());
    if constexpr (std::is_pointer_v<V>) {
        // Resolved later, in place: the deferred steps keep the elements' addresses.
        out.clear();
        out.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) Read(out[i], j[i], load);
    } else {
        std::vector<V> read(j.size());
        for (size_t i = 0; i < j.size(); ++i) Read(read[i], j[i], load);
        out = std::move(read);  // a bad element leaves the field as it was
    }
}
}  // namespace scenefield

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(ComponentType& t) : t_(t) {}

    template <class V, class Owner>
    requires std::is_base_of_v<Owner, T> TypeBuilder& Field(const std::string& name,
                                                            V Owner::*member) {
        t_.fields[name] = [member](Component& c, const nlohmann::json& j, SceneLoad& load) {
            scenefield::Read(static_cast<T&>(c).*member, j, load);
        };
        return *this;
    }
    TypeBuilder& Method(const std::string& name, void (T::*m)()) {
        t_.methods[name] = [m](Component& c, int, const std::string&) {
            (static_cast<T&>(c).*m)();
        };
        return *this;
    }
    TypeBuilder& Method(const std::string& name, void (T::*m)(int)) {
        t_.methods[name] = [m](Component& c, int a, const std::string&) {
            (static_cast<T&>(c).*m)(a);
        };
        return *this;
    }
    TypeBuilder& Method(const std::string& name, void (T::*m)(bool)) {
        t_.methods[name] = [m](Component& c, int a, const std::string&) {
            (static_cast<T&>(c).*m)(a != 0);
        };
        return *this;
    }
    TypeBuilder& Method(const std::string& name, void (T::*m)(const std::string&)) {
        t_.methods[name] = [m](Component& c, int, const std::string& text) {
            (static_cast<T&>(c).*m)(text);
        };
        return *this;
    }

private:
    ComponentType& t_;
};

// Every component type a scene file may name: its factory, the fields a scene may set
// and the operations its widgets may call.
class ComponentRegistry {
public:
    template <class T>
    TypeBuilder<T> Add(const std::string& name) {
        ComponentType& t = types_[name];
        t.name = name;
        t.type = &typeid(T);
        t.make = [] { return std::make_unique<T>(); };
        return TypeBuilder<T>(t);
    }
    const ComponentType* Find(const std::string& name) const {
        auto it = types_.find(name);
        return it == types_.end() ? nullptr : &it->second;
    }
    const ComponentType* FindByType(const std::type_info& type) const {
        for (const auto& [n, t] : types_)
            if (*t.type == type) return &t;
        return nullptr;
    }
    const std::map<std::string, ComponentType>& Types() const { return types_; }

private:
    std::map<std::string, ComponentType> types_;
};

// The engine's own components: widgets, sound, effects, animator.
void RegisterEngineComponents(ComponentRegistry& registry);

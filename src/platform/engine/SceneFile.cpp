/*
 * Turns a JSON scene file into a Scene. Control runs from Load through Read and FromText to Build,
 * which walks the object list depth first: BuildObject makes one object, reads its transform and
 * components, then calls itself for the children. One SceneLoad travels through these calls with
 * the target scene, the component registry and the warnings gathered so far. An unreadable file
 * gives null, while a bad value inside a readable one adds a warning and the build goes on. Hooks
 * wait for the last step, when Load wakes the finished scene.
 */
#include "platform/engine/SceneFile.h"

#include <fstream>
#include <sstream>

#include "platform/engine/Runtime.h"
#include "platform/services/JsonDepth.h"

using nlohmann::json;

namespace {

// The value of key in j when it has the type is() accepts; otherwise a warning and nothing.
const json* Member(const json& j, const char* key, bool (json::*is)() const noexcept,
                   const char* expected, const std::string& where, SceneLoad& load) {
    auto it = j.find(key);
    // A missing key is no mistake and gives no warning; the caller then uses its default. A
    // pointer that is returned leads into j and lives no longer than it.
    if (it == j.end()) return nullptr;
    if (!((*it).*is)()) {
        load.Warn(where + ": \"" + key + "\" must be " + expected + ", found " + it->dump());
        return nullptr;
    }
    return &*it;
}

void ReadTransform(SceneObject& o, const json& j, SceneLoad& load) {
    // Each field has its own try, so a bad position still lets rotation and scale be read.
    auto read = [&](const char* key, auto& field) {
        auto it = j.find(key);
        if (it == j.end()) return;
        try {
            scenefield::Read(field, *it, load);
        } catch (const SceneValueError& e) {
            load.Warn("\"" + o.Path() + "\": bad " + key + ": " + e.what());
        }
    };
    read("position", o.localPosition);
    read("rotation", o.localRotation);
    read("scale", o.localScale);
}

void BuildComponent(SceneObject& o, const json& j, SceneLoad& load) {
    if (!j.is_object()) {
        load.Warn("\"" + o.Path() + "\": a component must be an object, found " + j.dump());
        return;
    }
    // Checked first because value() below throws when the key is there but does not hold a string.
    if (j.contains("component") && !j["component"].is_string()) {
        load.Warn("\"" + o.Path() + "\": \"component\" must be a text, found " +
                  j["component"].dump());
        return;
    }
    std::string typeName = j.value("component", "");
    const ComponentType* type = load.registry.Find(typeName);
    if (!type) {
        load.Warn("\"" + o.Path() + "\" names an unknown component \"" + typeName + "\"");
        return;
    }
    // Attached before its fields are read, so a field that fails leaves a component with its
    // default there, not a missing component.
    Component& c = o.AddComponent(type->make());
    for (const auto& [key, value] : j.items()) {
        if (key == "component") continue;
        auto field = type->fields.find(key);
        if (field == type->fields.end()) {
            load.Warn(typeName + " on \"" + o.Path() + "\" has no field \"" + key + "\"");
            continue;
        }
        try {
            // Both kinds of failure are caught per field, so the loop goes on with the next key.
            field->second(c, value, load);
        } catch (const SceneValueError& e) {
            load.Warn("bad value for " + typeName + "." + key + " on \"" + o.Path() +
                      "\": " + e.what());
        } catch (const json::exception& e) {
            load.Warn("bad value for " + typeName + "." + key + " on \"" + o.Path() +
                      "\": " + e.what());
        }
    }
}

void BuildObject(const json& j, SceneObject* parent, SceneLoad& load) {
    // Names the place for warnings given before the object exists, by its parent's path.
    const std::string under = parent ? "an object under \"" + parent->Path() + "\"" : "an object";
    if (!j.is_object()) {
        load.Warn(under + " must be an object, found " + j.dump());
        return;
    }
    const json* name = Member(j, "name", &json::is_string, "a text", under, load);
    // A name of the wrong type has been warned about and the object is still made, so its children
    // are not lost.
    SceneObject& o = load.scene.CreateObject(name ? name->get<std::string>() : "", parent);
    const std::string where = "\"" + o.Path() + "\"";
    if (const json* tag = Member(j, "tag", &json::is_string, "a text", where, load))
        o.SetTag(tag->get<std::string>());
    const json* active = Member(j, "active", &json::is_boolean, "true or false", where, load);
    o.SetActive(active ? active->get<bool>() : true);
    ReadTransform(o, j, load);
    if (const json* cs = Member(j, "components", &json::is_array, "a list", where, load))
        for (const json& c : *cs) BuildComponent(o, c, load);
    // Children come after the object itself, which sets the scene order: A with children B and C,
    // and D under B, are made as A, B, D, C. Each level is one call deeper, so the nesting limit
    // in FromText bounds this recursion too.
    if (const json* cs = Member(j, "children", &json::is_array, "a list", where, load))
        for (const json& child : *cs) BuildObject(child, &o, load);
}

}  // namespace

namespace SceneFile {

std::vector<std::string> Build(Scene& scene, const json& file, const ComponentRegistry& registry,
                               const std::string& path) {
    SceneLoad load(scene, registry, path);
    if (!file.is_object()) {
        load.Warn("a scene file must be an object {\"objects\": [...]}");
        return load.warnings;
    }
    if (const json* objects = Member(file, "objects", &json::is_array, "a list", "the file", load))
        for (const json& o : *objects) BuildObject(o, nullptr, load);
    // Runs once the whole tree stands, so objects late in the file exist by then, and before the
    // warnings are returned.
    load.ResolveAll();
    return load.warnings;
}

std::unique_ptr<Scene> FromText(Runtime& runtime, const std::string& name, std::string_view text,
                                const ComponentRegistry& registry, const std::string& path) {
    json file;
    try {
        file = ParseWithDepthLimit<json>(text, kMaxDepth);
    } catch (const JsonTooDeep& e) {
        runtime.log.Warning("scene: cannot read " + path + ": " + e.what());
        return nullptr;
    }
    // Bad syntax comes back as a discarded value, while too deep nesting is thrown, hence two
    // separate checks.
    if (file.is_discarded()) {
        runtime.log.Warning("scene: cannot read " + path + ": it is not valid JSON");
        return nullptr;
    }
    auto scene = std::make_unique<Scene>(runtime, name);
    // Warnings are logged but do not fail the load: the scene is returned with what could be
    // built.
    for (const std::string& w : Build(*scene, file, registry, path)) runtime.log.Warning(w);
    return scene;
}

std::unique_ptr<Scene> Read(Runtime& runtime, const std::string& name,
                            const ComponentRegistry& registry) {
    std::string path = runtime.resources.AssetFile("scenes/" + name + ".json");
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    // An empty file passes the check below with no text and is then reported by FromText as
    // invalid JSON.
    if (in.is_open()) text << in.rdbuf();
    if (!in.is_open() || in.bad()) {
        runtime.log.Warning("scene: cannot read " + path);
        return nullptr;
    }
    return FromText(runtime, name, text.str(), registry, path);
}

std::unique_ptr<Scene> Load(Runtime& runtime, const std::string& name,
                            const ComponentRegistry& registry) {
    auto scene = Read(runtime, name, registry);
    if (scene) scene->Awake();
    return scene;
}

}  // namespace SceneFile

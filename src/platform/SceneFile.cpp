/*
 * Builds a scene from a JSON file in the assets' scenes folder. Objects are created depth first,
 * each parent before its children, and their components are filled through the registry;
 * references are resolved once the whole tree exists. Load also wakes the scene, while Read stops
 * just before that. An unreadable file gives null, whereas an unknown component or field only
 * costs a warning.
 */
#include "platform/SceneFile.h"

#include <fstream>

#include "platform/Runtime.h"

using nlohmann::json;

namespace {

void ReadTransform(SceneObject& o, const json& j, SceneLoad& load) {
    // An absent key keeps the object's own value, so a file need list only what differs.
    if (j.contains("position")) scenefield::Read(o.localPosition, j["position"], load);
    if (j.contains("rotation")) scenefield::Read(o.localRotation, j["rotation"], load);
    if (j.contains("scale")) scenefield::Read(o.localScale, j["scale"], load);
}

void BuildComponent(SceneObject& o, const json& j, SceneLoad& load) {
    std::string typeName = j.value("component", "");
    const ComponentType* type = load.registry.Find(typeName);
    if (!type) {
        load.Warn("scene: \"" + o.Path() + "\" names an unknown component \"" + typeName + "\"");
        return;
    }
    Component& c = o.AddComponent(type->make());
    for (const auto& [key, value] : j.items()) {
        if (key == "component") continue;
        auto field = type->fields.find(key);
        if (field == type->fields.end()) {
            load.Warn("scene: " + typeName + " on \"" + o.Path() + "\" has no field \"" + key +
                      "\"");
            continue;
        }
        try {
            // The reader throws on a wrong JSON type. Catching it per field keeps the component
            // and goes on with its other keys.
            field->second(c, value, load);
        } catch (const json::exception& e) {
            load.Warn("scene: bad value for " + typeName + "." + key + " on \"" + o.Path() +
                      "\": " + e.what());
        }
    }
}

void BuildObject(const json& j, SceneObject* parent, SceneLoad& load) {
    SceneObject& o = load.scene.CreateObject(j.value("name", ""), parent);
    o.tag = j.value("tag", "");
    o.SetActive(j.value("active", true));
    ReadTransform(o, j, load);
    for (const json& c : j.value("components", json::array())) BuildComponent(o, c, load);
    for (const json& child : j.value("children", json::array())) BuildObject(child, &o, load);
}

}  // namespace

namespace SceneFile {

std::vector<std::string> Build(Scene& scene, const json& file, const ComponentRegistry& registry) {
    SceneLoad load(scene, registry);
    for (const json& o : file.value("objects", json::array())) BuildObject(o, nullptr, load);
    // Must follow the loop, as a reference may name an object that appears later in the file.
    load.ResolveAll();
    return load.warnings;
}

std::unique_ptr<Scene> Read(Runtime& runtime, const std::string& name,
                            const ComponentRegistry& registry) {
    std::string path = runtime.resources.AssetFile("scenes/" + name + ".json");
    std::ifstream in(path);
    // A file that cannot be opened gets the same discarded value as a failed parse, so one test
    // covers both.
    json file = in.is_open() ? json::parse(in, nullptr, false) : json(json::value_t::discarded);
    if (file.is_discarded()) {
        runtime.log.Warning("scene: cannot read " + path);
        return nullptr;
    }
    auto scene = std::make_unique<Scene>(runtime, name);
    for (const std::string& w : Build(*scene, file, registry)) runtime.log.Warning(w);
    return scene;
}

std::unique_ptr<Scene> Load(Runtime& runtime, const std::string& name,
                            const ComponentRegistry& registry) {
    auto scene = Read(runtime, name, registry);
    // Awake comes after Read has resolved the references, so components do not wake with steps
    // still pending.
    if (scene) scene->Awake();
    return scene;
}

}  // namespace SceneFile

#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Scene.h"

struct Runtime;

// Scene files: assets/scenes/NAME.json. An object is
//   {"name": "...", "tag": "...", "active": true, "position": [x, y, z],
//    "rotation": [x, y, z], "scale": [x, y, z],
//    "components": [{"component": "TextLabel", "text": "0"}, ...], "children": [ ... ]}
// and a file is {"objects": [ ... ]}. Unknown types and fields, and values of the wrong type or
// out of their field's range, are warned about in the log with the file, the object and the
// field; what was wrong keeps its default and the rest of the scene loads.
namespace SceneFile {
// Nesting a scene file may use (each level of children takes two).
constexpr int kMaxDepth = 64;
// Builds the objects of a parsed file into scene (no hooks fire); returns the warnings, each
// naming path.
std::vector<std::string> Build(Scene& scene, const nlohmann::json& file,
                               const ComponentRegistry& registry, const std::string& path = "");
// Parses text (the file at path) and builds it without waking it. Null, with a warning in the
// log, when it is not JSON or nests deeper than kMaxDepth.
std::unique_ptr<Scene> FromText(Runtime& runtime, const std::string& name, std::string_view text,
                                const ComponentRegistry& registry, const std::string& path);
// Reads assets/scenes/NAME.json and builds it without waking it (no hook has fired: a
// scene loading in the background). Null, with a warning in the log, when unreadable.
std::unique_ptr<Scene> Read(Runtime& runtime, const std::string& name,
                            const ComponentRegistry& registry);
// Read, then wake it (Created, Activated and SceneCreated fire).
std::unique_ptr<Scene> Load(Runtime& runtime, const std::string& name,
                            const ComponentRegistry& registry);
}  // namespace SceneFile

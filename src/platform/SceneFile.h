#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ComponentRegistry.h"
#include "platform/Scene.h"

struct Runtime;

// Scene files: assets/scenes/NAME.json. An object is
//   {"name": "...", "tag": "...", "active": true, "position": [x, y, z],
//    "rotation": [x, y, z], "scale": [x, y, z],
//    "components": [{"component": "TextLabel", "text": "0"}, ...], "children": [ ... ]}
// and a file is {"objects": [ ... ]}. Unknown types and fields are warned about in the log.
namespace SceneFile {
// Builds the objects of a parsed file into scene (no hooks fire); returns the warnings.
std::vector<std::string> Build(Scene& scene, const nlohmann::json& file,
                               const ComponentRegistry& registry);
// Reads assets/scenes/NAME.json, builds it and wakes it (Created and Activated fire).
// Null, with a warning in the log, when the file cannot be read.
std::unique_ptr<Scene> Load(Runtime& runtime, const std::string& name,
                            const ComponentRegistry& registry);
}  // namespace SceneFile

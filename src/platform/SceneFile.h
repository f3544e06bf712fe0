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
// Reads assets/scenes/NAME.json and builds it without waking it (no hook has fired: a
// scene loading in the background). Null, with a warning in the log, when unreadable.
std::unique_ptr<Scene> Read(Runtime& runtime, const std::string& name,
                            const ComponentRegistry& registry);
// Read, then wake it (Created, Activated and SceneCreated fire).
std::unique_ptr<Scene> Load(Runtime& runtime, const std::string& name,
                            const ComponentRegistry& registry);
}  // namespace SceneFile

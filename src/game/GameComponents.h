#pragma once

#include "platform/engine/ComponentRegistry.h"

// Every component type of the game, with the fields a scene may set and the operations
// its widgets may call; the engine's own types included.
void RegisterGameComponents(ComponentRegistry& registry);

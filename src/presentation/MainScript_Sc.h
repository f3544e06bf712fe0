#pragma once

#include "platform/engine/Component.h"

// Marks the main scene's root; it holds no data and does nothing of its own.
class MainScript_Sc : public ComponentOf<MainScript_Sc> {};

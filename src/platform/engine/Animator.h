#pragma once

#include <map>
#include <string>

#include "platform/engine/Component.h"

// Bool parameters and an on/off switch; the renderer animates from them.
class Animator : public ComponentOf<Animator> {
public:
    std::map<std::string, bool> bools;
    void SetBool(const std::string& name, bool value) { bools[name] = value; }
    bool GetBool(const std::string& name) const {
        auto it = bools.find(name);
        return it != bools.end() && it->second;
    }
};

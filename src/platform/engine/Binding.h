#pragma once

#include <functional>
#include <string>
#include <vector>

// A call a widget makes when used, set in the scene: an operation of a component
// taking no argument or one int. Resolved when the scene loads.
struct Binding {
    std::string target;  // object path
    std::string method;  // "Type.Method"
    int arg = 0;
    std::string text;  // the argument of an operation that takes text (a scene name)
    std::function<void(int)> call;
};

inline void Invoke(const std::vector<Binding>& bindings, int argOverride, bool useOverride) {
    for (const Binding& b : bindings)
        if (b.call) b.call(useOverride ? argOverride : b.arg);
}

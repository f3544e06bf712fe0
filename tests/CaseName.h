#pragma once

#include <cctype>
#include <string>
#include <string_view>

// A parameterised case's name as GoogleTest takes it (letters, digits and underscores), made
// from words that describe it: "844x639.67 phone" is "844x639_67_phone".
inline std::string CaseName(std::string_view words) {
    std::string name;
    for (char c : words) {
        if (std::isalnum(static_cast<unsigned char>(c)))
            name += c;
        else if (!name.empty() && name.back() != '_')
            name += '_';
    }
    while (!name.empty() && name.back() == '_') name.pop_back();
    return name.empty() ? "none" : name;
}

#pragma once

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>

// A JSON text nests arrays and objects deeper than its reader allows.
class JsonTooDeep : public std::runtime_error {
public:
    explicit JsonTooDeep(int limit)
        : std::runtime_error("the file nests deeper than " + std::to_string(limit) + " levels") {}
};

// Parses text, refusing nesting deeper than maxDepth levels ("{}" is one level, "[{}]" two)
// while parsing, so no deeper value is ever built, copied or walked. Throws JsonTooDeep; a text
// that is not JSON gives a discarded value, as parse(text, nullptr, false) does.
template <class Json>
Json ParseWithDepthLimit(std::string_view text, int maxDepth) {
    using Event = typename Json::parse_event_t;
    auto guard = [maxDepth](int depth, Event event, Json&) {
        // depth counts the containers already open around the one that starts.
        if ((event == Event::object_start || event == Event::array_start) && depth >= maxDepth)
            throw JsonTooDeep(maxDepth);
        return true;
    };
    return Json::parse(text, guard, false);
}

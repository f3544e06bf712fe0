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

// Follows the nesting of a JSON text and builds nothing: refuses a container deeper than limit.
template <class Json>
class JsonNesting : public nlohmann::json_sax<Json> {
    using Sax = nlohmann::json_sax<Json>;

public:
    explicit JsonNesting(int limit) : limit_(limit) {}
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(typename Sax::number_integer_t) override { return true; }
    bool number_unsigned(typename Sax::number_unsigned_t) override { return true; }
    bool number_float(typename Sax::number_float_t, const typename Sax::string_t&) override {
        return true;
    }
    bool string(typename Sax::string_t&) override { return true; }
    bool binary(typename Sax::binary_t&) override { return true; }
    bool start_object(std::size_t) override { return Open(); }
    bool key(typename Sax::string_t&) override { return true; }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(); }
    bool end_array() override { return Close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return false;
    }

private:
    bool Open() {
        if (depth_ >= limit_) throw JsonTooDeep(limit_);
        ++depth_;
        return true;
    }
    bool Close() {
        --depth_;
        return true;
    }
    int limit_;
    int depth_ = 0;  // containers open around the next value
};

// Parses text, refusing nesting deeper than maxDepth levels ("{}" is one level, "[{}]" two)
// while parsing, so no deeper value is ever built, copied or walked. Throws JsonTooDeep; a text
// that is not JSON gives a discarded value, as parse(text, nullptr, false) does.
//
// Two passes, each linear: one that only follows the nesting (it builds nothing), then the plain
// parse. A parse with a callback would build the value in one pass, but after every object it
// looks through the whole array around it, so a list of many records took quadratic time.
template <class Json>
Json ParseWithDepthLimit(std::string_view text, int maxDepth) {
    JsonNesting<Json> nesting(maxDepth);
    if (!Json::sax_parse(text, &nesting)) return Json(nlohmann::detail::value_t::discarded);
    return Json::parse(text, nullptr, false);
}

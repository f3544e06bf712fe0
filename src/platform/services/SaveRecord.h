#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/services/DateTime.h"

// A saved property holds a value of another type than its reader asked for, or a value that
// cannot be held (a non-finite double, an int beyond 32 bits, a date before year 1 or after 9999).
class SaveValueError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A reference to a component of a scene object: the object's path (Scene::FindPath) and the
// component's registered type name.
struct SaveReference {
    std::string object;
    std::string component;
    bool operator==(const SaveReference&) const = default;
};

class SaveRecord;

// One stored property of a record, as the reader sees it. Each As* reads the value with that
// type and throws SaveValueError when the stored value is of another type or out of its range.
class SaveProperty {
public:
    SaveProperty(const std::string& name, const nlohmann::ordered_json& value)
        : name_(&name), value_(&value) {}

    const std::string& Name() const { return *name_; }
    std::int32_t AsInt() const;
    bool AsBool() const;
    double AsDouble() const;  // finite; an integer in the file reads as that double
    DateTime AsDateTime() const;
    std::string AsString() const;
    SaveRecord AsRecord() const;
    std::vector<SaveRecord> AsList() const;
    std::optional<SaveReference> AsReference() const;  // none when the stored value is null

private:
    [[noreturn]] void Fail(const char* expected) const;
    const std::string* name_;
    const nlohmann::ordered_json* value_;
};

// A saved record: named properties in the order they were written. JSON forms:
//   int, bool, double, string  their JSON value (a double always keeps a fraction or exponent)
//   date-time                  {"ticks": 100-ns ticks since 0001-01-01, "local": "YYYY-MM-DD
//   hh:mm:ss"}
//                              ("local" is for people reading the file; only "ticks" is read)
//   nested record              a JSON object
//   list of records            a JSON array of objects
//   object reference           {"object": "Fabricators/Fabricator 3", "component": "Fabricator_Sc"}
//                              or null for none
// Writing a name again replaces the value in place. Doubles round-trip bit for bit.
class SaveRecord {
public:
    SaveRecord() : json_(nlohmann::ordered_json::object()) {}
    // Throws SaveValueError when j is not an object.
    static SaveRecord FromJson(const nlohmann::ordered_json& j);
    const nlohmann::ordered_json& Json() const { return json_; }
    nlohmann::ordered_json TakeJson() && { return std::move(json_); }

    // Writer. WriteDouble throws SaveValueError for NaN and infinities: JSON cannot hold them,
    // and a save that cannot be read back must not replace a good one. WriteDateTime clamps to
    // years 1 to 9999, the dates the reader takes.
    SaveRecord& WriteInt(const std::string& name, std::int32_t value);
    SaveRecord& WriteBool(const std::string& name, bool value);
    SaveRecord& WriteDouble(const std::string& name, double value);
    SaveRecord& WriteDateTime(const std::string& name, DateTime value);
    SaveRecord& WriteString(const std::string& name, const std::string& value);
    SaveRecord& WriteRecord(const std::string& name, const SaveRecord& value);
    SaveRecord& WriteRecord(const std::string& name, SaveRecord&& value);  // moves, no copy
    SaveRecord& WriteList(const std::string& name, const std::vector<SaveRecord>& value);
    SaveRecord& WriteList(const std::string& name, std::vector<SaveRecord>&& value);
    SaveRecord& WriteReference(const std::string& name, const std::optional<SaveReference>& value);

    // Reader: the properties in stored order.
    std::vector<SaveProperty> Properties() const;
    size_t Count() const { return json_.size(); }
    bool Has(const std::string& name) const { return json_.contains(name); }

    bool operator==(const SaveRecord& o) const { return json_ == o.json_; }

private:
    nlohmann::ordered_json json_;
};

/*
 * Converts between typed C++ values and the ordered JSON object that a record holds. The Write*
 * calls store a value under a name and return the record, so they can be chained. Reading goes
 * through Properties(), whose entries check the stored JSON type and range in As* before
 * converting, and throw SaveValueError on a mismatch. Those entries point into the record, so it
 * must outlive them and stay unchanged while they are in use.
 */
#include "platform/services/SaveRecord.h"

#include <algorithm>
#include <cmath>
#include <limits>

using nlohmann::ordered_json;

namespace {
// Shared by AsDateTime and WriteDateTime, so the writer's clamp and the reader's limit cannot
// drift apart.
constexpr std::int64_t kMaxDateTicks = DateTime::MaxValue().ticks;
}  // namespace

// Never returns: the As* calls rely on the throw to stop before the conversion that follows a
// failed check. The message holds the whole stored value, nested content included.
void SaveProperty::Fail(const char* expected) const {
    throw SaveValueError("property \"" + Name() + "\": expected " + expected + ", found " +
                         value_->dump());
}

std::int32_t SaveProperty::AsInt() const {
    if (!value_->is_number_integer()) Fail("a 32-bit integer");
    // The JSON parser stores non-negative integers as unsigned. They are compared unsigned,
    // because 18446744073709551615 read as a signed 64-bit value would become -1 and pass the
    // range check below.
    if (value_->is_number_unsigned()) {
        auto v = value_->get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
            Fail("a 32-bit integer");
        return static_cast<std::int32_t>(v);
    }
    auto v = value_->get<std::int64_t>();
    // Negative numbers from a file and values set by WriteInt arrive here. -2147483648 is
    // accepted, -2147483649 is not.
    if (v < std::numeric_limits<std::int32_t>::min() ||
        v > std::numeric_limits<std::int32_t>::max())
        Fail("a 32-bit integer");
    return static_cast<std::int32_t>(v);
}

bool SaveProperty::AsBool() const {
    if (!value_->is_boolean()) Fail("a bool");
    return value_->get<bool>();
}

double SaveProperty::AsDouble() const {
    if (!value_->is_number()) Fail("a number");
    double v = value_->get<double>();
    // JSON text has no NaN or infinity, but a JSON value built in memory can hold one.
    if (!std::isfinite(v)) Fail("a finite number");
    return v;
}

DateTime SaveProperty::AsDateTime() const {
    if (!value_->is_object() || !value_->contains("ticks")) Fail("a date-time {\"ticks\": N}");
    const ordered_json& t = (*value_)["ticks"];
    if (!t.is_number_integer()) Fail("a date-time {\"ticks\": N}");
    if (t.is_number_unsigned() &&
        t.get<std::uint64_t>() > static_cast<std::uint64_t>(kMaxDateTicks))
        Fail("a date-time between years 1 and 9999");
    auto ticks = t.get<std::int64_t>();
    // Both ends are included: 0 ticks is the first instant of year 1.
    if (ticks < 0 || ticks > kMaxDateTicks) Fail("a date-time between years 1 and 9999");
    return DateTime{ticks};
}

std::string SaveProperty::AsString() const {
    if (!value_->is_string()) Fail("a string");
    return value_->get<std::string>();
}

// The result is a deep copy, so it stays valid after this property and its parent record are gone.
SaveRecord SaveProperty::AsRecord() const {
    if (!value_->is_object()) Fail("a record");
    return SaveRecord::FromJson(*value_);
}

std::vector<SaveRecord> SaveProperty::AsList() const {
    if (!value_->is_array()) Fail("a list of records");
    std::vector<SaveRecord> list;
    list.reserve(value_->size());
    for (const ordered_json& e : *value_) {
        // One element that is not an object fails the whole list; an empty array gives an empty
        // list.
        if (!e.is_object()) Fail("a list of records");
        list.push_back(SaveRecord::FromJson(e));
    }
    return list;
}

std::optional<SaveReference> SaveProperty::AsReference() const {
    // Null is a stored "no reference". An object that lacks either key is an error, not an empty
    // result.
    if (value_->is_null()) return std::nullopt;
    if (!value_->is_object()) Fail("a reference or null");
    auto text = [&](const char* key) {
        auto it = value_->find(key);
        if (it == value_->end() || !it->is_string())
            Fail("a reference {\"object\", \"component\"}");
        return it->get<std::string>();
    };
    return SaveReference{text("object"), text("component")};
}

SaveRecord SaveRecord::FromJson(const ordered_json& j) {
    // Keeps json_ an object, which the Write* calls need: indexing an array by name throws in the
    // JSON library.
    if (!j.is_object()) throw SaveValueError("a record must be a JSON object, found " + j.dump());
    SaveRecord r;
    r.json_ = j;
    return r;
}

SaveRecord& SaveRecord::WriteInt(const std::string& name, std::int32_t value) {
    json_[name] = value;
    return *this;
}

SaveRecord& SaveRecord::WriteBool(const std::string& name, bool value) {
    json_[name] = value;
    return *this;
}

SaveRecord& SaveRecord::WriteDouble(const std::string& name, double value) {
    // The JSON library would write such a value as null, which AsDouble refuses. The check comes
    // before the assignment, so a throw leaves the old value in place.
    if (!std::isfinite(value))
        throw SaveValueError("property \"" + name + "\": cannot save a non-finite number");
    json_[name] = value;
    return *this;
}

SaveRecord& SaveRecord::WriteDateTime(const std::string& name, DateTime value) {
    // Clamped to what the reader takes: a save it would refuse must never replace a good one.
    value.ticks = std::clamp(value.ticks, DateTime::MinValue().ticks, kMaxDateTicks);
    ordered_json d = ordered_json::object();
    d["ticks"] = value.ticks;
    // Made from the clamped value, so the readable text and the ticks agree.
    d["local"] = value.ToString();
    json_[name] = std::move(d);
    return *this;
}

SaveRecord& SaveRecord::WriteString(const std::string& name, const std::string& value) {
    json_[name] = value;
    return *this;
}

SaveRecord& SaveRecord::WriteRecord(const std::string& name, const SaveRecord& value) {
    json_[name] = value.json_;
    return *this;
}

SaveRecord& SaveRecord::WriteRecord(const std::string& name, SaveRecord&& value) {
    // The source is left holding JSON null instead of an object; assign to it or destroy it, but
    // do not write to it as a record.
    json_[name] = std::move(value.json_);
    return *this;
}

SaveRecord& SaveRecord::WriteList(const std::string& name, std::vector<SaveRecord>&& value) {
    ordered_json list = ordered_json::array();
    list.get_ref<ordered_json::array_t&>().reserve(value.size());
    // The caller's vector keeps its length, but its records are emptied.
    for (SaveRecord& r : value) list.push_back(std::move(r.json_));
    json_[name] = std::move(list);
    return *this;
}

SaveRecord& SaveRecord::WriteList(const std::string& name, const std::vector<SaveRecord>& value) {
    ordered_json list = ordered_json::array();
    for (const SaveRecord& r : value) list.push_back(r.json_);
    json_[name] = std::move(list);
    return *this;
}

SaveRecord& SaveRecord::WriteReference(const std::string& name,
                                       const std::optional<SaveReference>& value) {
    if (!value) {
        json_[name] = nullptr;
        return *this;
    }
    ordered_json r = ordered_json::object();
    r["object"] = value->object;
    r["component"] = value->component;
    json_[name] = std::move(r);
    return *this;
}

// Each entry holds pointers to a key and value inside json_. Ordered JSON objects keep their
// members in a vector, so adding a property can move them all and leave earlier entries dangling.
std::vector<SaveProperty> SaveRecord::Properties() const {
    std::vector<SaveProperty> out;
    out.reserve(json_.size());
    for (auto it = json_.begin(); it != json_.end(); ++it) out.emplace_back(it.key(), it.value());
    return out;
}

/*
 * Turns C++ calls into calls on the page's foundryStorage object and its answers back into C++
 * values. Each foundry_records_ function decodes its UTF-8 arguments in JavaScript, and texts come
 * back as heap strings that the PageRecords functions pass through Take. Null means "no record"
 * for a read, "accepted" for a write and "nothing failed" for a failure query. Nothing is cached
 * on this side. To follow a write, call LastWrite right after it is accepted, then give that
 * number and the same key to StateOf.
 */
#include "platform/web/PageRecords.h"

#include <emscripten.h>

#include <cstdlib>
#include <nlohmann/json.hpp>

// Strings the page returns are malloc'd (null for none) and taken here.
// clang-format off
EM_JS(char*, foundry_records_get, (const char* key), {
    const r = foundryStorage.get(UTF8ToString(key));
    return r.missing ? 0 : allocateUTF8(r.value);
});
EM_JS(char*, foundry_records_set, (const char* key, const char* text), {
    const error = foundryStorage.set(UTF8ToString(key), UTF8ToString(text));
    return error ? allocateUTF8(error) : 0;
});
EM_JS(char*, foundry_records_move, (const char* from, const char* to), {
    const error = foundryStorage.move(UTF8ToString(from), UTF8ToString(to));
    return error ? allocateUTF8(error) : 0;
});
EM_JS(char*, foundry_records_copy, (const char* from, const char* to), {
    const error = foundryStorage.copy(UTF8ToString(from), UTF8ToString(to));
    return error ? allocateUTF8(error) : 0;
});
EM_JS(char*, foundry_records_remove, (const char* key), {
    const error = foundryStorage.remove(UTF8ToString(key));
    return error ? allocateUTF8(error) : 0;
});
// The keys cross as one JSON string, so a single allocation carries a list of any length.
EM_JS(char*, foundry_records_list, (const char* prefix), {
    return allocateUTF8(JSON.stringify(foundryStorage.list(UTF8ToString(prefix))));
});
EM_JS(double, foundry_records_last_write, (), {
    return foundryStorage.lastWrite();
});
EM_JS(int, foundry_records_state, (const char* key, double write), {
    const s = foundryStorage.state(UTF8ToString(key), write);
    return s === 'disk' ? 1 : s === 'failed' ? 2 : 0;
});
EM_JS(int, foundry_records_failures, (), {
    return foundryStorage.failures();
});
EM_JS(char*, foundry_records_take_failure, (const char* key), {
    const error = foundryStorage.takeFailure(UTF8ToString(key));
    return error ? allocateUTF8(error) : 0;
});
EM_JS(char*, foundry_records_kind, (), {
    return allocateUTF8(foundryStorage.kind());
});
EM_JS(void, foundry_records_persist, (), {
    foundryStorage.persist();
});
// clang-format on

namespace {
// Takes ownership of text: copies it, then frees it, so the pointer must not be used afterwards.
// Null becomes "", which the write functions return as success.
std::string Take(char* text) {
    std::string s = text ? text : "";
    std::free(text);
    return s;
}
}  // namespace

namespace PageRecords {

bool Get(const std::string& key, std::string& text) {
    char* value = foundry_records_get(key.c_str());
    // Tested before Take, which would make a missing record look like an empty one. A record
    // holding "" still returns true, and on false text keeps its old value.
    if (!value) return false;
    text = Take(value);
    return true;
}

bool Has(const std::string& key) {
    std::string ignored;
    return Get(key, ignored);
}

std::string Set(const std::string& key, const std::string& text) {
    return Take(foundry_records_set(key.c_str(), text.c_str()));
}

std::string Move(const std::string& from, const std::string& to) {
    return Take(foundry_records_move(from.c_str(), to.c_str()));
}

std::string Copy(const std::string& from, const std::string& to) {
    return Take(foundry_records_copy(from.c_str(), to.c_str()));
}

std::string Remove(const std::string& key) {
    return Take(foundry_records_remove(key.c_str()));
}

std::vector<std::string> List(const std::string& prefix) {
    // With exceptions turned off, a text that does not parse gives a discarded value, which is not
    // an array, so the result is an empty list.
    auto keys = nlohmann::json::parse(Take(foundry_records_list(prefix.c_str())), nullptr, false);
    std::vector<std::string> out;
    if (keys.is_array())
        for (const auto& k : keys)
            if (k.is_string()) out.push_back(k.get<std::string>());
    return out;
}

std::uint64_t LastWrite() {
    // JavaScript numbers are doubles, which hold whole numbers exactly up to 2^53.
    return static_cast<std::uint64_t>(foundry_records_last_write());
}

SaveMedium::WriteState StateOf(const std::string& key, std::uint64_t write) {
    switch (foundry_records_state(key.c_str(), static_cast<double>(write))) {
        case 1:
            return SaveMedium::WriteState::Durable;
        case 2:
            return SaveMedium::WriteState::Failed;
        // Any state other than 'disk' or 'failed' arrives as 0 and counts as still pending.
        default:
            return SaveMedium::WriteState::Pending;
    }
}

bool TakeFailure(const std::string& key, std::string& error) {
    // The count covers all keys, so a failure of another key passes this test and the null below
    // sorts it out.
    if (foundry_records_failures() == 0) return false;  // asked every frame: the common answer
    char* why = foundry_records_take_failure(key.c_str());
    if (!why) return false;
    error = Take(why);
    return true;
}

std::string Kind() {
    return Take(foundry_records_kind());
}

bool Blocked() {
    return Kind() == "memory";
}

void AskToPersist() {
    foundry_records_persist();
}

}  // namespace PageRecords

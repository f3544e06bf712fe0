#include "platform/web/WebSaveMedium.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdlib>
#include <nlohmann/json.hpp>

// Each call answers with a malloc'd string (the value, or an error), or null.
// clang-format off
EM_JS(char*, foundry_storage_get, (const char* key, int* missing, int* failed), {
    const r = foundryPage.storageGet(UTF8ToString(key));
    HEAP32[missing >> 2] = r.missing ? 1 : 0;
    HEAP32[failed >> 2] = r.error ? 1 : 0;
    const text = r.error || r.value;
    return text === null || text === undefined ? 0 : allocateUTF8(text);
});
EM_JS(char*, foundry_storage_set, (const char* key, const char* text), {
    const error = foundryPage.storageSet(UTF8ToString(key), UTF8ToString(text));
    return error ? allocateUTF8(error) : 0;
});
EM_JS(char*, foundry_storage_move, (const char* from, const char* to), {
    const error = foundryPage.storageMove(UTF8ToString(from), UTF8ToString(to));
    return error ? allocateUTF8(error) : 0;
});
EM_JS(int, foundry_storage_has, (const char* key), {
    return foundryPage.storageGet(UTF8ToString(key)).value != null ? 1 : 0;
});
EM_JS(char*, foundry_storage_copy, (const char* from, const char* to), {
    const error = foundryPage.storageCopy(UTF8ToString(from), UTF8ToString(to));
    return error ? allocateUTF8(error) : 0;
});
EM_JS(void, foundry_storage_persist, (), {
    foundryPage.persistStorage();
});
// clang-format on

namespace {
// Takes a string the page allocated.
std::string Take(char* text) {
    std::string s = text ? text : "";
    std::free(text);
    return s;
}
}  // namespace

SaveMedium::ReadResult WebSaveMedium::Read(std::string& text, std::string& error) {
    int missing = 0, failed = 0;
    std::string value = Take(foundry_storage_get(kKey, &missing, &failed));
    if (failed) {
        error = "cannot read " + Describe() + ": " + value;
        return ReadResult::Failed;
    }
    if (missing) return ReadResult::Missing;
    text = std::move(value);
    return ReadResult::Read;
}

bool WebSaveMedium::WriteAtomically(const std::string& text, std::string& error) {
    std::string problem = Take(foundry_storage_set(kKey, text.c_str()));
    if (problem.empty()) return true;
    error = "cannot write " + Describe() + ": " + problem;
    return false;
}

namespace {
std::string KeyOf(const std::string& suffix) {
    return std::string(WebSaveMedium::kKey) + suffix;
}

// The value under key: Read, Missing (an emptied record too) or Failed with error.
SaveMedium::ReadResult Get(const std::string& key, std::string& text, std::string& error) {
    int missing = 0, failed = 0;
    std::string value = Take(foundry_storage_get(key.c_str(), &missing, &failed));
    if (failed) {
        error = "cannot read localStorage " + key + ": " + value;
        return SaveMedium::ReadResult::Failed;
    }
    if (missing || value.empty()) return SaveMedium::ReadResult::Missing;
    text = std::move(value);
    return SaveMedium::ReadResult::Read;
}

std::vector<std::string> Names() {
    std::vector<std::string> names;
    std::string text, error;
    if (Get(KeyOf(WebSaveMedium::kNamesSuffix), text, error) != SaveMedium::ReadResult::Read)
        return names;
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_array()) return names;
    for (const auto& n : j)
        if (n.is_string() && SaveMedium::IsBesideSuffix(n.get<std::string>()))
            names.push_back(n.get<std::string>());
    return names;
}

bool WriteNames(const std::vector<std::string>& names, std::string& error) {
    nlohmann::json j = names;
    std::string problem =
        Take(foundry_storage_set(KeyOf(WebSaveMedium::kNamesSuffix).c_str(), j.dump().c_str()));
    if (problem.empty()) return true;
    error = "cannot list the records beside the save: " + problem;
    return false;
}

// Lists suffix before its record is written, so that no record goes unlisted.
bool Remember(const std::string& suffix, std::string& error) {
    std::vector<std::string> names = Names();
    if (std::find(names.begin(), names.end(), suffix) != names.end()) return true;
    names.push_back(suffix);
    return WriteNames(names, error);
}

// A suffix beside the save whose key holds nothing yet.
std::string FreeSuffix(const std::string& suffix) {
    std::string free = suffix;
    for (int n = 1; foundry_storage_has(KeyOf(free).c_str()); ++n)
        free = suffix + "-" + std::to_string(n);
    return free;
}

bool BadSuffix(const std::string& suffix, std::string& error) {
    if (SaveMedium::IsBesideSuffix(suffix)) return false;
    error = "\"" + suffix + "\" does not name a record beside the save";
    return true;
}
}  // namespace

std::vector<std::string> WebSaveMedium::ListBeside(const std::string& prefix) {
    std::vector<std::string> found;
    // Only whether each is there: a listing reads no save.
    for (const std::string& n : Names())
        if (n.compare(0, prefix.size(), prefix) == 0 && foundry_storage_has(KeyOf(n).c_str()))
            found.push_back(n);
    return found;
}

SaveMedium::ReadResult WebSaveMedium::ReadBeside(const std::string& suffix, std::string& text,
                                                 std::string& error) {
    if (BadSuffix(suffix, error)) return ReadResult::NotASave;
    return Get(KeyOf(suffix), text, error);
}

bool WebSaveMedium::WriteBeside(const std::string& suffix, const std::string& text,
                                std::string& error) {
    if (BadSuffix(suffix, error) || !Remember(suffix, error)) return false;
    std::string problem = Take(foundry_storage_set(KeyOf(suffix).c_str(), text.c_str()));
    if (problem.empty()) return true;
    error = "cannot write localStorage " + KeyOf(suffix) + ": " + problem;
    return false;
}

bool WebSaveMedium::RemoveBeside(const std::string& suffix, std::string& error) {
    if (BadSuffix(suffix, error)) return false;
    std::string problem = Take(foundry_storage_set(KeyOf(suffix).c_str(), ""));
    if (!problem.empty()) {
        error = "cannot empty localStorage " + KeyOf(suffix) + ": " + problem;
        return false;
    }
    std::vector<std::string> names = Names();
    names.erase(std::remove(names.begin(), names.end(), suffix), names.end());
    std::string ignored;  // an emptied record still listed reads as missing
    WriteNames(names, ignored);
    return true;
}

std::string WebSaveMedium::KeepAside(const std::string& suffix, std::string& error) {
    const std::string free = FreeSuffix(suffix);
    if (!Remember(free, error)) return "";
    std::string aside = KeyOf(free);
    std::string problem = Take(foundry_storage_move(kKey, aside.c_str()));
    if (!problem.empty()) {
        error = "cannot keep " + Describe() + " aside: " + problem;
        return "";
    }
    return "localStorage " + aside;
}

std::string WebSaveMedium::CopyAside(const std::string& suffix, std::string& error) {
    const std::string free = FreeSuffix(suffix);
    if (!Remember(free, error)) return "";
    std::string copy = KeyOf(free);
    std::string problem = Take(foundry_storage_copy(kKey, copy.c_str()));
    if (!problem.empty()) {
        error = "cannot copy " + Describe() + " aside: " + problem;
        return "";
    }
    return "localStorage " + copy;
}

void WebSaveMedium::AskToPersist() {
    foundry_storage_persist();
}

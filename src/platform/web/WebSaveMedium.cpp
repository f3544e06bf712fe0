#include "platform/web/WebSaveMedium.h"

#include <emscripten.h>

#include <cstdlib>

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
// A key beside the save that holds nothing yet.
std::string FreeKey(const std::string& suffix) {
    std::string key = std::string(WebSaveMedium::kKey) + suffix;
    for (int n = 1; foundry_storage_has(key.c_str()); ++n)
        key = std::string(WebSaveMedium::kKey) + suffix + "-" + std::to_string(n);
    return key;
}
}  // namespace

std::string WebSaveMedium::KeepAside(const std::string& suffix, std::string& error) {
    std::string aside = FreeKey(suffix);
    std::string problem = Take(foundry_storage_move(kKey, aside.c_str()));
    if (!problem.empty()) {
        error = "cannot keep " + Describe() + " aside: " + problem;
        return "";
    }
    return "localStorage " + aside;
}

std::string WebSaveMedium::CopyAside(const std::string& suffix, std::string& error) {
    std::string copy = FreeKey(suffix);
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

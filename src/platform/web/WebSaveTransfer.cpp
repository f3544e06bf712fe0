/*
 * Both transfers call JavaScript in the page, which returns null for success or a message on the C
 * heap; Answer turns either into the bool and error text that the backend reports.
 */
#include "platform/web/WebSaveTransfer.h"

#include <emscripten.h>

#include <cstdlib>

// clang-format off
EM_JS(char*, foundry_download, (const char* name, const char* bytes, int length), {
    const error = foundryPage.download(UTF8ToString(name), HEAPU8.slice(bytes, bytes + length));
    return error ? allocateUTF8(error) : 0;
});
EM_JS(char*, foundry_pick_file, (int maxBytes), {
    const error = foundryPage.pickFile(maxBytes);
    return error ? allocateUTF8(error) : 0;
});
// clang-format on

namespace {
// Takes ownership of problem: the text is copied into error before the free. On success error
// keeps whatever it held.
bool Answer(char* problem, std::string& error) {
    if (!problem) return true;
    error = problem;
    std::free(problem);
    return false;
}
}  // namespace

bool WebSaveTransfer::Export(const std::string& bytes, std::string& where, std::string& error) {
    if (!Answer(foundry_download("save.json", bytes.data(), static_cast<int>(bytes.size())), error))
        return false;
    where = "your downloads (save.json)";
    return true;
}

bool WebSaveTransfer::PickImport(std::string& error) {
    return Answer(foundry_pick_file(static_cast<int>(SaveTransfer::kMaxFileBytes)), error);
}

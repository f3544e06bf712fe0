#pragma once

#include <string>

#include "platform/SaveStore.h"

// The save in the browser's localStorage under one key, the same JSON text as the desktop's
// save.json. A localStorage write replaces its key whole or not at all (a full store or
// storage switched off throws and leaves the old value), and the text is read back before a
// write counts as done. Kept-aside and copied saves go under the key plus the suffix.
class WebSaveMedium : public SaveMedium {
public:
    static constexpr const char* kKey = "undead-foundry/save.json";

    ReadResult Read(std::string& text, std::string& error) override;
    bool WriteAtomically(const std::string& text, std::string& error) override;
    std::string KeepAside(const std::string& suffix, std::string& error) override;
    std::string CopyAside(const std::string& suffix, std::string& error) override;
    std::string Describe() const override { return std::string("localStorage ") + kKey; }

    // Asks the browser not to evict the site's storage under disk pressure.
    static void AskToPersist();
};

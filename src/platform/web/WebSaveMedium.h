#pragma once

#include <string>
#include <vector>

#include "platform/SaveStore.h"

// The save in the browser's localStorage under one key, the same JSON text as the desktop's
// save.json. A localStorage write replaces its key whole or not at all (a full store or
// storage switched off throws and leaves the old value), and the text is read back before a
// write counts as done. Kept-aside and copied saves, and the earlier saves, go under the key plus
// the suffix; the suffixes made so far are listed under the key plus kNamesSuffix, written before
// the record they name, so every record beside the save is found again. A removed record is
// emptied: the page's store has no call that deletes a key.
class WebSaveMedium : public SaveMedium {
public:
    static constexpr const char* kKey = "undead-foundry/save.json";
    static constexpr const char* kNamesSuffix = ".names";

    ReadResult Read(std::string& text, std::string& error) override;
    bool WriteAtomically(const std::string& text, std::string& error) override;
    std::string KeepAside(const std::string& suffix, std::string& error) override;
    std::string CopyAside(const std::string& suffix, std::string& error) override;
    std::vector<std::string> ListBeside(const std::string& prefix) override;
    ReadResult ReadBeside(const std::string& suffix, std::string& text,
                          std::string& error) override;
    bool WriteBeside(const std::string& suffix, const std::string& text,
                     std::string& error) override;
    bool RemoveBeside(const std::string& suffix, std::string& error) override;
    std::string Describe() const override { return std::string("localStorage ") + kKey; }

    // Asks the browser not to evict the site's storage under disk pressure.
    static void AskToPersist();
};

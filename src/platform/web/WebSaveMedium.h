#pragma once

#include <string>
#include <vector>

#include "platform/services/SaveStore.h"

// A save kept as one of the page's records (PageRecords: IndexedDB, else localStorage), the same
// JSON text as the desktop's save.json. A write replaces the record whole or not at all; it is
// accepted at once and reaches the disk a moment later (StateOf tells when, TakeLateFailure
// tells of one that failed). Kept-aside and copied saves, and the earlier saves, go under the
// key plus the suffix, in the same database. The store's pending purchases use one too, under
// their own key.
class WebSaveMedium : public SaveMedium {
public:
    static constexpr const char* kKey = "undead-foundry/save.json";
    static constexpr const char* kPurchasesKey = "undead-foundry/purchases.json";

    explicit WebSaveMedium(std::string key = kKey) : key_(std::move(key)) {}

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
    std::string Describe() const override;
    std::uint64_t LastWrite() const override { return lastWrite_; }
    WriteState StateOf(std::uint64_t write) const override;
    bool TakeLateFailure(std::string& error) override;

private:
    std::string key_;
    std::uint64_t lastWrite_ = 0;
};

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/SaveStore.h"

// A medium like a browser's database: a write is accepted at once and reaches the disk only
// when the test says so (Flush), in order. `disk` is what a crash would leave.
class LateSaveMedium : public MemorySaveMedium {
public:
    bool WriteAtomically(const std::string& in, std::string& error) override {
        if (!MemorySaveMedium::WriteAtomically(in, error)) return false;
        queued.push_back(in);
        return true;
    }
    std::uint64_t LastWrite() const override { return onDisk + queued.size(); }
    WriteState StateOf(std::uint64_t write) const override {
        return write <= onDisk ? WriteState::Durable : WriteState::Pending;
    }
    // The writes accepted so far reach the disk.
    void Flush() {
        for (std::string& t : queued) disk = std::move(t);
        onDisk += queued.size();
        queued.clear();
    }

    std::optional<std::string> disk;  // what survives a crash
    std::vector<std::string> queued;  // accepted, not on the disk yet
    std::uint64_t onDisk = 0;         // writes on the disk
};

#include "platform/web/WebSaveMedium.h"

#include "platform/web/PageRecords.h"

SaveMedium::ReadResult WebSaveMedium::Read(std::string& text, std::string&) {
    return PageRecords::Get(key_, text) ? ReadResult::Read : ReadResult::Missing;
}

bool WebSaveMedium::WriteAtomically(const std::string& text, std::string& error) {
    std::string problem = PageRecords::Set(key_, text);
    if (problem.empty()) {
        lastWrite_ = PageRecords::LastWrite();
        return true;
    }
    error = "cannot write " + Describe() + ": " + problem;
    return false;
}

std::string WebSaveMedium::Describe() const {
    return PageRecords::Kind() + " " + key_;
}

SaveMedium::WriteState WebSaveMedium::StateOf(std::uint64_t write) const {
    return PageRecords::StateOf(key_, write);
}

bool WebSaveMedium::TakeLateFailure(std::string& error) {
    return PageRecords::TakeFailure(key_, error);
}

namespace {
// A key beside the save that holds nothing yet.
std::string FreeKey(const std::string& key, const std::string& suffix) {
    std::string free = key + suffix;
    for (int n = 1; PageRecords::Has(free); ++n) free = key + suffix + "-" + std::to_string(n);
    return free;
}
}  // namespace

std::string WebSaveMedium::KeepAside(const std::string& suffix, std::string& error) {
    std::string aside = FreeKey(key_, suffix);
    std::string problem = PageRecords::Move(key_, aside);
    if (!problem.empty()) {
        error = "cannot keep " + Describe() + " aside: " + problem;
        return "";
    }
    return PageRecords::Kind() + " " + aside;
}

std::string WebSaveMedium::CopyAside(const std::string& suffix, std::string& error) {
    std::string copy = FreeKey(key_, suffix);
    std::string problem = PageRecords::Copy(key_, copy);
    if (!problem.empty()) {
        error = "cannot copy " + Describe() + " aside: " + problem;
        return "";
    }
    return PageRecords::Kind() + " " + copy;
}

/*
 * Implements the save medium on PageRecords, with key_ as the save's record and key_ plus a suffix
 * for the records beside it. Failures come back from PageRecords as a text, which is put behind
 * the record's place and name to form the error. BadSuffix guards the Beside calls that read,
 * write or remove, and FreeKey finds the name for KeepAside and CopyAside. Only WriteAtomically
 * moves lastWrite_, the number callers can pass to StateOf.
 */
#include "platform/web/WebSaveMedium.h"

#include "platform/web/PageRecords.h"

SaveMedium::ReadResult WebSaveMedium::Read(std::string& text, std::string&) {
    // A missing record leaves text as it was; no error is ever filled in.
    return PageRecords::Get(key_, text) ? ReadResult::Read : ReadResult::Missing;
}

bool WebSaveMedium::WriteAtomically(const std::string& text, std::string& error) {
    std::string problem = PageRecords::Set(key_, text);
    if (problem.empty()) {
        // Read at once, because LastWrite counts the writes of all records and a later one would
        // give a number that is not this save's.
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
    // With suffix ".old" this tries ".old", then ".old-1", ".old-2" and so on, so an earlier copy
    // is not overwritten.
    for (int n = 1; PageRecords::Has(free); ++n) free = key + suffix + "-" + std::to_string(n);
    return free;
}

// True means the suffix is refused and error is set, so callers return at once when it holds.
bool BadSuffix(const std::string& suffix, std::string& error) {
    if (SaveMedium::IsBesideSuffix(suffix)) return false;
    error = "\"" + suffix + "\" does not name a record beside the save";
    return true;
}
}  // namespace

std::vector<std::string> WebSaveMedium::ListBeside(const std::string& prefix) {
    std::vector<std::string> found;
    for (const std::string& key : PageRecords::List(key_ + prefix)) {
        // List gives whole keys; cutting off key_ leaves the suffix in the form ReadBeside and
        // RemoveBeside take.
        std::string suffix = key.substr(key_.size());
        if (IsBesideSuffix(suffix)) found.push_back(std::move(suffix));
    }
    return found;
}

SaveMedium::ReadResult WebSaveMedium::ReadBeside(const std::string& suffix, std::string& text,
                                                 std::string& error) {
    // A refused suffix is told apart from a record that is not there, which gives Missing.
    if (BadSuffix(suffix, error)) return ReadResult::NotASave;
    return PageRecords::Get(key_ + suffix, text) ? ReadResult::Read : ReadResult::Missing;
}

bool WebSaveMedium::WriteBeside(const std::string& suffix, const std::string& text,
                                std::string& error) {
    if (BadSuffix(suffix, error)) return false;
    std::string problem = PageRecords::Set(key_ + suffix, text);
    // lastWrite_ stays as it is, since it stands for the save's own record.
    if (problem.empty()) return true;
    error = "cannot write " + PageRecords::Kind() + " " + key_ + suffix + ": " + problem;
    return false;
}

bool WebSaveMedium::RemoveBeside(const std::string& suffix, std::string& error) {
    if (BadSuffix(suffix, error)) return false;
    std::string problem = PageRecords::Remove(key_ + suffix);
    if (problem.empty()) return true;
    error = "cannot remove " + PageRecords::Kind() + " " + key_ + suffix + ": " + problem;
    return false;
}

std::string WebSaveMedium::KeepAside(const std::string& suffix, std::string& error) {
    std::string aside = FreeKey(key_, suffix);
    std::string problem = PageRecords::Move(key_, aside);
    if (!problem.empty()) {
        error = "cannot keep " + Describe() + " aside: " + problem;
        // An empty name tells the caller it failed; on success the name is never empty, as it
        // contains at least a space.
        return "";
    }
    return PageRecords::Kind() + " " + aside;
}

std::string WebSaveMedium::CopyAside(const std::string& suffix, std::string& error) {
    std::string copy = FreeKey(key_, suffix);
    // Unlike KeepAside, this leaves the save under key_, so it can still be read there.
    std::string problem = PageRecords::Copy(key_, copy);
    if (!problem.empty()) {
        error = "cannot copy " + Describe() + " aside: " + problem;
        return "";
    }
    return PageRecords::Kind() + " " + copy;
}

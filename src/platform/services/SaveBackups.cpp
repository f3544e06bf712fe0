/*
 * Keeps copies of the save in age slots, with the time of each copy in a small JSON index beside
 * the save. BeforeSave and List combine two sources: the index says when a slot took its copy, and
 * the medium's listing says whether the copy is there. BeforeSave must run while the medium still
 * holds the old save, since that is what it reads and copies. Import copies need no index entry,
 * because their moment is parsed from their suffix.
 */
#include "platform/services/SaveBackups.h"

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>

#include "platform/services/JsonDepth.h"
#include "platform/services/Log.h"
#include "platform/services/SaveStore.h"

using nlohmann::ordered_json;

namespace SaveBackups {

namespace {

constexpr const char* kIndexFormat = "undead-foundry-backups";
constexpr int kIndexVersion = 1;

// Slot name -> when it took its copy; slots the index does not know are absent.
using Taken = std::map<std::string, DateTime>;

// A missing, unreadable or foreign index gives an empty map, and a bad entry loses only its own
// slot. BeforeSave then dates a copy it finds without a time as taken now.
Taken ReadIndex(SaveMedium& medium) {
    Taken taken;
    std::string text, error;
    if (medium.ReadBeside(kIndexSuffix, text, error) != SaveMedium::ReadResult::Read) return taken;
    ordered_json j;
    try {
        // The index as written nests two levels, within the 4 allowed. Text that is not JSON comes
        // back discarded and fails the is_object test below.
        j = ParseWithDepthLimit<ordered_json>(text, 4);
    } catch (const JsonTooDeep&) {
        return taken;
    }
    if (!j.is_object()) return taken;
    auto format = j.find("format");
    if (format == j.end() || !format->is_string() || *format != kIndexFormat) return taken;
    auto slots = j.find("taken");
    if (slots == j.end() || !slots->is_object()) return taken;
    for (const Slot& s : kSlots) {
        auto t = slots->find(s.name);
        if (t == slots->end() || !t->is_number_integer()) continue;
        const std::int64_t ticks = t->get<std::int64_t>();
        // A moment no clock gives is unknown (and would overflow the age).
        if (ticks >= 0 && ticks <= DateTime::MaxValue().ticks) taken[s.name] = DateTime{ticks};
    }
    return taken;
}

bool WriteIndex(SaveMedium& medium, const Taken& taken, std::string& error) {
    ordered_json j = ordered_json::object();
    j["format"] = kIndexFormat;
    j["version"] = kIndexVersion;
    ordered_json slots = ordered_json::object();
    // Walks kSlots rather than the map, so the entries keep the slots' order in the file.
    for (const Slot& s : kSlots)
        if (auto t = taken.find(s.name); t != taken.end()) slots[s.name] = t->second.ticks;
    j["taken"] = std::move(slots);
    return medium.WriteBeside(kIndexSuffix, j.dump() + "\n", error);
}

// The slots that hold a copy to keep: listed records, so a copy that cannot be read just now
// still counts, while something that cannot be a save in a slot's place (a link) does not, and
// the slot's next copy is renamed over it. Listing reads no copy.
std::set<std::string> Held(SaveMedium& medium) {
    std::vector<std::string> listed = medium.ListBeside(".backup-");
    return {listed.begin(), listed.end()};
}

// ".before-import-20260101-120000" or "...-120000-N": the moment and N, to order them.
struct ImportCopy {
    std::string suffix;
    DateTime moment;
    // Stays 0 when the suffix ends without -N.
    int n = 0;
};

// Gives nothing for a suffix that does not fit the pattern exactly. Such a record is then neither
// listed as a backup nor counted or removed by the trim.
std::optional<ImportCopy> ParseImportCopy(const std::string& suffix) {
    const std::string prefix = kBeforeImportPrefix;
    if (suffix.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
    const std::string rest = suffix.substr(prefix.size());  // YYYYMMDD-hhmmss[-N]
    // Reads count digits starting at at: "07" gives 7. A non-digit or a range past the end gives
    // -1, which the range checks below turn away.
    auto digits = [&](size_t at, size_t count) {
        if (at + count > rest.size()) return -1;
        int v = 0;
        for (size_t i = at; i < at + count; ++i) {
            if (rest[i] < '0' || rest[i] > '9') return -1;
            v = v * 10 + (rest[i] - '0');
        }
        return v;
    };
    // 15 is the length of YYYYMMDD-hhmmss, with the dash at index 8.
    if (rest.size() < 15 || rest[8] != '-') return std::nullopt;
    const int y = digits(0, 4), mo = digits(4, 2), d = digits(6, 2);
    const int h = digits(9, 2), mi = digits(11, 2), s = digits(13, 2);
    if (y < 1 || mo < 1 || mo > 12 || d < 1 || d > 31 || h < 0 || h > 23 || mi < 0 || mi > 59 ||
        s < 0 || s > 59)
        return std::nullopt;
    ImportCopy copy{suffix, DateTime::FromCivil(y, mo, d, h, mi, s), 0};
    if (rest.size() > 15) {
        // At most 20 characters leaves N four digits, so v cannot overflow. A dash with nothing
        // after it reads as 0 and is refused below.
        if (rest[15] != '-' || rest.size() > 20) return std::nullopt;
        copy.n = digits(16, rest.size() - 16);
        if (copy.n < 1) return std::nullopt;
    }
    return copy;
}

// Newest first.
std::vector<ImportCopy> ImportCopies(SaveMedium& medium) {
    std::vector<ImportCopy> copies;
    for (const std::string& suffix : medium.ListBeside(kBeforeImportPrefix))
        if (auto c = ParseImportCopy(suffix)) copies.push_back(*c);
    std::sort(copies.begin(), copies.end(), [](const ImportCopy& a, const ImportCopy& b) {
        // Within one second the higher N counts as newer: "-120000-2" comes before "-120000-1",
        // and that before "-120000".
        return a.moment != b.moment ? a.moment > b.moment : a.n > b.n;
    });
    return copies;
}

}  // namespace

void BeforeSave(SaveMedium& medium, DateTime now, Log& log) {
    if (!medium.Keeps()) return;
    Taken taken = ReadIndex(medium);
    const std::set<std::string> held = Held(medium);
    std::optional<std::string> current;  // read once, when a slot is due
    bool changed = false;
    for (const Slot& s : kSlots) {
        auto t = taken.find(s.name);
        const bool holds = held.count(s.suffix) != 0;
        // This branch also guards the age test below: past it, a slot that holds a copy has an
        // entry in taken, so t can be dereferenced.
        if (holds && (t == taken.end() || t->second > now)) {
            taken[s.name] = now;  // a moment it cannot trust: kept one more full age
            changed = true;
            continue;
        }
        // With now at 12:00, a "10m" copy from 11:45 is 900 seconds old and is replaced, while a
        // "1h" copy from 11:45 stays. A slot without a copy is due at once, whatever the index
        // says.
        if (holds && (now - t->second).ticks < s.seconds * TimeSpan::kTicksPerSecond) continue;
        if (!current) {
            std::string text, error;
            // Leaves only the loop: times already changed are still written to the index, and the
            // import copies are still trimmed.
            if (medium.Read(text, error) != SaveMedium::ReadResult::Read) break;  // nothing to copy
            current = std::move(text);
        }
        std::string error;
        if (!medium.WriteBeside(s.suffix, *current, error)) {
            log.Warning("save: the earlier save " + medium.DescribeBeside(s.suffix) +
                        " could not be kept: " + error);
            // The slot's time is not moved on, so it is tried again at the next save.
            continue;
        }
        taken[s.name] = now;
        changed = true;
    }
    std::string error;
    // One write covers all the slots changed, after their copies are in place; when no slot
    // changed, the index is not rewritten.
    if (changed && !WriteIndex(medium, taken, error))
        log.Warning("save: the list of earlier saves could not be written: " + error);
    TrimBeforeImport(medium, log);
}

void TrimBeforeImport(SaveMedium& medium, Log& log) {
    std::vector<ImportCopy> copies = ImportCopies(medium);
    // The list is newest first, so the surplus starts at index kMaxBeforeImport: of five copies,
    // those at 3 and 4 go. A failed removal does not stop the rest.
    for (size_t i = kMaxBeforeImport; i < copies.size(); ++i) {
        std::string error;
        if (medium.RemoveBeside(copies[i].suffix, error))
            log.Info("save: removed the oldest copy kept before an import, " +
                     medium.DescribeBeside(copies[i].suffix));
        else
            log.Warning("save: " + medium.DescribeBeside(copies[i].suffix) +
                        " could not be removed: " + error);
    }
}

std::vector<Backup> List(SaveMedium& medium) {
    std::vector<Backup> found;
    if (!medium.Keeps()) return found;
    Taken taken = ReadIndex(medium);
    const std::set<std::string> held = Held(medium);
    for (const Slot& s : kSlots) {
        // An index entry whose copy is gone is not offered.
        if (held.count(s.suffix) == 0) continue;
        auto t = taken.find(s.name);
        // A copy with no known time is still listed, with a default DateTime as its moment.
        found.push_back({s.suffix, s.wording, t == taken.end() ? DateTime{} : t->second});
    }
    for (const ImportCopy& c : ImportCopies(medium))
        found.push_back({c.suffix, "before an import", c.moment});
    return found;
}

}  // namespace SaveBackups

// What the earlier saves cost: however long the game runs and however often it imports, what is
// kept beside the save stays a fixed number of records, each at most one save.
#include <gtest/gtest.h>

#include "persistence/EarlierSaves.h"
#include "platform/engine/Runtime.h"
#include "platform/services/SaveBackups.h"

namespace {

// Three weeks of play, a save every 7 minutes with a save that grows and shrinks, an import every
// few hours through the path an import and a restore take (the bytes need no check here).
TEST(EarlierSavesBound, BesideTheSaveStaysAFixedNumberOfRecordsEachAtMostOneSave) {
    Runtime rt;
    auto medium = std::make_unique<MemorySaveMedium>();
    MemorySaveMedium& m = *medium;
    rt.saveStore.SetMedium(std::move(medium));
    const DateTime start = DateTime::FromCivil(2026, 3, 1, 12);
    size_t largest = 0;
    size_t mostRecords = 0;
    int imports = 0, saves = 0;
    for (int minute = 0; minute <= 21 * 24 * 60; minute += 7) {
        const DateTime now = start.AddMinutes(minute);
        rt.clock = Clock(now);
        SaveDocument d;
        SaveRecord r;
        r.WriteString("padding", std::string(100 + (minute * 37) % 5000, 'x'));
        d.Put("MainScene", "Main", "Probe", std::move(r));
        ASSERT_TRUE(rt.saveStore.Save(std::move(d), rt.log, now));
        largest = std::max(largest, m.text->size());
        if (++saves % 40 == 0) {  // every 4 hours 40
            std::string keptAs, error;
            const std::string imported(300 + minute % 4000, 'i');
            largest = std::max(largest, imported.size());
            ASSERT_TRUE(EarlierSaves::Restore(rt, imported, keptAs, error)) << error;
            ++imports;
        }

        size_t records = 0, total = 0;
        for (const auto& [suffix, text] : m.beside) {
            if (suffix == SaveBackups::kIndexSuffix) {
                EXPECT_LT(text.size(), 200u);
                continue;
            }
            ++records;
            total += text.size();
            EXPECT_LE(text.size(), largest) << suffix;
        }
        mostRecords = std::max(mostRecords, records);
        ASSERT_LE(records, SaveBackups::kMaxBackups) << "at minute " << minute;
        ASSERT_LE(total, SaveBackups::kMaxBackups * largest) << "at minute " << minute;
    }
    EXPECT_GT(imports, 90);
    EXPECT_EQ(mostRecords, SaveBackups::kMaxBackups);  // the bound is reached, not just kept
    EXPECT_EQ(SaveBackups::kMaxBackups, 7u);
}

}  // namespace

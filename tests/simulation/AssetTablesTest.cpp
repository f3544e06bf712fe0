// The look and armour tables against the shipped art. Skipped until the asset set
// (branch `assets`) has landed under assets/sprites.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/engine/Resources.h"
#include "simulation/look_Sc.h"

namespace {

TEST(AssetTablesTest, EveryLookEntryAndArmourRuleOfTypes1To20HasItsSprites) {
    const std::string root = std::string(FOUNDRY_ROOT) + "/assets";
    if (!std::filesystem::exists(root + "/sprites")) GTEST_SKIP() << "no assets/sprites yet";
    Resources res(root);
    const std::string parts = "Undead Parts/BodyParts/";
    // The index is the row number in Ausehen(), so this order must match the rows that look_Sc
    // fills; row 1 is the body.
    const char* folders[8] = {"Beard", "Body", "Ears", "Eyebrows", "Eyes", "Hair", "Head", "Mouth"};

    EXPECT_FALSE(res.LoadAll(parts + "Other").empty()) << "the blank sprite";
    for (int type = 1; type <= 20; ++type) {
        SCOPED_TRACE("type " + std::to_string(type));
        look_Sc look;
        look.SetType(type);
        for (int row = 0; row < 8; ++row) {
            int kind = look.Ausehen()[row][0], n = look.Ausehen()[row][1];
            // A kind of -1 means this type has no part in that row, so there is no sprite to look
            // for.
            if (kind == -1) continue;
            if (row == 1) {
                // For the body the second number names a folder, and one sprite in it is enough.
                // In the other rows it is an index into the kind's folder, so n = 3 needs at least
                // four sprites there.
                std::string sheet =
                    parts + "Body/" + std::to_string(kind) + "/" + std::to_string(n);
                EXPECT_FALSE(res.LoadAll(sheet).empty()) << sheet;
            } else {
                std::string folder = parts + folders[row] + "/" + std::to_string(kind);
                EXPECT_GT(res.LoadAll(folder).size(), static_cast<size_t>(n))
                    << folder << " sprite " << n;
            }
        }
        const std::string t = std::to_string(type);
        // Twelve armour sprites fill entries 0 to 11 of a fabricator's armour; the helmet and the
        // weapon take one entry each.
        EXPECT_GE(res.LoadAll("Equipment/Armour/" + t).size(), 12u);
        EXPECT_GE(res.LoadAll("Equipment/Helmet/" + t).size(), 1u);
        EXPECT_GE(res.LoadAll("Equipment/Weapons/" + t).size(), 1u);
    }
}

}  // namespace

/*
 * Checks how the look component turns an undead type into sprites and tints on a character rig.
 * The fixture fills a temporary sprite folder, builds a scene on it and puts one look component
 * there. The tests pick a type, which fills the component's tables, then have those tables dressed
 * onto a rig and compare the result by sprite path and colour. In the part table -1 stands for no
 * sprite, and such a part wears the shared blank.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/CharacterRig.h"
#include "simulation/FixtureAssets.h"
#include "simulation/look_Sc.h"

namespace {

const std::string kParts = "Undead Parts/BodyParts/";

class LookTest : public ::testing::Test {
protected:
    void SetUp() override {
        assets.Add(kParts + "Other", 2);
        // The three body folders hold 3, 2 and 4 sprites, so the size of the rig's body list alone
        // tells which one was loaded.
        assets.Add(kParts + "Body/4/0", 3);
        assets.Add(kParts + "Body/4/4", 2);
        assets.Add(kParts + "Body/1/0", 4);
        assets.Add(kParts + "Eyes/3", 4);
        assets.Add(kParts + "Eyes/0", 1);
        assets.Add(kParts + "Head/4", 8);
        assets.Add(kParts + "Head/1", 1);
        assets.Add(kParts + "Ears/0", 2);
        assets.Add(kParts + "Mouth/0", 1);
        s = std::make_unique<FixtureScene>(assets);
        look = &s->scene.CreateObject("Fabricator").Add<look_Sc>();
        s->scene.Awake();
    }
    Sprite Part(const std::string& folder, int kind, int n) {
        return Sprite{kParts + folder + "/" + std::to_string(kind) + "/" + std::to_string(n)};
    }

    FixtureAssets assets;
    // Declared after the assets, so the scene is destroyed before them; look points into this
    // scene and does not own its component.
    std::unique_ptr<FixtureScene> s;
    look_Sc* look = nullptr;
};

constexpr Color32 kWhite{255, 255, 255, 255};

struct LookCase {
    int type;
    std::string bodySheet;  // "" for none
    size_t bodySprites;
    Sprite ears, eyes, head, mouth;  // none: the blank
    Color32 skin;                    // body and head
};

TEST_F(LookTest, TypesDressTheirRigFromTheLookTable) {
    const LookCase cases[] = {
        {1, "4/0", 3, {}, Part("Eyes", 3, 3), Part("Head", 4, 7), {}, {255, 190, 120, 255}},
        // Shares type 1's eyes; other body, head and no tint.
        {2, "4/4", 2, {}, Part("Eyes", 3, 3), Part("Head", 4, 5), {}, kWhite},
        {17,
         "1/0",
         4,
         Part("Ears", 0, 1),
         Part("Eyes", 0, 0),
         Part("Head", 1, 0),
         Part("Mouth", 0, 0),
         {82, 66, 48, 255}},
        // Outside 1 to 20: every part blank, the body list empty, all white.
        {0, "", 0, {}, {}, {}, {}, kWhite},
    };
    for (const LookCase& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.type));
        look->SetLook(c.type);
        // The rig is new for each case but the component is reused, so parts left over from the
        // previous type would show, above all in the last case, where type 0 follows the fully
        // dressed 17.
        CharacterRig rig;
        look->CreateUndeadLook(rig);
        auto orBlank = [&](const Sprite& p) { return p.IsNone() ? look->empty : p; };
        // With no body the sprite list is empty and front() must not be called, so the table entry
        // is checked instead.
        if (c.bodySheet.empty()) {
            EXPECT_EQ(look->Ausehen()[1][0], -1);
        } else {
            EXPECT_EQ(rig.body.front().Path(), kParts + "Body/" + c.bodySheet + "/0");
        }
        EXPECT_EQ(rig.body.size(), c.bodySprites);
        EXPECT_EQ(rig.ears, orBlank(c.ears));
        EXPECT_EQ(rig.FirstExpression().eyes, orBlank(c.eyes));
        EXPECT_EQ(rig.head, orBlank(c.head));
        EXPECT_EQ(rig.FirstExpression().mouth, orBlank(c.mouth));
        // Beard, eyebrows and hair are absent for every type.
        EXPECT_EQ(rig.beard, look->empty);
        EXPECT_EQ(rig.FirstExpression().eyebrows, look->empty);
        EXPECT_EQ(rig.hair, look->empty);
        // Only body and head are tinted.
        ASSERT_EQ(rig.bodyColors.size(), c.bodySprites);
        for (Color32 b : rig.bodyColors) EXPECT_EQ(b, c.skin);
        EXPECT_EQ(rig.headColor, c.skin);
        EXPECT_EQ(rig.earsColor, kWhite);
        EXPECT_EQ(rig.eyesColor, kWhite);
        EXPECT_EQ(rig.rebuilds, 1);
    }
    // The comparisons above only refer to look->empty; this pins down which sprite it is.
    EXPECT_EQ(look->empty.Path(), kParts + "Other/0");
}

TEST_F(LookTest, Types1To10WearTheBlankAsEarsAnd1To5AlsoAsMouth) {
    for (int type = 1; type <= 10; ++type) {
        look->SetType(type);
        EXPECT_EQ(look->Ausehen()[2][0], -1) << type;
        // Checked in both directions: type 5 must have -1 here and type 6 must not.
        EXPECT_EQ(look->Ausehen()[7][0] == -1, type <= 5) << type;
    }
}

TEST_F(LookTest, TintsAreTruncatedTowardZeroWithFullAlpha) {
    look->SetLook(1);
    // Changed after SetLook and before the rig is dressed; rounding would give 13 and 255 where 12
    // and 254 are expected.
    look->Colors()[2] = {12.9f, 0.5f, 254.99f};
    CharacterRig rig;
    look->CreateUndeadLook(rig);
    EXPECT_EQ(rig.earsColor, (Color32{12, 0, 254, 255}));
}

TEST_F(LookTest, ASpriteNumberBeyondTheFolderWearsTheBlankAndWarns) {
    // Eyes/3 holds sprites 0 to 3, so 99 has no file.
    look->getAussehen(4, 3, 99);
    EXPECT_EQ(look->eyes, look->empty);
    EXPECT_FALSE(s->runtime.log.Lines().empty());
}

TEST_F(LookTest, ARigWithoutExpressionsGetsOne) {
    look->SetLook(1);
    CharacterRig rig;
    rig.expressions.clear();
    look->CreateUndeadLook(rig);
    ASSERT_EQ(rig.expressions.size(), 1u);
    EXPECT_EQ(rig.expressions[0].eyes, Part("Eyes", 3, 3));
}

}  // namespace

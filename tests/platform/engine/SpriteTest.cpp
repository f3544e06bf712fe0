/*
 * Pins down how sprites compare: by the exact text of their path, with the empty text standing for
 * no sprite. The first tests build sprites directly from strings, and the last reads them out of a
 * scene given as JSON, to show that loading ends in the same values as building by hand.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneFile.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Widgets.h"

namespace {

TEST(SpriteTest, ACopyAndASpriteOfTheSameTextAreOneSprite) {
    std::string text = "Equipment/Armour/7/3";
    Sprite made{text};
    Sprite copy = made;
    // Joined at run time, so the text sits in a different buffer from the first one and equality
    // cannot come from a shared string.
    Sprite again{std::string("Equipment/Armour/") + "7/3"};
    EXPECT_EQ(copy, made);
    EXPECT_EQ(again, made);
    EXPECT_EQ(again.Path(), text);
    EXPECT_FALSE(made.IsNone());
    // One path for the process: what a draw list keeps stays the path of every such sprite.
    EXPECT_EQ(&again.Path(), &made.Path());
    // Overwriting the source string shows that the sprite does not refer back to it.
    text = "changed";
    EXPECT_EQ(made.Path(), "Equipment/Armour/7/3");
}

TEST(SpriteTest, DistinctTextsAreDistinctSprites) {
    const char* pairs[][2] = {
        {"Scene/Gate/0", "Scene/Gate/1"},  {"Scene/Gate/0", "Scene/Gate/0/"},
        {"Scene/Gate/0", "Scene/Gate/"},   {"Scene/Gate/0", "scene/gate/0"},
        {"Scene/Gate/0", " Scene/Gate/0"}, {"Scene/Gate/0", ""},
    };
    // Each pair differs by one small thing, such as a digit, a trailing slash, letter case or a
    // leading space, so any trimming or case folding of paths would fail here.
    for (const auto& p : pairs) {
        SCOPED_TRACE(std::string(p[0]) + " | " + p[1]);
        Sprite a{p[0]}, b{p[1]};
        EXPECT_FALSE(a == b);
        EXPECT_EQ(a.Path(), p[0]);
        EXPECT_EQ(b.Path(), p[1]);
    }
}

TEST(SpriteTest, TheEmptyTextIsNoSpriteAndTheDefault) {
    Sprite none;
    EXPECT_TRUE(none.IsNone());
    EXPECT_EQ(none.Path(), "");
    EXPECT_EQ(Sprite{std::string()}, none);
    EXPECT_TRUE(Sprite{std::string()}.IsNone());
    // Starts from a real path, so that the assignment has something to clear.
    Sprite worn{"Undead Parts/BodyParts/Other/0"};
    worn = none;
    EXPECT_TRUE(worn.IsNone());
}

TEST(SpriteTest, ASceneFilesSpritesReadBackTheirPaths) {
    Runtime runtime;
    ComponentRegistry registry;
    RegisterEngineComponents(registry);
    auto scene = SceneFile::FromText(runtime, "Sprites", R"({"objects": [
        {"name": "Gate", "components": [{"component": "SpriteRenderer", "sprite": "Scene/Gate/0"}]},
        {"name": "Less", "components": [{"component": "Image", "sprite": "Scene/Button/Round/0"}]},
        {"name": "More", "components": [{"component": "Image", "sprite": "Scene/Button/Round/0"}]},
        {"name": "Blank", "components": [{"component": "Image", "sprite": ""}]},
        {"name": "Bare", "components": [{"component": "Image"}]}]})",
                                     registry, "Sprites.json");
    ASSERT_NE(scene, nullptr);
    auto image = [&](const char* name) { return scene->FindPath(name)->Get<Image>()->sprite; };
    Sprite gate = scene->FindPath("Gate")->Get<SpriteRenderer>()->sprite;
    EXPECT_EQ(gate.Path(), "Scene/Gate/0");
    EXPECT_EQ(gate, Sprite{"Scene/Gate/0"});
    EXPECT_EQ(image("Less").Path(), "Scene/Button/Round/0");
    EXPECT_EQ(image("Less"), image("More"));
    EXPECT_FALSE(image("Less") == gate);
    // Blank has an empty sprite field and Bare has no such field; both must load as no sprite.
    EXPECT_TRUE(image("Blank").IsNone());
    EXPECT_TRUE(image("Bare").IsNone());
}

}  // namespace

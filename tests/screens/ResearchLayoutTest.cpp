/*
 * Starts a real research in the main scene, turns that scene into a draw list for one screen size
 * after another, and checks the resulting boxes in pixels. A fixture sets up the game state once
 * per test; its Build method then refills the list and the scale for a shape, and lookups by
 * object path pick items out of that list. Small rectangle helpers turn a draw item into its box
 * or the area of its glyphs. Build has to run before a lookup, since both the list and the scale
 * belong to the last shape built.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <utility>

#include "MainSceneFixture.h"
#include "platform/engine/DrawList.h"
#include "screens/Fabricator_UI_Sc.h"
#include "screens/GuiScreens.h"
#include "screens/Tutorial_Sc.h"
#include "simulation/Fabricator_Sc.h"
#include "simulation/Undead_Creation_Sc.h"

// The research list and its speed-up panel as they are drawn at every shape a player
// holds: the tags beside the slots' captions, the buttons inside their panel's frame, the
// tutorial's hand clear of the text under the first slot.
namespace {

// Width and height in pixels. They cover both ways the scale in Build is decided: 360x780 is
// limited by its width, 768x1024 and the landscape 1280x720 by their height.
const std::pair<int, int> kShapes[] = {{360, 640},  {360, 780},   {390, 844}, {412, 915},
                                       {768, 1024}, {1536, 2048}, {1280, 720}};

constexpr float kRim = 16;    // canvas units: the frame art's border, drawn inside its box
constexpr float kApart = 20;  // canvas units between a text and a tag or icon beside it

// Edges in pixels, with top the smaller y. A negative Inset grows the rectangle, which Apart uses
// to put a margin around one of its two boxes.
struct Rect {
    float left = 0, top = 0, right = 0, bottom = 0;
    Rect Inset(float d) const { return {left + d, top + d, right - d, bottom - d}; }
    // Half a pixel of slack on each side absorbs rounding, so a box ending at 100.4 still counts
    // as inside one ending at 100.
    bool Inside(const Rect& o) const {
        return left >= o.left - 0.5f && right <= o.right + 0.5f && top >= o.top - 0.5f &&
               bottom <= o.bottom + 0.5f;
    }
    // The comparisons are strict, so rectangles that merely share an edge do not overlap.
    bool Overlaps(const Rect& o) const {
        return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
    }
};

std::ostream& operator<<(std::ostream& out, const Rect& r) {
    return out << "[" << r.left << ".." << r.right << " x " << r.top << ".." << r.bottom << "]";
}

// A draw item's x and y are its centre, hence the half sizes on both sides.
Rect BoxOf(const DrawItem& i) {
    return {i.x - i.w / 2, i.y - i.h / 2, i.x + i.w / 2, i.y + i.h / 2};
}

// What a text's glyphs cover: its measured extent, placed as it is aligned in its box.
Rect GlyphsOf(const DrawItem& i) {
    Rect box = BoxOf(i);
    float x = i.x;
    // Centred text keeps the item's own x. Left-aligned text 40 wide in a box starting at 100 gets
    // its centre at 120 and so covers 100 to 140.
    if (i.align == DrawItem::Align::Left) x = box.left + i.textWidth / 2;
    if (i.align == DrawItem::Align::Right) x = box.right - i.textWidth / 2;
    return {x - i.textWidth / 2, i.y - i.textHeight / 2, x + i.textWidth / 2,
            i.y + i.textHeight / 2};
}

class ResearchLayoutTest : public MainSceneFixture {
protected:
    Fabricator_Sc& first() { return Get<Fabricator_Sc>("Fabricators/Fabricator 1"); }
    Fabricator_UI_Sc& screen() {
        return Get<Fabricator_UI_Sc>(GuiPath(GuiScreen::FabricatorScreen));
    }

    // The first research running on a fabricator that has reached it and no other.
    void StartFirstResearch() {
        first().level = 10;
        // The speed-up test expects the exact caption "Skip\n59(60)", so look at that text again
        // when changing this count.
        Get<Undead_Creation_Sc>("Main").skulls = 60;
        Frame();
        screen().Show(&first());
        screen().OpenResearchScreen();
        screen().BuyresearchUpgrade(1);
        Frame();
    }

    void Build(int w, int h) {
        builder.Build(scene(), w, h, list);
        // The smaller ratio to a 1080 by 1920 canvas wins. At 1280x720 that is min(1.185, 0.375) =
        // 0.375, so the 16 units of kRim become 6 pixels.
        unit = std::min(w / 1080.0f, h / 1920.0f);
    }
    // Searches just the scene's part of the list, from worldCount up to sceneCount, and returns
    // the first item of that kind belonging to the object. Null means that nothing of the kind was
    // drawn for it. The pointer leads into the list, so use it before the next Build.
    const DrawItem* Drawn(const std::string& path, DrawItem::Kind kind) {
        const SceneObject* o = &At(path);
        for (size_t i = list.worldCount; i < list.sceneCount; ++i)
            if (list.items[i].object == o && list.items[i].kind == kind) return &list.items[i];
        return nullptr;
    }
    // A missing item is recorded as a failure without ending the test; the caller then gets the
    // default item instead of a null reference.
    const DrawItem& Text(const std::string& path) {
        const DrawItem* i = Drawn(path, DrawItem::Kind::Text);
        EXPECT_TRUE(i) << "no text drawn for " << path;
        return i ? *i : none;
    }
    const DrawItem& Box(const std::string& path) {
        const DrawItem* i = Drawn(path, DrawItem::Kind::Sprite);
        EXPECT_TRUE(i) << "nothing drawn for " << path;
        return i ? *i : none;
    }
    // a and b with kApart between them.
    bool Apart(const Rect& a, const Rect& b) const { return !a.Overlaps(b.Inset(-kApart * unit)); }

    DrawListBuilder builder;
    DrawList list;
    DrawItem none;
    float unit = 1;  // pixels per canvas unit
};

TEST_F(ResearchLayoutTest, TagsKeepClearOfCaptionsAndInsideTheirSlot) {
    StartFirstResearch();
    for (auto [w, h] : kShapes) {
        Build(w, h);
        for (int k = 0; k < 5; ++k) {
            std::string slot =
                GuiPath(GuiScreen::FabricatorScreen) + "/#9/#2/#" + std::to_string(k);
            SCOPED_TRACE(slot + " at " + std::to_string(w) + "x" + std::to_string(h));
            Rect inner = BoxOf(Box(slot)).Inset(kRim * unit);
            Rect caption = GlyphsOf(Text(slot + "/#0"));
            EXPECT_TRUE(caption.Inside(inner)) << caption << " in " << inner;
            const DrawItem& time = Text(slot + "/#3");
            // A slot may show no time at all, in which case there is nothing to measure against
            // its caption.
            if (!time.text->empty()) {
                Rect t = GlyphsOf(time);
                EXPECT_TRUE(BoxOf(time).Inside(inner)) << BoxOf(time) << " in " << inner;
                EXPECT_TRUE(Apart(caption, t)) << caption << " against " << t;
                EXPECT_TRUE(t.Inside(BoxOf(time)));
                // The font size is checked at the smallest shape alone, where the scale is one
                // third: at least 13 pixels, less a small rounding allowance.
                if (w == 360 && h == 640) {
                    EXPECT_GE(time.fontPixels, 13 - 0.05f) << *time.text;
                }
            }
            // Just the first slot has a research running, so the remaining checks on the running
            // tag apply to it alone.
            if (k != 0) continue;
            Rect tag = BoxOf(Box(slot + "/#2"));
            Rect running = GlyphsOf(Text(slot + "/#2/#0"));
            EXPECT_TRUE(tag.Inside(inner)) << tag << " in " << inner;
            EXPECT_TRUE(running.Inside(tag)) << running << " in " << tag;
            EXPECT_TRUE(Apart(caption, tag)) << caption << " against " << tag;
        }
    }
}

TEST_F(ResearchLayoutTest, SpeedUpButtonsKeepInsideThePanelFrame) {
    StartFirstResearch();
    screen().BuyresearchUpgrade(1);  // the running one: its speed-up panel
    Frame();
    const std::string panel = GuiPath(GuiScreen::FabricatorScreen) + "/#9/#3", body = panel + "/#1";
    for (auto [w, h] : kShapes) {
        Build(w, h);
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        Rect inner = BoxOf(Box(panel)).Inset(kRim * unit);
        // One button from the panel's first child and two from its body are held to the same inner
        // frame.
        for (const std::string& b : {panel + "/#0/#1", body + "/#1", body + "/#2"})
            EXPECT_TRUE(BoxOf(Box(b)).Inside(inner))
                << b << " " << BoxOf(Box(b)) << " in " << inner;
        // The captions' boxes, not only their glyphs, keep clear of the icons: a longer
        // count of skulls or minutes fills its box.
        const DrawItem& skip = Text(body + "/#2/#0");
        Rect skull = BoxOf(Box(body + "/#2/#1"));
        EXPECT_EQ(*skip.text, "Skip\n59(60)");
        EXPECT_TRUE(Apart(BoxOf(skip), skull)) << BoxOf(skip) << " against " << skull;
        EXPECT_TRUE(GlyphsOf(skip).Inside(BoxOf(Box(body + "/#2")).Inset(kRim * unit)));
        const DrawItem& ad = Text(body + "/#1/#0");
        Rect video = BoxOf(Box(body + "/#1/#1"));
        EXPECT_EQ(*ad.text, "Watch Ad\n-11Min");
        EXPECT_TRUE(Apart(BoxOf(ad), video)) << BoxOf(ad) << " against " << video;
        EXPECT_TRUE(GlyphsOf(ad).Inside(BoxOf(Box(body + "/#1")).Inset(kRim * unit)));
    }
}

TEST_F(ResearchLayoutTest, ResearchCloseAndSlotsKeepInsideTheSheetFrame) {
    StartFirstResearch();
    for (auto [w, h] : kShapes) {
        Build(w, h);
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        Rect inner = BoxOf(Box(GuiPath(GuiScreen::FabricatorScreen) + "/#9")).Inset(kRim * unit);
        EXPECT_TRUE(BoxOf(Box(GuiPath(GuiScreen::FabricatorScreen) + "/#9/#0/#1")).Inside(inner));
        for (int k = 0; k < 5; ++k) {
            std::string slot =
                GuiPath(GuiScreen::FabricatorScreen) + "/#9/#2/#" + std::to_string(k);
            EXPECT_TRUE(BoxOf(Box(slot)).Inside(inner)) << slot;
            // Slots and icons are matched by index: child k of one list sits beside child k of the
            // other.
            EXPECT_TRUE(Apart(BoxOf(Box(slot)), BoxOf(Box(GuiPath(GuiScreen::FabricatorScreen) +
                                                          "/#9/#1/#" + std::to_string(k)))))
                << "the icon beside " << slot;
        }
    }
}

// The tutorial's hand on the first slot (to start it, then on its running tag) leaves the
// text under the list readable.
class ResearchTutorialLayoutTest : public ResearchLayoutTest,
                                   public ::testing::WithParamInterface<int> {
protected:
    // GoogleTest constructs the fixture before calling SetUp, so the flag is already false when
    // the scene is set up.
    ResearchTutorialLayoutTest() { tutorialOver = false; }
};

TEST_P(ResearchTutorialLayoutTest, TheHandCoversNoneOfTheInfoText) {
    Get<Tutorial_Sc>(GuiPath(GuiScreen::Tutorial)).phase =
        GetParam();  // as a saved game restores it
    first().level = 10;
    Frame();
    // The test never opens the research sheet itself; the restored phase and one frame must have
    // done so, otherwise the positions below mean nothing.
    ASSERT_TRUE(At(GuiPath(GuiScreen::FabricatorScreen) + "/#9").ActiveInHierarchy());
    for (auto [w, h] : kShapes) {
        Build(w, h);
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        const DrawItem* hand =
            Drawn(GuiPath(GuiScreen::Tutorial) + "/#0/#0", DrawItem::Kind::Sprite);
        // The pointer may be drawn by either of two child objects, so the second is tried when the
        // first has no sprite in the list.
        if (!hand) hand = Drawn(GuiPath(GuiScreen::Tutorial) + "/#0/#1", DrawItem::Kind::Sprite);
        ASSERT_TRUE(hand) << "no pointer drawn";
        Rect info = GlyphsOf(Text(GuiPath(GuiScreen::FabricatorScreen) + "/#9/#0/#2"));
        EXPECT_FALSE(BoxOf(*hand).Overlaps(info)) << BoxOf(*hand) << " over " << info;
    }
}

// The two values are the tutorial phases to restore, and the name generator turns them into
// Phase25 and Phase26.
INSTANTIATE_TEST_SUITE_P(StartAndRunning, ResearchTutorialLayoutTest, ::testing::Values(25, 26),
                         [](const auto& info) { return "Phase" + std::to_string(info.param); });

}  // namespace

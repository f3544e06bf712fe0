#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "LayoutRules.h"

namespace {

using layout_rules::Check;
using layout_rules::Dump;
using layout_rules::Item;
using layout_rules::Shape;

const Shape kWindow{1000, 1000, false, false};

Item Box(const std::string& path, float left, float top, float w, float h,
         const std::string& kind = "box") {
    Item i;
    i.kind = kind;
    i.path = path;
    i.object = path;
    i.x = left + w / 2;
    i.y = top + h / 2;
    i.w = w;
    i.h = h;
    return i;
}

// A text whose glyphs fill its box.
Item Text(const std::string& path, float left, float top, float w, float h) {
    Item t = Box(path, left, top, w, h, "text");
    t.font = t.asked = 14;
    t.textW = w;
    t.textH = h;
    t.align = "center";
    return t;
}

Dump Of(std::vector<Item> items) {
    Dump d;
    d.items = std::move(items);
    return d;
}

// Empty: the dump keeps every rule; else it breaks some, each line holding phrase.
void Expect(const Dump& d, const std::string& phrase, const Shape& shape = kWindow) {
    std::vector<std::string> broken = Check(shape, d);
    if (phrase.empty()) {
        EXPECT_TRUE(broken.empty()) << broken.front();
        return;
    }
    EXPECT_FALSE(broken.empty()) << "nothing broken, expected: " << phrase;
    for (const std::string& b : broken) EXPECT_NE(b.find(phrase), std::string::npos) << b;
}

// A 160 px panel drawn from 320-unit frame art: its rim is 8 px wide.
Dump Framed(float tapLeft, const std::string& art = "Scene/Frame/320x320/0") {
    Dump d = Of({Box("GUI/1", 420, 420, 160, 160), Box("GUI/1/0", tapLeft, 460, 50, 50, "tap")});
    d.art["GUI/1"] = art;
    return d;
}

TEST(LayoutRules, ATapKeepsInsideItsPanelsFrame) {
    Expect(Framed(428), "");
    Expect(Framed(427.9f), "crosses the frame of GUI/1");
    // Right edge: 420 + 160 - 8 = 572.
    Expect(Framed(522), "");
    Expect(Framed(522.1f), "crosses the frame of GUI/1");
    // A stretched frame: 640-unit art across 160 px has a 4 px rim.
    Expect(Framed(424, "Scene/Frame/640x320/0"), "");
    Expect(Framed(423.9f, "Scene/Frame/640x320/0"), "crosses the frame of GUI/1");
    // Art without a rim is only its outer box.
    Expect(Framed(420, "Scene/Pill/320x320/0"), "");
}

TEST(LayoutRules, TextsDoNotOverlapTexts) {
    Expect(Of({Text("GUI/1/0", 100, 100, 200, 20), Text("GUI/2/0", 100, 120, 200, 20)}), "");
    Expect(Of({Text("GUI/1/0", 100, 100, 200, 20), Text("GUI/2/0", 100, 118.9f, 200, 20)}),
           "overlaps text GUI/2/0");
    // Side by side in one panel.
    Expect(Of({Text("GUI/1/0", 100, 100, 200, 20), Text("GUI/1/1", 299, 100, 100, 20)}), "");
    Expect(Of({Text("GUI/1/0", 100, 100, 200, 20), Text("GUI/1/1", 298.9f, 100, 100, 20)}),
           "overlaps text GUI/1/1");
}

TEST(LayoutRules, NoIconIsDrawnOverAText) {
    // A larger image of another panel, drawn after the text: the existing rule only sees
    // smaller boxes of the text's own panel.
    Expect(Of({Text("GUI/1/0", 100, 100, 200, 20), Box("GUI/2", 100, 119, 300, 300)}), "");
    Expect(Of({Text("GUI/1/0", 100, 100, 200, 20), Box("GUI/2", 100, 118.9f, 300, 300)}),
           "under GUI/2");
    // Drawn before the text it is behind it: a background.
    Expect(Of({Box("GUI/2", 100, 100, 300, 300), Text("GUI/1/0", 100, 100, 200, 20)}), "");
    // A panel laid over the text whole hides it: a screen opened on top of another.
    Expect(Of({Text("GUI/1/0", 100, 100, 200, 20), Box("GUI/2", 100, 100, 200, 20)}), "");
    Expect(Of({Text("GUI/1/0", 100, 100, 200, 20), Box("GUI/2", 100.1f, 100, 200, 20)}),
           "under GUI/2");
    // Texts that meet under a panel laid over them both are out of sight.
    Expect(Of({Text("GUI/1/0", 100, 100, 200, 20), Text("GUI/2/0", 100, 110, 200, 20),
               Box("GUI/3", 50, 50, 400, 400)}),
           "");
    // A text on a panel laid over another text: the panel hides the one beneath.
    Expect(Of({Text("GUI/1/0", 100, 100, 200, 20), Box("GUI/3", 50, 50, 400, 400),
               Text("GUI/3/0", 100, 110, 200, 20)}),
           "");
    // Over a pop-up's backdrop it covers the screen beneath on purpose.
    Dump popup = Of({Text("GUI/1/0", 100, 100, 200, 20), Box("-", 0, 0, 1000, 1000, "backdrop"),
                     Box("GUI/2", 100, 100, 300, 300), Text("GUI/2/0", 100, 100, 200, 20)});
    popup.items[2].layer = popup.items[3].layer = 1;
    Expect(popup, "");
}

// A box, a tap or a text's glyphs with each edge at the given gap from the window's.
Item AtGaps(const std::string& kind, float left, float top, float right, float bottom) {
    Item i = Box("GUI/1", left, top, 1000 - left - right, 1000 - top - bottom, kind);
    if (kind == "text") {
        // A box reaching to the edge, its glyphs right aligned: the glyphs keep the margin.
        i.textW = i.w;
        i.textH = i.h;
        i.w += left - 1;
        i.x -= (left - 1) / 2;
        i.font = i.asked = 14;
        i.align = "right";
    }
    return i;
}

TEST(LayoutRules, EveryElementKeepsEightPixelsFromEachEdge) {
    for (const char* kind : {"box", "tap", "text"}) {
        SCOPED_TRACE(kind);
        Expect(Of({AtGaps(kind, 8, 8, 8, 8)}), "");
        Expect(Of({AtGaps(kind, 7.9f, 8, 8, 8)}), "left edge");
        Expect(Of({AtGaps(kind, 8, 7.9f, 8, 8)}), "top edge");
        Expect(Of({AtGaps(kind, 8, 8, 7.9f, 8)}), "right edge");
        Expect(Of({AtGaps(kind, 8, 8, 8, 7.9f)}), "bottom edge");
    }
}

TEST(LayoutRules, OnlyBarsAlongAnEdgeAndBackgroundsMayTouchIt) {
    Expect(Of({Box("GUI/0/0", 0, 0, 1000, 80)}), "");        // the head-up bar
    Expect(Of({Box("GUI/0/0", 0, 920, 1000, 80)}), "");      // a bar along the bottom
    Expect(Of({Box("GUI/0/0", 0, 0, 80, 1000)}), "");        // along a side
    Expect(Of({Box("GUI/1", 0, 0, 1000, 1000)}), "");        // a background
    Expect(Of({Box("GUI/0/0", 0, 500, 1000, 80)}), "edge");  // across the middle
    Expect(Of({Box("GUI/0/0", 0, 0, 998, 80)}), "edge");     // not the whole width
    // Taps and texts on a bar keep the margin.
    Expect(Of({Box("GUI/0/0", 0, 0, 1000, 80, "tap")}), "edge");
}

TEST(LayoutRules, TheMarginIsFromTheSafePartOfTheGamesArea) {
    // A landscape window: the game in a 400 px column in its middle.
    Shape wide{1000, 500, false, false};
    auto in = [](float left) {
        Dump d = Of({Box("GUI/1", left, 100, 100, 100)});
        d.canvas = Box("-", 300, 0, 400, 500, "canvas");
        return d;
    };
    Expect(in(308), "", wide);
    Expect(in(307.9f), "left edge", wide);
}

Item Floater(float left, float top) {
    Item f = Box("BrainsDirectional", left, top, 60, 24, "floater");
    f.text = "+12K";
    return f;
}

TEST(LayoutRules, FloatersLieWholeInsideTheScreen) {
    auto view = [](Item f) {
        Dump d = Of({f});
        d.views = true;
        return d;
    };
    Expect(view(Floater(940, 500)), "");
    Expect(view(Floater(940.1f, 500)), "floater outside the screen");
    Expect(view(Floater(0, 500)), "");
    Expect(view(Floater(-0.1f, 500)), "floater outside the screen");
    Expect(view(Floater(500, -0.1f)), "floater outside the screen");
    // Scrolled out of sight with the row it rises from.
    Expect(view(Floater(500, -24)), "");
    Expect(view(Floater(1200, -30)), "");
    Expect(view(Floater(1200, 500)), "floater outside the screen");
    // Screens over the view are not where floaters are checked.
    Expect(Of({Floater(940.1f, 500)}), "");
}

TEST(LayoutRules, EveryWorldItemComesOutFromBehindTheHudAtSomeStop) {
    using layout_rules::CheckKeptInView;
    auto at = [](float top, const std::string& kind, const std::string& path) {
        return Of({Box("GUI/0/3", 460, 900, 80, 80), Box("GUI/0/3", 460, 900, 80, 80, "tap"),
                   Box(path, 470, top, 60, 60, kind)});
    };
    auto broken = [](const std::vector<Dump>& stops) {
        auto lines = CheckKeptInView(kWindow, stops);
        return lines.empty() ? std::string() : lines[0];
    };
    EXPECT_EQ(broken({at(841, "world-box", "Fabricators/0/0")}), "");
    for (const char* kind : {"world-box", "world-tap", "world-text"})
        EXPECT_NE(broken({at(841.1f, kind, "Fabricators/0/1")}).find("hidden behind GUI/0/3"),
                  std::string::npos)
            << kind;
    EXPECT_NE(broken({at(841.1f, "world-box", "Deliveryman Gate")}).find("hidden behind GUI/0/3"),
              std::string::npos);
    // The backdrop may lie under the HUD.
    EXPECT_EQ(broken({at(841.1f, "world-box", "Backdrop/0")}), "");
    // Behind the buttons at one stop, clear at another: the player scrolls to it.
    EXPECT_EQ(broken({at(841.1f, "world-box", "Fabricators/0/0"),
                      at(400, "world-box", "Fabricators/0/0")}),
              "");
    // Clear of the HUD but cut by the window's edge is not seen whole either.
    EXPECT_NE(broken({at(940.1f, "world-box", "Fabricators/0/0"),
                      at(-0.1f, "world-box", "Fabricators/0/0")})
                  .find("at every stop"),
              std::string::npos);
    EXPECT_EQ(broken({at(0, "world-box", "Fabricators/0/0")}), "");
    // Under the head-up bar at the top, named once by the bar, not again by a text on it.
    Dump top = Of({Box("GUI/0/0", 0, 0, 1000, 80), Text("GUI/0/0/0", 450, 40, 100, 40),
                   Box("Fabricators/5/0", 470, 78.9f, 60, 60, "world-box")});
    auto lines = CheckKeptInView(kWindow, {top});
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("hidden behind GUI/0/0 at every stop"), std::string::npos) << lines[0];
    top.items[2] = Box("Fabricators/5/0", 470, 79, 60, 60, "world-box");
    EXPECT_TRUE(CheckKeptInView(kWindow, {top}).empty());
}

TEST(LayoutRules, ReadsEveryKindOfLine) {
    std::map<std::string, Dump> dumps;
    for (const char* line : {
             "ui a canvas - 180.00 320.00 360.00 640.00 0.3333",
             "ui a box GUI/1 180.00 385.00 333.30 503.30 Fabricator Screen",
             "ui a art GUI/1 Scene/Frame/1000x1510/0",
             "ui a text GUI/1/1/1 186.70 170.00 186.70 30.00 17.33 17.40 178.40 20.20 left Title",
             "ui a backdrop - 180.00 320.00 360.00 640.00 -",
             "ui a tap GUI/1/6/0 80.00 505.00 66.70 44.00 x1",
             "ui a world-box Fabricators/0/0 81.90 503.00 48.70 48.70 Machine",
             "ui a world-text Fabricators/0/1 81.90 531.50 22.60 13.80 11.83 Level",
             "ui a world-tap Fabricators/0 81.90 503.00 48.70 48.70 Fabricator 1",
             "ui a floater BrainsDirectional 327.70 452.70 71.00 24.30 20.87 +176K "
             "BrainsDirectional",
             "layout GUI/1 1 2 3 4",
         })
        layout_rules::ParseLine(line, dumps);
    ASSERT_EQ(dumps.size(), 1u);
    const Dump& d = dumps["a"];
    EXPECT_FLOAT_EQ(d.canvasScale, 0.3333f);
    EXPECT_FLOAT_EQ(d.canvas.w, 360);
    EXPECT_EQ(d.art.at("GUI/1"), "Scene/Frame/1000x1510/0");
    ASSERT_EQ(d.items.size(), 8u);
    EXPECT_EQ(d.items[0].object, "Fabricator Screen");
    EXPECT_EQ(d.items[1].align, "left");
    EXPECT_FLOAT_EQ(d.items[1].asked, 17.4f);
    EXPECT_EQ(d.items[1].layer, 0);
    EXPECT_EQ(d.items[2].kind, "backdrop");
    EXPECT_EQ(d.items[3].layer, 1);
    EXPECT_FLOAT_EQ(d.items[5].font, 11.83f);
    EXPECT_EQ(d.items[6].object, "Fabricator 1");
    EXPECT_EQ(d.items[7].text, "+176K");
    EXPECT_EQ(d.items[7].object, "BrainsDirectional");
}

}  // namespace

#include <gtest/gtest.h>

#include <string>

#include "CaseName.h"
#include "platform/engine/Camera.h"
#include "platform/engine/DrawList.h"
#include "platform/engine/FontMetrics.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Widgets.h"

namespace {

// A canvas of 1080x1920 with a full-screen "HUD" that takes the extra room, as the main
// scene has it.
class CanvasLayoutTest : public ::testing::Test {
protected:
    Runtime runtime;
    Scene scene{runtime, "Layout"};
    DrawList list;
    SceneObject* gui = nullptr;
    SceneObject* hud = nullptr;

    void SetUp() override {
        gui = &scene.CreateObject("GUI");
        gui->Add<Canvas>();
        hud = &Box("HUD", *gui, {0, 0, 0}, 1080, 1920, "stretch");
    }
    SceneObject& Box(const std::string& name, SceneObject& parent, Vec3 at, float w, float h,
                     const std::string& anchor = "") {
        SceneObject& o = scene.CreateObject(name, &parent);
        o.localPosition = at;
        auto& box = o.Add<RectBox>();
        box.width = w;
        box.height = h;
        box.anchor = anchor;
        o.Add<Image>();
        return o;
    }
    TextLabel& Text(const std::string& name, SceneObject& parent, float w, float h,
                    const std::string& value, float size) {
        SceneObject& o = scene.CreateObject(name, &parent);
        auto& box = o.Add<RectBox>();
        box.width = w;
        box.height = h;
        auto& label = o.Add<TextLabel>();
        label.text = value;
        label.fontSize = size;
        return label;
    }
    void Build(int w, int h, SafeInsets safe = {}) {
        if (!scene.Awoken()) scene.Awake();
        DrawListBuilder().Build(scene, w, h, list, safe);
    }
    const DrawItem& Item(const std::string& name) const {
        for (const DrawItem& i : list.items)
            if (i.object && i.object->name == name) return i;
        static DrawItem none;
        ADD_FAILURE() << "no item " << name;
        return none;
    }
};

struct AnchorCase {
    const char* anchor;
    int width, height;
    float x, y, w, h;    // pixels
    float ownScale = 1;  // the bar's own scale: it is laid out at 1/ownScale of its size
};

class Anchors : public CanvasLayoutTest, public ::testing::WithParamInterface<AnchorCase> {};

// A bar 1080x240 laid out at the top of the reference canvas (y 840), or at its bottom.
TEST_P(Anchors, AnElementKeepsToTheEdgeItIsAnchoredTo) {
    const AnchorCase& c = GetParam();
    bool bottom = std::string(c.anchor).find("bottom") != std::string::npos;
    SceneObject& bar = Box("Bar", *hud, {0, bottom ? -840.0f : 840.0f, 0}, 1080 / c.ownScale,
                           240 / c.ownScale, c.anchor);
    bar.localScale = {c.ownScale, c.ownScale, 1};
    Build(c.width, c.height);
    const DrawItem& drawn = Item("Bar");
    EXPECT_NEAR(drawn.x, c.x, 1e-3);
    EXPECT_NEAR(drawn.y, c.y, 1e-3);
    EXPECT_NEAR(drawn.w, c.w, 1e-3);
    EXPECT_NEAR(drawn.h, c.h, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, Anchors,
    ::testing::Values(
        // The reference shape: every anchor leaves the bar where it was laid out.
        AnchorCase{"top", 1080, 1920, 540, 120, 1080, 240},
        AnchorCase{"", 1080, 1920, 540, 120, 1080, 240},
        // A 9:19.5 phone at a third: 420 more canvas units of height; the top bar stays at
        // the top edge, the bottom one at the bottom edge, an unanchored one in between.
        AnchorCase{"top", 360, 780, 180, 40, 360, 80},
        AnchorCase{"bottom", 360, 780, 180, 740, 360, 80},
        AnchorCase{"", 360, 780, 180, 110, 360, 80},
        // A tablet: 360 more units of width; stretch-x makes the bar span it.
        AnchorCase{"top stretch-x", 768, 1024, 384, 64, 768, 128},
        // Scaled up twice, the bar gains half the room in its own units: the same span.
        AnchorCase{"top stretch-x", 768, 1024, 384, 64, 768, 128, 2},
        AnchorCase{"top", 768, 1024, 384, 64, 576, 128},
        AnchorCase{"bottom stretch", 768, 1024, 384, 960, 768, 128}),
    [](const auto& info) {
        const AnchorCase& c = info.param;
        return CaseName(std::string(*c.anchor ? c.anchor : "unanchored") + " " +
                        std::to_string(c.width) + "x" + std::to_string(c.height) +
                        (c.ownScale != 1 ? " scaled " + std::to_string(int(c.ownScale)) : ""));
    });

TEST_F(CanvasLayoutTest, AnAnchorInsideAnElementThatDoesNotGrowDoesNotMove) {
    SceneObject& panel = Box("Panel", *hud, {0, 0, 0}, 900, 900);
    Box("Close", panel, {400, 400, 0}, 100, 100, "top right");
    Build(360, 780);  // the HUD grows; the panel does not, so Close keeps its place
    EXPECT_FLOAT_EQ(Item("Close").x, 180 + 400 / 3.0f);
    EXPECT_FLOAT_EQ(Item("Close").y, 390 - 400 / 3.0f);
}

TEST_F(CanvasLayoutTest, SafeInsetsKeepAnchoredBarsClearOfTheNotchAndTheHomeBar) {
    Box("Top", *hud, {0, 840, 0}, 1080, 240, "top");
    Box("Bottom", *hud, {0, -840, 0}, 1080, 240, "bottom");
    Build(390, 844, SafeInsets{47, 34, 0, 0});
    EXPECT_NEAR(Item("Top").y - Item("Top").h / 2, 47, 1e-3);
    EXPECT_NEAR(Item("Bottom").y + Item("Bottom").h / 2, 844 - 34, 1e-3);
}

struct AreaCase {
    float minAspect, maxAspect;
    int width, height;
    float areaX, areaY, areaW, areaH;
};

class Area : public CanvasLayoutTest, public ::testing::WithParamInterface<AreaCase> {};

TEST_P(Area, AWindowOutsideTheAllowedShapesShowsTheGameInTheMiddle) {
    const AreaCase& c = GetParam();
    Canvas* canvas = gui->Get<Canvas>();
    canvas->minAspect = c.minAspect;
    canvas->maxAspect = c.maxAspect;
    SceneObject& cam = scene.CreateObject("Main Camera");
    cam.Add<Camera>().orthographicSize = 10;
    Build(c.width, c.height);
    const View& v = list.view;
    EXPECT_FLOAT_EQ(v.areaX, c.areaX);
    EXPECT_FLOAT_EQ(v.areaY, c.areaY);
    EXPECT_FLOAT_EQ(v.areaW, c.areaW);
    EXPECT_FLOAT_EQ(v.areaH, c.areaH);
    // The world's centre and the canvas's are the area's.
    float sx, sy;
    v.WorldToScreen(0, 0, sx, sy);
    EXPECT_FLOAT_EQ(sx, c.areaX + c.areaW / 2);
    EXPECT_FLOAT_EQ(sy, c.areaY + c.areaH / 2);
    EXPECT_FLOAT_EQ(Item("HUD").x, c.areaX + c.areaW / 2);
    EXPECT_FLOAT_EQ(Item("HUD").w, c.areaW);
    EXPECT_EQ(list.sceneCount, list.items.size());
}

INSTANTIATE_TEST_SUITE_P(
    Windows, Area,
    ::testing::Values(
        // A landscape desktop window: a 3:4 column in the middle.
        AreaCase{9 / 21.0f, 0.75f, 1280, 720, 370, 0, 540, 720},
        // The widest shape allowed fills the window; one pixel wider would not.
        AreaCase{9 / 21.0f, 0.75f, 768, 1024, 0, 0, 768, 1024},
        AreaCase{9 / 21.0f, 0.75f, 769, 1024, 0, 0, 768, 1024},
        // Taller than 9:21: bars above and below.
        AreaCase{9 / 21.0f, 0.75f, 360, 1000, 0, 80, 360, 840},
        // No bounds: the window whatever its shape.
        AreaCase{0, 0, 1280, 720, 0, 0, 1280, 720}),
    [](const auto& info) {
        const AreaCase& c = info.param;
        return std::to_string(c.width) + "x" + std::to_string(c.height) +
               (c.maxAspect == 0 ? "_AnyShape" : "");
    });

struct CameraCase {
    float aspect;
    int width, height;
    float pixelsPerUnit;
};

class CameraView : public CanvasLayoutTest, public ::testing::WithParamInterface<CameraCase> {};

TEST_P(CameraView, TheViewHoldsTheCamerasWholeRectangle) {
    const CameraCase& c = GetParam();
    SceneObject& cam = scene.CreateObject("Main Camera");
    auto& camera = cam.Add<Camera>();
    camera.orthographicSize = 23;
    camera.aspect = c.aspect;
    Build(c.width, c.height);
    EXPECT_FLOAT_EQ(list.view.pixelsPerUnit, c.pixelsPerUnit);
}

INSTANTIATE_TEST_SUITE_P(Windows, CameraView,
                         ::testing::Values(
                             // 9:16: the whole 25.875 x 46 view either way.
                             CameraCase{0.5625f, 360, 640, 640 / 46.0f},
                             // Taller phones keep its width and see more height.
                             CameraCase{0.5625f, 360, 780, 360 / 25.875f},
                             // A tablet keeps its height and sees more to the sides.
                             CameraCase{0.5625f, 768, 1024, 1024 / 46.0f},
                             // Without an aspect the height is kept whatever the window.
                             CameraCase{0, 360, 780, 780 / 46.0f}),
                         [](const auto& info) {
                             const CameraCase& c = info.param;
                             return std::to_string(c.width) + "x" + std::to_string(c.height) +
                                    (c.aspect == 0 ? "_NoAspect" : "");
                         });

// Window sizes of the reference shape, so the canvas is drawn at a scale of 1, 1/2 or 1/3:
// sizes and the floor are in canvas units, drawn at that scale.
class BestFit : public CanvasLayoutTest, public ::testing::WithParamInterface<int> {};

TEST_P(BestFit, ATextShrinksIntoItsBoxButNotBelowItsFloor) {
    const int width = GetParam();
    const float s = static_cast<float>(width) / 1080;
    SceneObject& panel = Box("Panel", *hud, {0, 0, 0}, 1080, 1920);
    TextLabel& wide = Text("Wide", panel, 300, 100, "Delivery man lvl.", 60);
    wide.bestFit = true;
    TextLabel& tall = Text("Tall", panel, 900, 100, "one\ntwo\nthree", 60);
    tall.bestFit = true;
    TextLabel& floor = Text("Floor", panel, 100, 100, "Delivery man lvl.", 60);
    floor.bestFit = true;
    floor.minFontSize = 36;
    Text("Plain", panel, 100, 100, "Delivery man lvl.", 60);
    Text("Fits", panel, 900, 100, "x1", 60).bestFit = true;
    Build(width, width * 16 / 9);

    auto near = [](float got, float expected) { EXPECT_NEAR(got, expected, expected * 1e-5f); };
    float ems = font_metrics::Measure("Delivery man lvl.").width;
    near(Item("Wide").fontPixels, 300 * s / ems);
    near(Item("Wide").textWidth, 300 * s);
    near(Item("Tall").fontPixels, 100 * s / (3 * font_metrics::kLineHeight));
    near(Item("Floor").fontPixels, 36 * s);
    EXPECT_GT(Item("Floor").textWidth, 100 * s);  // still too wide: a layout check finds it
    near(Item("Plain").fontPixels, 60 * s);
    near(Item("Fits").fontPixels, 60 * s);
    near(Item("Wide").askedPixels, 60 * s);
}

INSTANTIATE_TEST_SUITE_P(CanvasScales, BestFit, ::testing::Values(1080, 540, 360),
                         [](const auto& info) {
                             return std::to_string(info.param) + "x" +
                                    std::to_string(info.param * 16 / 9);
                         });

TEST(FontMetrics, MeasuresTheWidestLineAndReadsBrokenUtf8AsOneCharacter) {
    using namespace font_metrics;
    EXPECT_EQ(Measure("").lines, 0);
    Extent e = Measure("ab\ncde");
    EXPECT_EQ(e.lines, 2);
    EXPECT_FLOAT_EQ(e.width, AdvanceOf('c') + AdvanceOf('d') + AdvanceOf('e'));
    EXPECT_FLOAT_EQ(Measure("12ᵗʰ").width,
                    2 * AdvanceOf('1') + AdvanceOf(U'\u1D57') + AdvanceOf(U'\u02B0'));
    EXPECT_FLOAT_EQ(Measure("a\xE2\x82").width, AdvanceOf('a') + kFallbackAdvance);
    EXPECT_FLOAT_EQ(Measure("\xFF").width, kFallbackAdvance);
    EXPECT_GT(AdvanceOf('W'), AdvanceOf('i'));
}

}  // namespace

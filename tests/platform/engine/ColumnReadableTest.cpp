#include <gtest/gtest.h>

#include "CaseName.h"
#include "MainSceneFixture.h"
#include "platform/engine/DrawList.h"
#include "platform/engine/Widgets.h"

namespace {

struct ColumnCase {
    const char* window;
    int width, height;  // window pixels
    float pixelScale;   // window pixels per CSS pixel
    bool readable, askUpright;
};

class ColumnReadableTest : public MainSceneFixture,
                           public ::testing::WithParamInterface<ColumnCase> {};

// The main scene's column is readable down to a canvas scale of a third of a CSS pixel per
// canvas unit: 640 CSS pixels high, 360 wide.
TEST_P(ColumnReadableTest, TheMainScenesColumnIsReadableDownToItsEdge) {
    const ColumnCase& c = GetParam();
    const Canvas* canvas = AreaCanvas(scene());
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(ColumnReadable(canvas, c.width, c.height, c.pixelScale), c.readable) << c.window;
    EXPECT_EQ(AskUpright(canvas, c.width, c.height, c.pixelScale), c.askUpright) << c.window;
}

INSTANTIATE_TEST_SUITE_P(Windows, ColumnReadableTest,
                         ::testing::Values(
                             // A landscape phone (844 CSS pixels wide, three pixels to one): its
                             // column is too small until the window is 640 CSS pixels high.
                             ColumnCase{"844x390 phone", 2532, 1170, 3, false, true},
                             ColumnCase{"844x640 phone", 2532, 1920, 3, true, false},
                             ColumnCase{"844x639.67 phone", 2532, 1919, 3, false, true},
                             // The same phone upright.
                             ColumnCase{"390x844 phone", 1170, 2532, 3, true, false},
                             // A desktop window keeps its column down to 640 pixels high.
                             ColumnCase{"1280x720 desktop", 1280, 720, 1, true, false},
                             ColumnCase{"1280x640 desktop", 1280, 640, 1, true, false},
                             ColumnCase{"1280x639 desktop", 1280, 639, 1, false, true},
                             // A narrow upright phone: readable at 360 CSS pixels wide, not below;
                             // turning it would not help, so it is not asked to.
                             ColumnCase{"360x640 phone", 720, 1280, 2, true, false},
                             ColumnCase{"359.5x640 phone", 719, 1280, 2, false, false},
                             ColumnCase{"320x568 phone", 640, 1136, 2, false, false}),
                         [](const auto& info) { return CaseName(info.param.window); });

TEST(ColumnReadable, SafeInsetsInTheColumnTakeItsRoom) {
    Canvas canvas;
    canvas.minAspect = 0.4286f;
    canvas.maxAspect = 0.75f;
    EXPECT_TRUE(ColumnReadable(&canvas, 390, 844, 1));
    // A notch and a home bar leave 390 x 640 of the window.
    EXPECT_TRUE(ColumnReadable(&canvas, 390, 844, 1, SafeInsets{120, 84, 0, 0}));
    EXPECT_FALSE(ColumnReadable(&canvas, 390, 844, 1, SafeInsets{120, 85, 0, 0}));
}

}  // namespace

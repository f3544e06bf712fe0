#include <gtest/gtest.h>

#include <string>

#include "MainSceneFixture.h"
#include "platform/engine/DrawList.h"

namespace {

class ScreenShapesTest : public MainSceneFixture {};

// At the top stop the gate and every fabricator column are wholly in view, left to right,
// on every shape a player holds; the world fills a taller phone instead of leaving bars.
TEST_F(ScreenShapesTest, TheFactoryAndTheGateAreInViewAtEveryShape) {
    const std::pair<int, int> shapes[] = {{360, 640},  {360, 780},   {390, 844}, {412, 915},
                                          {768, 1024}, {1536, 2048}, {1280, 720}};
    Frame();
    DrawListBuilder builder;
    DrawList list;
    for (auto [w, h] : shapes) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        builder.Build(scene(), w, h, list);
        const View& v = list.view;
        if (w < h) {
            EXPECT_EQ(v.areaW, w);
            EXPECT_EQ(v.areaH, h);
        }
        auto inView = [&](const std::string& path) {
            const SceneObject* o = &At(path);
            for (const HitRegion& r : list.worldRegions)
                if (r.target == o)
                    return r.x - r.w / 2 >= v.areaX && r.x + r.w / 2 <= v.areaX + v.areaW &&
                           r.y - r.h / 2 >= v.areaY;
            return false;
        };
        EXPECT_TRUE(inView("Deliveryman Gate"));
        for (int t = 1; t <= 20; ++t)
            EXPECT_TRUE(inView("Fabricators/Fabricator " + std::to_string(t))) << t;
    }
}

}  // namespace

/*
 * Runs the input controllers inside the full main scene instead of a bare one, to check that they
 * are attached to the right objects and that back and a drag reach them.
 */
#include "MainSceneFixture.h"
#include "presentation/MouseCamera.h"
#include "presentation/TouchController.h"
#include "simulation/Undead_Creation_Sc.h"

namespace {

class MainSceneControllersTest : public MainSceneFixture {};

TEST_F(MainSceneControllersTest, BackInTheGameQuitsAndTheCloseSavesIt) {
    Frame();
    EXPECT_TRUE(At("Main Camera").Get<MouseCamera>() != nullptr);
    EXPECT_TRUE(At("Main Camera/#1").Get<TouchController>() != nullptr);
    EXPECT_EQ(At("Main Camera").localPosition, (Vec3{1.6f, 23.27f, -15.22f}));
    runtime().input.back = true;
    Frame();
    runtime().input.EndFrame();
    // Back only raises a flag; the session stays open until Close is called, and that call must
    // succeed.
    EXPECT_TRUE(runtime().app.quitRequested);
    EXPECT_TRUE(session.Close());  // what the desktop loop does next
}

TEST_F(MainSceneControllersTest, ADragUpScrollsTheViewToTheNextStop) {
    Get<Undead_Creation_Sc>("Main").rated = true;  // no rating prompt over the view
    Frame();
    DragUp();
    EXPECT_EQ(At("Main Camera").localPosition, (Vec3{1.6f, 18.83f, -15.22f}));
    EXPECT_EQ(Get<MouseCamera>("Main Camera").level, 1);
}

}  // namespace

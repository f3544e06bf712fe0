// The frame that the window and the page share: the backend's hooks in their order, the
// session stepped by the backend's time, the game's links handed over once, and the list
// drawn last kept for the next frame's taps.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "MainSceneFixture.h"
#include "game/FrameDriver.h"
#include "platform/engine/Runtime.h"

namespace {

// A backend that records what the frame asks of it.
class ProbeBackend : public FrameBackend {
public:
    FrameSize size{540, 960, {}};
    FrameTime time{0.5, 0.5};
    bool stopAtInput = false, stopAfterStep = false;

    std::vector<std::string> calls;
    std::vector<std::string> urls;
    float screenWidthAtInput = 0;
    const DrawList* shownAtInput = nullptr;
    size_t itemsAtInput = 0;

    FrameSize Size() override {
        calls.push_back("Size");
        return size;
    }
    bool DeliverInput(Scene&, Input& input, const DrawList& shown) override {
        calls.push_back("DeliverInput");
        screenWidthAtInput = input.screenWidth;
        shownAtInput = &shown;
        itemsAtInput = shown.items.size();
        return !stopAtInput;
    }
    FrameTime Time() override {
        calls.push_back("Time");
        return time;
    }
    void OpenUrl(const std::string& url) override {
        calls.push_back("OpenUrl");
        urls.push_back(url);
    }
    bool AfterStep(App&) override {
        calls.push_back("AfterStep");
        return !stopAfterStep;
    }
    void Show(const DrawList&) override { calls.push_back("Show"); }
};

class FrameDriverTest : public MainSceneFixture {
protected:
    FrameDriver driver{session, false};
    ProbeBackend backend;
};

struct StopCase {
    const char* name;
    bool atInput, afterStep;
    std::vector<std::string> calls;
    bool stepped;
    FrameDriver::End end;
};

const StopCase kStopCases[] = {
    {"RunsWhole",
     false,
     false,
     {"Size", "DeliverInput", "Time", "AfterStep", "Show"},
     true,
     FrameDriver::End::Shown},
    {"StopsAtTheInput", true, false, {"Size", "DeliverInput"}, false, FrameDriver::End::Stopped},
    {"StopsAfterTheStep",
     false,
     true,
     {"Size", "DeliverInput", "Time", "AfterStep"},
     true,
     FrameDriver::End::Stopped},
};

class FrameDriverStopTest : public FrameDriverTest,
                            public ::testing::WithParamInterface<StopCase> {};

TEST_P(FrameDriverStopTest, CallsTheBackendInOrderAndStepsOnlyPastTheInput) {
    const StopCase& c = GetParam();
    backend.stopAtInput = c.atInput;
    backend.stopAfterStep = c.afterStep;
    const double before = runtime().clock.RealtimeSinceStartup();
    const long frames = scene().FrameCount();

    EXPECT_EQ(driver.Frame(backend), c.end);

    EXPECT_EQ(backend.calls, c.calls);
    EXPECT_EQ(scene().FrameCount(), frames + (c.stepped ? 1 : 0));
    EXPECT_DOUBLE_EQ(runtime().clock.RealtimeSinceStartup() - before, c.stepped ? 0.5 : 0);
    EXPECT_EQ(driver.shown().items.empty(), c.end != FrameDriver::End::Shown);
}

INSTANTIATE_TEST_SUITE_P(Hooks, FrameDriverStopTest, ::testing::ValuesIn(kStopCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FrameDriverTest, TheInputServiceKnowsTheScreenSizeBeforeTheInputArrives) {
    backend.size.width = 777;
    driver.Frame(backend);
    EXPECT_EQ(backend.screenWidthAtInput, 777);
    EXPECT_EQ(runtime().input.screenWidth, 777);
}

TEST_F(FrameDriverTest, TapsAreMatchedAgainstTheListDrawnLast) {
    driver.Frame(backend);
    EXPECT_EQ(backend.itemsAtInput, 0u);  // nothing drawn yet
    const size_t drawn = driver.shown().items.size();
    ASSERT_GT(drawn, 0u);
    driver.Frame(backend);
    EXPECT_EQ(backend.shownAtInput, &driver.shown());
    EXPECT_EQ(backend.itemsAtInput, drawn);
}

TEST_F(FrameDriverTest, EachLinkTheGameOpensReachesTheBackendOnceBeforeItsOtherRequests) {
    runtime().app.OpenURL("https://example.org/a");
    driver.Frame(backend);
    EXPECT_EQ(backend.urls, std::vector<std::string>{"https://example.org/a"});
    EXPECT_EQ(backend.calls, (std::vector<std::string>{"Size", "DeliverInput", "Time", "OpenUrl",
                                                       "AfterStep", "Show"}));

    driver.Frame(backend);
    runtime().app.OpenURL("https://example.org/b");
    runtime().app.OpenURL("https://example.org/c");
    driver.Frame(backend);
    EXPECT_EQ(backend.urls,
              (std::vector<std::string>{"https://example.org/a", "https://example.org/b",
                                        "https://example.org/c"}));
}

TEST_F(FrameDriverTest, ALinkOpenedInAFrameThatStopsAtTheInputWaitsForTheNextStep) {
    runtime().app.OpenURL("https://example.org/a");
    backend.stopAtInput = true;
    driver.Frame(backend);
    EXPECT_TRUE(backend.urls.empty());
    backend.stopAtInput = false;
    driver.Frame(backend);
    EXPECT_EQ(backend.urls, std::vector<std::string>{"https://example.org/a"});
}

// The step removes what was destroyed in it; a frame that ends undrawn must not leave the next
// frame's taps a list that points at it.
TEST_F(FrameDriverTest, AFrameThatEndsUndrawnLeavesNoListPointingAtWhatItsStepRemoved) {
    driver.Frame(backend);
    SceneObject* target = nullptr;
    for (const HitRegion& r : driver.shown().uiRegions)
        if (r.target) target = r.target;
    ASSERT_NE(target, nullptr);
    scene().Destroy(*target);
    backend.stopAfterStep = true;
    driver.Frame(backend);

    const std::vector<SceneObject*> alive = scene().AllObjects();
    auto removed = [&](const SceneObject* o) {
        return o && std::find(alive.begin(), alive.end(), o) == alive.end();
    };
    for (const HitRegion& r : driver.shown().uiRegions) EXPECT_FALSE(removed(r.target));
    for (const HitRegion& r : driver.shown().worldRegions) EXPECT_FALSE(removed(r.target));
    for (const DrawItem& i : driver.shown().items) EXPECT_FALSE(removed(i.object));
}

}  // namespace

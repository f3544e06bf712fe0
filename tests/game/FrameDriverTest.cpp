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
#include "screens/GuiScreens.h"
#include "screens/Settings_UI_Sc.h"
#include "screens/Tutorial_Sc.h"
#include "simulation/Deliveryman_Sc.h"
#include "simulation/Fabricator_Sc.h"
#include "simulation/Undead_Creation_Sc.h"

namespace {

// A backend that records what the frame asks of it.
class ProbeBackend : public FrameBackend {
public:
    FrameSize size{540, 960, {}};
    // Half a second is exact in binary, so a single step can be compared with the clock without
    // rounding trouble.
    FrameTime time{0.5, 0.5};
    // Each makes its hook return false, which ends the frame at that point.
    bool stopAtInput = false, stopAfterStep = false;

    // Grows over the backend's whole life and is not cleared between frames, so a test that runs
    // several frames must count entries or compare before the second one.
    std::vector<std::string> calls;
    std::vector<std::string> urls;
    float screenWidthAtInput = 0;
    const DrawList* shownAtInput = nullptr;
    // The count is taken during the call, because the driver refills the same list later in the
    // frame. The pointer above serves only to tell which list was handed over.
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
    // Built together with the fixture, before SetUp runs, so the driver is given the session at a
    // point where the test has not yet prepared it.
    FrameDriver driver{session, false};
    ProbeBackend backend;
};

// The two flags set up the backend; the remaining fields are what the frame is expected to do.
struct StopCase {
    const char* name;
    bool atInput, afterStep;
    std::vector<std::string> calls;
    bool stepped;
    FrameDriver::End end;
};

// A stop at the input comes before the time is even asked for, so the game does not step. A stop
// after the step has moved the game on but shows nothing.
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
    // Both are read before the frame because loading the scene may already have moved them; the
    // test compares differences.
    const double before = runtime().clock.RealtimeSinceStartup();
    const long frames = scene().FrameCount();

    EXPECT_EQ(driver.Frame(backend), c.end);

    EXPECT_EQ(backend.calls, c.calls);
    EXPECT_EQ(scene().FrameCount(), frames + (c.stepped ? 1 : 0));
    EXPECT_DOUBLE_EQ(runtime().clock.RealtimeSinceStartup() - before, c.stepped ? 0.5 : 0);
    // The driver is new, so a frame that stops has no earlier list to fall back on, and the list
    // must be empty.
    EXPECT_EQ(driver.shown().items.empty(), c.end != FrameDriver::End::Shown);
}

// The case name becomes part of the test's name, so it must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Hooks, FrameDriverStopTest, ::testing::ValuesIn(kStopCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FrameDriverTest, TheInputServiceKnowsTheScreenSizeBeforeTheInputArrives) {
    // Differs from the default width of 540, so a value left from elsewhere cannot pass for the
    // right one.
    backend.size.width = 777;
    driver.Frame(backend);
    EXPECT_EQ(backend.screenWidthAtInput, 777);
    EXPECT_EQ(runtime().input.screenWidth, 777);
}

TEST_F(FrameDriverTest, TapsAreMatchedAgainstTheListDrawnLast) {
    driver.Frame(backend);
    // The first frame does draw, but its input is delivered before that, so the hook still sees an
    // empty list.
    EXPECT_EQ(backend.itemsAtInput, 0u);  // nothing drawn yet
    const size_t drawn = driver.shown().items.size();
    ASSERT_GT(drawn, 0u);
    // Now the hook gets the list of the first frame, in the same object that shown() returns.
    driver.Frame(backend);
    EXPECT_EQ(backend.shownAtInput, &driver.shown());
    EXPECT_EQ(backend.itemsAtInput, drawn);
}

TEST_F(FrameDriverTest, EachLinkTheGameOpensReachesTheBackendOnceBeforeItsOtherRequests) {
    runtime().app.OpenURL("https://example.org/a");
    driver.Frame(backend);
    EXPECT_EQ(backend.urls, std::vector<std::string>{"https://example.org/a"});
    // OpenUrl stands after Time and before AfterStep: links go out once the time has been asked
    // for, ahead of the hook that handles the other requests.
    EXPECT_EQ(backend.calls, (std::vector<std::string>{"Size", "DeliverInput", "Time", "OpenUrl",
                                                       "AfterStep", "Show"}));

    // A frame with no new link; had the first one stayed queued, it would appear again in the list
    // below.
    driver.Frame(backend);
    // Two links in one frame must both arrive, in the order they were opened.
    runtime().app.OpenURL("https://example.org/b");
    runtime().app.OpenURL("https://example.org/c");
    driver.Frame(backend);
    EXPECT_EQ(backend.urls,
              (std::vector<std::string>{"https://example.org/a", "https://example.org/b",
                                        "https://example.org/c"}));
}

// A frame that stops at the input never gets as far as handing links over, so the link has to stay
// queued and not be lost.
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
    // Fills the list with real targets; without a drawn frame there would be nothing that could be
    // left dangling.
    driver.Frame(backend);
    SceneObject* target = nullptr;
    for (const HitRegion& r : driver.shown().uiRegions)
        if (r.target) target = r.target;
    ASSERT_NE(target, nullptr);
    scene().Destroy(*target);
    // Ends the frame after the removal but before a new list is built, which is the moment when
    // the old list would point at a removed object.
    backend.stopAfterStep = true;
    driver.Frame(backend);

    // Gathered after the frame, so the destroyed object is no longer among them.
    const std::vector<SceneObject*> alive = scene().AllObjects();
    // Compares addresses only and never follows the pointer, so it can be asked about an object
    // that no longer exists. Null counts as not removed, since some regions have no target. An
    // emptied list passes as well.
    auto removed = [&](const SceneObject* o) {
        return o && std::find(alive.begin(), alive.end(), o) == alive.end();
    };
    for (const HitRegion& r : driver.shown().uiRegions) EXPECT_FALSE(removed(r.target));
    for (const HitRegion& r : driver.shown().worldRegions) EXPECT_FALSE(removed(r.target));
    for (const DrawItem& i : driver.shown().items) EXPECT_FALSE(removed(i.object));
}

// With the battery saver on a frame is shown once a thirtieth of a second has passed since the
// last one shown: every other frame of a 60 Hz display. Every frame still steps the game by its
// whole time and builds its list, so the game's time moves as it does with the saver off.
struct PaceCase {
    const char* name;
    bool saver;
    int hertz;  // the display's frames a second
    int shownPerSecond;
};

class FrameDriverPaceTest : public FrameDriverTest,
                            public ::testing::WithParamInterface<PaceCase> {};

// Plays one second of game time, as many frames as the display has in a second, each lasting
// 1/hertz.
TEST_P(FrameDriverPaceTest, ShowsFramesAtItsPaceWhileTheGameKeepsItsTime) {
    const PaceCase& c = GetParam();
    Get<Settings_UI_Sc>(GuiPath(GuiScreen::SettingsScreen)).batterySaver = c.saver;
    const double step = 1.0 / c.hertz;
    backend.time = {step, step};
    const double before = runtime().clock.RealtimeSinceStartup();
    const long frames = scene().FrameCount();
    int shown = 0, undrawn = 0;
    for (int i = 0; i < c.hertz; ++i) {
        // Counted before and after the frame, to tie the reported end to whether Show was really
        // called in this frame.
        const size_t shows = std::count(backend.calls.begin(), backend.calls.end(), "Show");
        const FrameDriver::End end = driver.Frame(backend);
        const size_t showsAfter = std::count(backend.calls.begin(), backend.calls.end(), "Show");
        EXPECT_EQ(showsAfter - shows, end == FrameDriver::End::Shown ? 1u : 0u);
        shown += end == FrameDriver::End::Shown;
        undrawn += end == FrameDriver::End::Undrawn;
        // Here an undrawn frame differs from a stopped one: a frame skipped for pace must still
        // leave a list to tap on.
        EXPECT_FALSE(driver.shown().items.empty());  // taps still find what is on screen
    }
    EXPECT_EQ(shown, c.shownPerSecond);
    // Together with the check above this accounts for all the frames, so none of them ended as
    // Stopped.
    EXPECT_EQ(undrawn, c.hertz - c.shownPerSecond);
    EXPECT_EQ(scene().FrameCount(), frames + c.hertz);
    // Adding up steps such as 1/90 rounds a little each time, hence the tolerance.
    EXPECT_NEAR(runtime().clock.RealtimeSinceStartup() - before, 1.0, 1e-9);
}

// With the saver on, a thirtieth of a second is two frames at 60 Hz, three at 90 Hz and four at
// 120 Hz, which gives 30 shown in each case. At 30 Hz a single frame already lasts that long, so
// none is skipped.
INSTANTIATE_TEST_SUITE_P(Displays, FrameDriverPaceTest,
                         ::testing::Values(PaceCase{"SaverOffAt60Hz", false, 60, 60},
                                           PaceCase{"SaverOnAt60Hz", true, 60, 30},
                                           PaceCase{"SaverOnAt30Hz", true, 30, 30},
                                           PaceCase{"SaverOnAt120Hz", true, 120, 30},
                                           PaceCase{"SaverOnAt90Hz", true, 90, 30}),
                         [](const auto& info) { return std::string(info.param.name); });

// The same game with the saver on and off: the same frames, the same economy.
TEST(FrameDriverBatterySaver, LeavesTheGameAsItWouldHaveBeen) {
    // Plays one minute in a session of its own and returns the economy as text together with the
    // number of frames shown. Apart from the saver the two runs are set up alike, so a difference
    // in the text can be put down to it.
    auto playMinute = [](bool saver) {
        GameSession::Options options;
        options.assets = std::string(FOUNDRY_ROOT) + "/assets";
        GameSession game(options);
        EXPECT_TRUE(game.LoadMainScene());
        game.scene()->FindPath(GuiPath(GuiScreen::Tutorial))->Get<Tutorial_Sc>()->phase =
            Tutorial_Sc::kOver;
        // Levels for a fabricator and the deliveryman are set before the first frame, so that the
        // game earns during the minute.
        game.scene()->FindPath("Fabricators/Fabricator 1")->Get<Fabricator_Sc>()->level = 5;
        game.scene()->FindPath("Delivery Road/Deliveryman")->Get<Deliveryman_Sc>()->level = 5;
        game.scene()
            ->FindPath(GuiPath(GuiScreen::SettingsScreen))
            ->Get<Settings_UI_Sc>()
            ->batterySaver = saver;
        FrameDriver d(game, false);
        ProbeBackend b;
        b.time = {1.0 / 60, 1.0 / 60};
        // 3600 frames of 1/60 second make 60 seconds of play.
        for (int i = 0; i < 60 * 60; ++i) d.Frame(b);
        const auto* g = game.scene()->Find("Main")->Get<Undead_Creation_Sc>();
        std::string state = g->income.ToString() + " " + g->parts.ToString() + " " +
                            std::to_string(g->undeadArmy.size()) + " " +
                            std::to_string(game.scene()->FrameCount());
        // Class state is shared between sessions; clearing it lets the second run start as the
        // first did.
        GameSession::ResetClassState();
        return std::make_pair(state, std::count(b.calls.begin(), b.calls.end(), "Show"));
    };
    const auto off = playMinute(false);
    const auto on = playMinute(true);
    EXPECT_EQ(on.first, off.first);
    // Searching backwards from position 0 matches only at the start, so this asks whether the
    // income is still zero. Without it, two idle games would count as equal.
    EXPECT_EQ(off.first.rfind("0.00 ", 0), std::string::npos) << off.first;  // it earned
    EXPECT_EQ(off.second, 3600);
    // Half of the 3600 frames, as the saver skips every other one at 60 Hz.
    EXPECT_EQ(on.second, 1800);
}

}  // namespace

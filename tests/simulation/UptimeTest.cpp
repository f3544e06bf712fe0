// An app left open for weeks keeps the pace of a fresh one: every tick measured on the
// real-time clock keeps its interval.
#include <gtest/gtest.h>

#include <vector>

#include "MainSceneFixture.h"
#include "screens/GuiScreens.h"
#include "simulation/Fabricator_Sc.h"
#include "simulation/Undead_Creation_Sc.h"

namespace {

struct TickCounts {
    int movement = 0;
    int research = 0;
    int fabricator = 0;
};

// One game minute of 60 frames a second through the session's frame loop, the clock
// starting at the given uptime; counts the ticks by their "last tick" fields.
TickCounts OneMinuteAt(double uptime) {
    GameSession::Options options;
    options.assets = std::string(FOUNDRY_ROOT) + "/assets";
    GameSession session(options);
    session.runtime().clock = Clock(options.launchDate, uptime);
    EXPECT_TRUE(session.LoadMainScene());
    Scene& scene = *session.scene();
    scene.FindPath(GuiPath(GuiScreen::Tutorial))->Get<Tutorial_Sc>()->phase = Tutorial_Sc::kOver;
    auto* game = scene.Find("Main")->Get<Undead_Creation_Sc>();
    std::vector<Fabricator_Sc*> fabricators;
    for (SceneObject* o : scene.FindAllWithTag("Fabricator"))
        if (auto* f = o->Get<Fabricator_Sc>()) fabricators.push_back(f);
    EXPECT_EQ(fabricators.size(), 20u);

    session.Step(1.0 / 60);  // the first frame sets every "last tick"
    TickCounts counts;
    for (int frame = 0; frame < 60 * 60; ++frame) {
        double movement = game->updateTime, research = game->researchTime;
        std::vector<double> steps;
        for (auto* f : fabricators) steps.push_back(f->updateTime);
        session.Step(1.0 / 60);
        counts.movement += game->updateTime != movement;
        counts.research += game->researchTime != research;
        for (size_t i = 0; i < fabricators.size(); ++i)
            counts.fabricator += fabricators[i]->updateTime != steps[i];
    }
    GameSession::ResetClassState();
    return counts;
}

TEST(Uptime, AMonthOrAYearOpenTicksAsOftenAsAFreshGame) {
    TickCounts fresh = OneMinuteAt(0);
    // Two frames of 1/60 s make a movement tick; a check waits more than five seconds
    // (301 frames).
    EXPECT_EQ(fresh.movement, 1800);
    EXPECT_EQ(fresh.research, 11);
    EXPECT_GT(fresh.fabricator, 200);
    for (double days : {30.0, 365.0}) {
        SCOPED_TRACE(days);
        TickCounts late = OneMinuteAt(days * 24 * 3600);
        EXPECT_EQ(late.movement, fresh.movement);
        EXPECT_EQ(late.research, fresh.research);
        EXPECT_EQ(late.fabricator, fresh.fabricator);
    }
}

}  // namespace

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "MainSceneFixture.h"
#include "screens/GuiScreens.h"
#include "screens/Settings_UI_Sc.h"
#include "screens/Tutorial_Sc.h"
#include "simulation/ObjectPool.h"
#include "simulation/Undead_Creation_Sc.h"
#include "simulation/Undead_Sc.h"

namespace {

std::vector<Undead_Sc*> Walkers(const Undead_Creation_Sc& g) {
    return {g.undeadArmy.begin(), g.undeadArmy.end()};
}

class UndeadRouteTest : public MainSceneFixture {
protected:
    void SetUp() override {
        MainSceneFixture::SetUp();
        game().tutorial->phase = 29;
        Frame();
    }
    Undead_Creation_Sc& game() { return Get<Undead_Creation_Sc>("Main"); }
    Undead_Sc& Raise(int type, double income = 5) {
        game().CreateUndead(type, AlphabeticNotation(income), nullptr, ArmourSet{});
        return *game().undeadArmy.back();
    }
    // Where the walker is now (the tick moves it in the army's packed state).
    Vec3 PositionOf(Undead_Sc& u) {
        game().SyncArmy();
        return u.object().localPosition;
    }
    // Ticks until the walker's state changes; returns the number of ticks.
    int TicksToNextState(Undead_Sc& u) {
        int before = u.state;
        int ticks = 0;
        while (u.state == before && ticks < 10000) {
            game().MovementTick();
            ++ticks;
        }
        return ticks;
    }
};

struct RouteCase {
    int type;
    Vec3 start, rowLine, rowEnd;
};

TEST_F(UndeadRouteTest, AWalkerOfEachRowFollowsTheWholeRoute) {
    const RouteCase cases[] = {
        {1, {-18.7f, 2.84f, -49.9f}, {-18.7f, -3.78f, -49.9f}, {-28.68f, -3.62f, -49.9f}},
        {7, {-10.69f, -11.94f, -49.9f}, {-10.69f, -21.23f, -49.9f}, {-28.68f, -21.23f, -49.9f}},
        {13, {-2.55f, -29.91f, -49.9f}, {-2.55f, -39.16f, -49.9f}, {-28.68f, -39.16f, -49.9f}},
        {20, {13.45f, -48.12f, -49.9f}, {13.45f, -57.27f, -49.9f}, {-28.68f, -57.27f, -49.9f}},
    };
    for (const RouteCase& c : cases) {
        SCOPED_TRACE(c.type);
        AlphabeticNotation before = game().income;
        int brains = game().brainRain->plays;
        Undead_Sc& u = Raise(c.type);
        SceneObject& o = u.object();
        EXPECT_EQ(o.localPosition, c.start);
        EXPECT_EQ(u.targetLocation, c.rowLine);
        EXPECT_EQ(u.speed, 0.4f);
        EXPECT_TRUE(o.localRotation.Mirrored());

        TicksToNextState(u);  // down to the row line
        EXPECT_EQ(u.state, 1);
        EXPECT_EQ(u.targetLocation, c.rowEnd);
        EXPECT_EQ(u.speed, 0.1f);

        TicksToNextState(u);  // along the row
        EXPECT_EQ(u.state, 2);
        EXPECT_EQ(u.targetLocation, (Vec3{-28.68f, 8.3f, -49.9f}));
        EXPECT_EQ(u.speed, 0.3f);
        EXPECT_FALSE(o.localRotation.Mirrored());
        EXPECT_EQ(game().walkingZombies, 1);

        TicksToNextState(u);  // up to the top point, then set back small
        EXPECT_EQ(u.state, 3);
        EXPECT_EQ(o.localScale.x, 0.1f);
        EXPECT_EQ(o.localPosition.x, -29.71f);
        EXPECT_GE(o.localPosition.y, 13.18f);
        EXPECT_LE(o.localPosition.y, 15.17f);
        EXPECT_EQ(o.localPosition.z, -48.59f);
        Vec3 reentry = o.localPosition;

        EXPECT_EQ(TicksToNextState(u), 13);  // grows without moving
        EXPECT_EQ(o.localPosition, reentry);
        EXPECT_EQ(u.state, 4);
        EXPECT_EQ(u.targetLocation, (Vec3{19.0f, 14.27f, -48.59f}));
        EXPECT_EQ(u.speed, 0.15f);

        TicksToNextState(u);  // to the end point: cashed in
        EXPECT_TRUE(game().undeadArmy.empty());
        EXPECT_FALSE(o.ActiveSelf());
        EXPECT_EQ(game().walkingZombies, 0);
        EXPECT_EQ(game().brainRain->plays, brains + 1);
        EXPECT_EQ((game().income - before).ToString(), "5.00");
    }
}

TEST_F(UndeadRouteTest, AFullLastStretchCashesInAtTheRowEnd) {
    Undead_Sc& u = Raise(1);
    TicksToNextState(u);
    game().walkingZombies = 15;
    int brains = game().brainRain->plays;
    TicksToNextState(u);
    EXPECT_TRUE(game().undeadArmy.empty());
    EXPECT_FALSE(u.object().ActiveSelf());
    EXPECT_EQ(game().walkingZombies, 15);
    EXPECT_EQ(game().brainRain->plays, brains);
    EXPECT_EQ(game().income.ToString(), "5.00");
}

TEST_F(UndeadRouteTest, OnlyTheEndPointMovesTheTutorialOn) {
    game().tutorial->phase = 3;
    Undead_Sc& early = Raise(1);
    TicksToNextState(early);
    game().walkingZombies = 15;
    TicksToNextState(early);  // cashed in at the row end
    EXPECT_FALSE(early.object().ActiveSelf());
    EXPECT_EQ(game().tutorial->phase, 3);

    game().walkingZombies = 0;
    Raise(2);
    while (!game().undeadArmy.empty()) game().MovementTick();
    EXPECT_EQ(game().tutorial->phase, 4);
}

TEST_F(UndeadRouteTest, ARemovedWalkersSuccessorWaitsForTheNextTick) {
    Undead_Sc& a = Raise(1);
    Undead_Sc& b = Raise(1);
    game().walkingZombies = 15;
    // Put a on the point of arrival at its row end so that it is cashed in this tick.
    a.state = 1;
    a.targetLocation = a.object().localPosition;
    Vec3 bBefore = b.object().localPosition;
    game().MovementTick();
    EXPECT_EQ(game().undeadArmy.size(), 1u);
    EXPECT_EQ(PositionOf(b), bBefore);
    game().MovementTick();
    EXPECT_NE(PositionOf(b), bBefore);
}

TEST_F(UndeadRouteTest, EachRemovalInATickMakesTheNextWalkerWaitAndTheOrderStays) {
    Undead_Sc* w[5];
    for (Undead_Sc*& u : w) u = &Raise(1);
    game().walkingZombies = 15;
    // w0 and w2 arrive at their row end this tick; w1 would arrive too, w3 moves on.
    for (Undead_Sc* u : {w[0], w[1], w[2]}) {
        u->state = 1;
        u->targetLocation = u->object().localPosition;
    }
    Vec3 w3Before = w[3]->object().localPosition, w4Before = w[4]->object().localPosition;
    game().MovementTick();
    // w0 left, w1 took its place and waited; w2 left, w3 took its place and waited; w4 moved.
    ASSERT_EQ(Walkers(game()), (std::vector<Undead_Sc*>{w[1], w[3], w[4]}));
    EXPECT_EQ(w[1]->state, 1);
    EXPECT_EQ(PositionOf(*w[3]), w3Before);
    EXPECT_NE(PositionOf(*w[4]), w4Before);
    game().MovementTick();
    EXPECT_EQ(Walkers(game()), (std::vector<Undead_Sc*>{w[3], w[4]}));
}

// A hook on a walker's object that runs when the walker is cashed in (its object goes back
// to the pool): the army changes while the tick is halfway through it.
class OnCashIn : public ComponentOf<OnCashIn> {
public:
    std::function<void()> then;
    void Deactivated() override {
        if (auto run = std::exchange(then, nullptr)) run();
    }
};

enum class MidTick { LeaveBehind, LeaveAhead, Join };
struct MidTickCase {
    const char* name;
    MidTick change;
};

// Walker 1 is cashed in at its row end this tick; as it goes, the army changes around it. Every
// other walker still moves its own object one step toward its own target (the one right after
// walker 1 waits, as after any cash-in), and the list keeps its order.
TEST_F(UndeadRouteTest, AWalkerJoiningOrLeavingDuringATickMovesNoOtherOne) {
    const MidTickCase cases[] = {
        {"LeaveBehind", MidTick::LeaveBehind},
        {"LeaveAhead", MidTick::LeaveAhead},
        {"Join", MidTick::Join},
    };
    for (const MidTickCase& c : cases) {
        SCOPED_TRACE(c.name);
        game().undeadArmy.Clear();
        std::vector<Undead_Sc*> w;
        for (int type : {1, 7, 13, 19, 4, 10, 16}) w.push_back(&Raise(type));
        game().walkingZombies = 15;
        // Walker 1 on the point of arrival at its row end (set before any tick reads it).
        w[1]->state = 1;
        w[1]->targetLocation = w[1]->object().localPosition;
        Undead_Sc* gone = c.change == MidTick::LeaveBehind  ? w[0]
                          : c.change == MidTick::LeaveAhead ? w[4]
                                                            : nullptr;
        Undead_Sc* joined = nullptr;
        std::vector<Undead_Sc*> seen;  // the list as the route sees it, halfway through
        std::vector<Vec3> seenAt;      // where the walkers' objects stand then
        w[1]->object().Add<OnCashIn>().then = [&] {
            if (gone) {
                gone->state = 5;  // at the end point: cashed in there
                game().GetPath(*gone);
            } else {
                game().CreateUndead(20, AlphabeticNotation(3), nullptr, ArmourSet{});
                joined = game().undeadArmy.back();
            }
            seen = Walkers(game());
            game().SyncArmy();
            for (Undead_Sc* u : w) seenAt.push_back(u->object().localPosition);
        };
        std::vector<Vec3> before, expected;
        for (Undead_Sc* u : w) {
            Vec3 at = PositionOf(*u);
            before.push_back(at);
            expected.push_back(u == w[2] ? at : Vec3::MoveTowards(at, u->targetLocation, u->speed));
        }
        game().MovementTick();

        std::vector<Undead_Sc*> left;
        for (Undead_Sc* u : w)
            if (u != w[1] && u != gone) left.push_back(u);
        if (joined) left.push_back(joined);
        EXPECT_EQ(seen, left);
        // Halfway: walker 0 has moved, those after walker 1 have not yet.
        ASSERT_EQ(seenAt.size(), w.size());
        for (size_t i = 2; i < w.size(); ++i)
            if (w[i] != gone) {
                EXPECT_EQ(seenAt[i], before[i]) << "walker " << i << " halfway";
            }
        if (w[0] != gone) {
            EXPECT_EQ(seenAt[0], expected[0]) << "walker 0 halfway";
        }
        ASSERT_EQ(Walkers(game()), left);
        for (size_t i = 0; i < w.size(); ++i) {
            if (w[i] == w[1] || w[i] == gone) continue;
            EXPECT_EQ(PositionOf(*w[i]), expected[i]) << "walker " << i;
        }
        if (gone) {
            EXPECT_FALSE(gone->object().ActiveSelf());
        }
        // The walkers' objects and the packed state agree from here on: one more tick moves
        // each from where its object stands.
        std::vector<Vec3> next;
        for (Undead_Sc* u : left) {
            Vec3 at = PositionOf(*u);
            next.push_back(u->object().localScale.x < 1.4f
                               ? at
                               : Vec3::MoveTowards(at, u->targetLocation, u->speed));
        }
        game().MovementTick();
        ASSERT_EQ(Walkers(game()), left);
        for (size_t i = 0; i < left.size(); ++i)
            EXPECT_EQ(PositionOf(*left[i]), next[i]) << "walker " << i << " after";
    }
}

TEST_F(UndeadRouteTest, AStretchChosenBetweenTicksStartsWhereTheWalkerIs) {
    // Two walkers side by side; the route is asked for a's next stretch from outside the tick.
    Undead_Sc& a = Raise(1);
    Undead_Sc& b = Raise(1);
    for (int i = 0; i < 5; ++i) game().MovementTick();
    a.state = 1;
    game().GetPath(a);
    EXPECT_EQ(a.targetLocation, (Vec3{-28.68f, -3.62f, -49.9f}));
    EXPECT_EQ(PositionOf(a), PositionOf(b));
    Vec3 at = PositionOf(a);
    game().MovementTick();
    EXPECT_EQ(PositionOf(a), Vec3::MoveTowards(at, a.targetLocation, 0.1f));

    // Set back small at the re-entry: the next ticks grow it there.
    a.state = 3;
    game().GetPath(a);
    Vec3 reentry = a.object().localPosition;
    EXPECT_EQ(reentry.x, -29.71f);
    game().MovementTick();
    EXPECT_EQ(PositionOf(a), reentry);
    EXPECT_EQ(a.object().localScale, (Vec3{0.2f, 0.2f, 0.2f}));
}

TEST_F(UndeadRouteTest, AWalkerTakenOutBetweenTicksLeavesTheOthersMovingFromWhereTheyAre) {
    Undead_Sc& a = Raise(1);
    Undead_Sc& b = Raise(2);
    game().MovementTick();
    Vec3 at = PositionOf(b);
    game().undeadArmy.Leave(a);
    Vec3 aAt = a.object().localPosition;
    game().MovementTick();
    ASSERT_EQ(Walkers(game()), (std::vector<Undead_Sc*>{&b}));
    EXPECT_EQ(PositionOf(b), Vec3::MoveTowards(at, b.targetLocation, b.speed));
    EXPECT_TRUE(a.object().ActiveSelf());  // out of the list, left as it was
    EXPECT_EQ(a.object().localPosition, aAt);
}

TEST_F(UndeadRouteTest, TheArmyAnswersForEachPlaceAndRefusesThePlacePastItsEnd) {
    Undead_Sc& a = Raise(1);
    Undead_Sc& b = Raise(2);
    const Army& army = game().undeadArmy;
    ASSERT_EQ(army.size(), 2u);
    EXPECT_EQ(army[0], &a);
    EXPECT_EQ(army.at(1), &b);
    EXPECT_EQ(army.back(), &b);
    EXPECT_THROW(army.at(2), std::out_of_range);
    EXPECT_EQ(Walkers(game()), (std::vector<Undead_Sc*>{&a, &b}));
    game().undeadArmy.Leave(a);
    game().undeadArmy.Leave(a);  // no longer in it: nothing changes
    EXPECT_EQ(Walkers(game()), (std::vector<Undead_Sc*>{&b}));
    EXPECT_THROW(army.at(1), std::out_of_range);
}

TEST_F(UndeadRouteTest, ThePoolHandsOutTheFirstInactiveObjectInItsOrder) {
    ObjectPool& pool = *ObjectPool::sharedinstance;
    std::vector<Undead_Sc*> army;
    for (int i = 0; i < 14; ++i) army.push_back(&Raise(1));
    // Walkers retire out of order: the lowest free object in the pool's list comes first.
    for (int i : {12, 3, 7}) army[static_cast<size_t>(i)]->object().SetActive(false);
    for (int i : {3, 7, 12}) {
        SceneObject* o = pool.GetPooledObject(0, 1, 1);
        EXPECT_EQ(o, pool.pooledObjects[static_cast<size_t>(i)]);
        o->SetActive(true);
    }
    // An object made inactive and active again behind the pool's back is not handed out.
    pool.pooledObjects[5]->SetActive(false);
    pool.pooledObjects[5]->SetActive(true);
    size_t before = pool.pooledObjects.size();
    EXPECT_EQ(pool.GetPooledObject(0, 1, 1), pool.pooledObjects[before]);  // a new one
}

// Under a switched-off parent a walker's object is made active without the pool hearing of
// it: the pool still sees that it is taken and hands out the next one.
TEST_F(UndeadRouteTest, WithTheWalkersParentSwitchedOffEachUndeadGetsAnObjectOfItsOwn) {
    ObjectPool& pool = *ObjectPool::sharedinstance;
    At("Piped Zombies").SetActive(false);
    for (int i = 0; i < 3; ++i) {
        SceneObject* o = pool.GetPooledObject(0, 1, 1);
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o, pool.pooledObjects[static_cast<size_t>(i)]) << i;
        EXPECT_FALSE(o->ActiveSelf()) << i;
        o->SetActive(true);
    }
    At("Piped Zombies").SetActive(true);
    EXPECT_EQ(pool.GetPooledObject(0, 1, 1), pool.pooledObjects[3]);
}

TEST_F(UndeadRouteTest, AnUnknownTypeStandsAtTheOrigin) {
    Undead_Sc& u = Raise(0);
    EXPECT_EQ(u.object().localPosition, (Vec3{0, 0, -49.9f}));
    EXPECT_EQ(u.targetLocation, u.object().localPosition);
}

TEST_F(UndeadRouteTest, WithNoFreeObjectTheUndeadIsCashedInAtOnce) {
    Get<Settings_UI_Sc>(GuiPath(GuiScreen::SettingsScreen)).maxZombies = 3;
    for (int i = 0; i < 3; ++i) Raise(1);
    game().CreateUndead(2, AlphabeticNotation(7), nullptr, ArmourSet{});
    EXPECT_EQ(game().undeadArmy.size(), 3u);
    EXPECT_EQ(game().income.ToString(), "7.00");
}

TEST_F(UndeadRouteTest, PoolGrowsOneObjectAtATimeUpToTheLimit) {
    ObjectPool& pool = *ObjectPool::sharedinstance;
    size_t made = pool.pooledObjects.size();
    EXPECT_EQ(made, 10u);  // amountToPool
    for (int i = 0; i < 12; ++i) Raise(1);
    EXPECT_EQ(pool.pooledObjects.size(), 12u);
    EXPECT_EQ(At("Piped Zombies").ChildCount(), 12u);
}

TEST_F(UndeadRouteTest, WhileTheArmyIsFullTheTurnPassesFromTypeToType) {
    ObjectPool& pool = *ObjectPool::sharedinstance;
    Get<Settings_UI_Sc>(GuiPath(GuiScreen::SettingsScreen)).maxZombies = 30;
    // Army list full (30) while the pool holds more objects, as after lowering the limit.
    for (int i = 0; i < 30; ++i) Raise(1);
    pool.CreateObject();  // a spare inactive object
    pool.typeCount = 3;
    EXPECT_EQ(pool.GetPooledObject(30, 2, 3), nullptr);  // not type 2's turn; parent is full
    SceneObject* o = pool.GetPooledObject(30, 3, 3);
    EXPECT_NE(o, nullptr);
    EXPECT_FALSE(o->ActiveSelf());
    EXPECT_EQ(pool.typeCount, 1);
    pool.GetPooledObject(30, 1, 3);
    EXPECT_EQ(pool.typeCount, 2);
}

}  // namespace

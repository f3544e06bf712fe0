// What the player sees of the game's events in the main scene: the burst and the amount at a
// cash-in, the dressed deliveryman, pop-ups that hold the screen one at a time, the marks and
// bumps of the fabricators, and motion blended between ticks without touching the game.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "MainSceneFixture.h"
#include "bonuses/Offline_Income_Ui_Sc.h"
#include "persistence/SaveManager.h"
#include "platform/engine/DrawList.h"
#include "platform/engine/Effects.h"
#include "platform/engine/Input.h"
#include "platform/engine/Modal.h"
#include "presentation/MouseCamera.h"
#include "screens/Deliveryman_UI.h"
#include "screens/Fabricator_UI_Sc.h"
#include "screens/GuiScreens.h"
#include "screens/Rate_UI_Sc.h"
#include "screens/Settings_UI_Sc.h"
#include "screens/Shop_UI_Sc.h"
#include "simulation/Deliveryman_Sc.h"
#include "simulation/Fabricator_Sc.h"
#include "simulation/Undead_Creation_Sc.h"
#include "simulation/Undead_Sc.h"

namespace {

// Adds a draw list to the main-scene fixture. A test advances the game with Frame or Run, calls
// Build, and then reads the list; after another frame the list still holds the old picture until
// Build is called again.
class FeedbackTest : public MainSceneFixture {
protected:
    DrawListBuilder builder;
    DrawList list;

    FeedbackTest() {
        std::string error;
        builder = DrawListBuilder(
            RigLayout::Load(std::string(FOUNDRY_ROOT) + "/assets/rig/undead.json", error));
    }
    void SetUp() override {
        // The scene has to be loaded first, because game() looks its component up in it.
        MainSceneFixture::SetUp();
        game().rated = true;  // no rating prompt in the way
    }
    Undead_Creation_Sc& game() { return Get<Undead_Creation_Sc>("Main"); }
    // The type is the number in the object's name, so Fab(1) is the component on
    // "Fabricators/Fabricator 1".
    Fabricator_Sc& Fab(int type) {
        return Get<Fabricator_Sc>("Fabricators/Fabricator " + std::to_string(type));
    }
    Deliveryman_Sc& man() { return Get<Deliveryman_Sc>("Delivery Road/Deliveryman"); }
    void Build() { builder.Build(scene(), 360, 640, list); }
    // Gathers the items one object contributed to the last Build, in list order; an object that
    // drew nothing gives an empty vector. The pointers lead into list.items, so they must not be
    // kept across another Build.
    std::vector<const DrawItem*> Items(const SceneObject& o) const {
        std::vector<const DrawItem*> found;
        for (const DrawItem& i : list.items)
            if (i.object == &o) found.push_back(&i);
        return found;
    }
    // Gives the first item with this sprite, whichever object drew it, or null if none did.
    // Callers that use the result directly rely on the sprite being in the list.
    const DrawItem* Sprite(const std::string& path) const {
        for (const DrawItem& i : list.items)
            if (i.kind == DrawItem::Kind::Sprite && i.sprite && *i.sprite == path) return &i;
        return nullptr;
    }
    // A fabricator 1 walker that has come to the end of its route.
    void CashInAtTheEndPoint(double income) {
        Fabricator_Sc& f = Fab(1);
        game().CreateUndead(1, AlphabeticNotation(income), f.look, f.armour);
        // The walker just created is the last of the army, so it has to be fetched before anything
        // else is created.
        Undead_Sc& u = *game().undeadArmy.back();
        // The state is set by hand before GetPath, which picks the next step from it. The cash-in
        // then shows in the frame that follows, so callers run a frame before they build.
        u.state = 5;
        game().GetPath(u);
    }
};

// Checks that nothing is drawn at the end point beforehand, that one frame after the cash-in both
// the burst and the text are there, and that both are gone later. The first check makes sure the
// items counted afterwards come from this cash-in.
TEST_F(FeedbackTest, ACashInAtTheEndPointBurstsBrainsAndRaisesItsAmount) {
    Frame();
    SceneObject& end = At("BrainsDirectional");
    Build();
    EXPECT_TRUE(Items(end).empty());

    CashInAtTheEndPoint(12000);
    Frame();
    Build();
    const ParticleEffect& burst = *end.Get<ParticleEffect>();
    size_t brains = 0, texts = 0;
    float ex, ey;
    // Draw items carry screen positions, so the end point is converted with the view of the same
    // list before the two are compared.
    list.view.WorldToScreen(end.WorldPosition().x, end.WorldPosition().y, ex, ey);
    for (const DrawItem* i : Items(end)) {
        if (i->kind == DrawItem::Kind::Sprite && *i->sprite == "Scene/Brains/0") {
            ++brains;
            EXPECT_NEAR(i->x, ex, 40);  // around the end point, a frame into the burst
            EXPECT_NEAR(i->y, ey, 40);
        }
        if (i->kind == DrawItem::Kind::Text) {
            ++texts;
            // The expected text is made with the game's own notation, so the test holds the plus
            // sign and the amount but not how 12000 is spelled.
            EXPECT_EQ(*i->text, "+" + AlphabeticNotation(12000).ToString());
        }
    }
    // One sprite for each particle of the effect: the expected number is read from the component,
    // so changing the burst's size in the scene does not break the test.
    EXPECT_EQ(brains, static_cast<size_t>(burst.count));
    EXPECT_EQ(texts, 1u);
    EXPECT_EQ(Get<Pulse>("GUI/HUD/Top Bar/Income Text").plays, 1);  // the income label bumps

    Run(1.5);
    Build();
    EXPECT_TRUE(Items(end).empty());  // gone, and the walker with it
}

// The counterpart of the test above: a walker in state 2 that finds the last stretch full is paid
// where it stands and never reaches the end point.
TEST_F(FeedbackTest, ACashInAtTheRowEndBumpsTheIncomeButBurstsNothing) {
    Frame();
    game().walkingZombies = 15;  // the last stretch is full
    Fabricator_Sc& f = Fab(1);
    game().CreateUndead(1, AlphabeticNotation(50), f.look, f.armour);
    Undead_Sc& u = *game().undeadArmy.back();
    u.state = 2;
    game().GetPath(u);
    Frame();
    Build();
    EXPECT_TRUE(Items(At("BrainsDirectional")).empty());
    // This shows that the cash-in did happen; without it the empty list above would also pass if
    // the walker had simply done nothing.
    EXPECT_EQ(Get<Pulse>("GUI/HUD/Top Bar/Income Text").plays, 1);
}

TEST_F(FeedbackTest, TheDeliverymanWalksInHisRigFacingHisWayWithTheCrateOnlyWhileLoaded) {
    man().level = 1;
    SceneObject& him = At("Delivery Road/Deliveryman");
    // Counts his drawn sprites whose path begins with the folder. Searching backwards from
    // position 0 can match only at the start, so the folder name further along a path does not
    // count.
    auto parts = [&](const std::string& folder) {
        size_t n = 0;
        for (const DrawItem* i : Items(him))
            if (i->sprite && i->sprite->rfind(folder, 0) == 0) ++n;
        return n;
    };
    Run(1);
    Build();
    EXPECT_EQ(parts("Deliveryman/Body/"), 12u);
    EXPECT_EQ(parts("Deliveryman/Head/"), 1u);
    EXPECT_EQ(parts("Deliveryman/Eyes/"), 1u);
    EXPECT_EQ(parts("Deliveryman/Helmet/"), 1u);
    EXPECT_EQ(parts("Deliveryman/Load/"), 1u);  // on his way out with a load
    EXPECT_FALSE(Sprite("Deliveryman/Head/0")->flipX);
    // The angle is copied as a number because the next Build refills the list the item lives in.
    float thigh = Sprite("Deliveryman/Body/8")->angle;
    Frame(0.1);
    Build();
    EXPECT_NE(Sprite("Deliveryman/Body/8")->angle, thigh);  // walking, his legs swing

    Run(7);  // at the drop point and on his way back
    // The checks below mean something only on the way back, so the test stops here if he still
    // carries his load.
    ASSERT_FALSE(man().delivery);
    Build();
    EXPECT_EQ(parts("Deliveryman/Body/"), 12u);
    EXPECT_EQ(parts("Deliveryman/Load/"), 0u);
    EXPECT_TRUE(Sprite("Deliveryman/Head/0")->flipX);  // facing back the way he came
}

TEST_F(FeedbackTest, TheDeliverymanScreenShowsHisFace) {
    Frame();
    // The portrait is the screen's second child. Its images are read from the components and not
    // from a draw list, so the screen need not be open.
    SceneObject& portrait = *At(GuiPath(GuiScreen::DeliverymanScreen)).Child(1);
    std::vector<std::string> sprites;
    for (SceneObject* c : portrait.Children())
        if (Image* image = c->Get<Image>()) sprites.push_back(image->sprite.Path());
    // The vectors are compared in order, so a part that is missing, added or moved among its
    // siblings fails as well.
    EXPECT_EQ(sprites, (std::vector<std::string>{"Deliveryman/Ears/0", "Deliveryman/Head/0",
                                                 "Deliveryman/Eyes/0", "Deliveryman/Mouth/0",
                                                 "Deliveryman/Beard/0", "Deliveryman/Helmet/0"}));
}

TEST_F(FeedbackTest, TheMultiplierInForceIsSelectedOnBothScreens) {
    Fab(1).level = 3;
    man().level = 3;
    Frame();
    Fabricator_UI_Sc& fabScreen = Get<Fabricator_UI_Sc>(GuiPath(GuiScreen::FabricatorScreen));
    // The screen needs a fabricator to show before its multiplier is set.
    fabScreen.Show(&Fab(1));
    Deliveryman_UI& manScreen = Get<Deliveryman_UI>("Deliveryman Gate");
    manScreen.SetValues();
    // Pairs a group of buttons with the setter of its screen, so that one loop can check both
    // screens.
    struct Group {
        std::string path;
        std::function<void(int)> choose;
    };
    const Group groups[] = {
        {GuiPath(GuiScreen::FabricatorScreen) + "/#6",
         [&](int v) { fabScreen.SetMultiplikator(v); }},
        {GuiPath(GuiScreen::DeliverymanScreen) + "/#5",
         [&](int v) { manScreen.SetMultiplikator(v); }},
    };
    for (const Group& g : groups) {
        SCOPED_TRACE(g.path);
        // Going through all three values in turn also shows that the button chosen before loses
        // its mark.
        for (int chosen : {1, 10, 100}) {
            g.choose(chosen);
            SceneObject& buttons = At(g.path);
            for (size_t k = 0; k < 3; ++k) {
                const Button& b = *buttons.Child(k)->Get<Button>();
                // Each button's multiplier is the argument of its first click binding, so the
                // order of the buttons does not matter: with 10 chosen, the one that passes 10
                // must be selected and those that pass 1 and 100 must not.
                EXPECT_EQ(b.selected, b.onClick.front().arg == chosen) << chosen;
            }
        }
    }
}

// The art a control is drawn in: its image's sprite, or its button's selected art.
class ControlLookTest : public FeedbackTest {
protected:
    // Takes the first sprite the object drew in the last Build and gives an empty string if it
    // drew none, so a control that is hidden does not pass for one drawn in its plain art.
    std::string Face(const SceneObject& o) const {
        for (const DrawItem* i : Items(o))
            if (i->kind == DrawItem::Kind::Sprite) return *i->sprite;
        return "";
    }
    // Any rectangle drawn for the control itself counts as a halo, whatever its size or colour.
    bool Haloed(const SceneObject& o) const {
        for (const DrawItem* i : Items(o))
            if (i->kind == DrawItem::Kind::Rect) return true;
        return false;
    }
    // Plain needs an Image on the object and Chosen a Button, since neither checks for null. Both
    // read what the scene assigns, while Face reads what was drawn.
    static std::string Plain(SceneObject& o) { return o.Get<Image>()->sprite.Path(); }
    static std::string Chosen(SceneObject& o) { return o.Get<Button>()->selectedSprite.Path(); }
    // The first frame lets the scene start before the tap, and the second lets the tap take effect
    // before the test looks at the screen.
    void Open(const std::string& hudButton) {
        Frame();
        scene().Tap(At("GUI/HUD/" + hudButton));
        Frame();
    }
};

TEST_F(ControlLookTest, TheShopLightsTheTabOfThePageItShowsAndDimsTheOther) {
    Open("Shop Button");
    Shop_UI_Sc& shop = Get<Shop_UI_Sc>(GuiPath(GuiScreen::ShopScreen));
    SceneObject* tabs[] = {&At(GuiPath(GuiScreen::ShopScreen) + "/#0/#1"),
                           &At(GuiPath(GuiScreen::ShopScreen) + "/#0/#2")};
    for (SceneObject* t : tabs) {
        // The tab needs selected art that differs from its plain art; otherwise the loop below
        // could not tell a lit tab from a dim one.
        ASSERT_FALSE(Chosen(*t).empty()) << t->name;
        EXPECT_NE(Chosen(*t), Plain(*t)) << t->name;
    }
    struct Step {
        const char* shown;
        std::function<void()> go;
        // Index into tabs: 0 is the tab of the skulls page and 1 that of the brains page.
        size_t lit;
    };
    // The order is part of the test: the skulls tab is checked as the shop opens and again after
    // the brains page was shown, so a tab that fails to light up again is found.
    const Step steps[] = {{"opened", [] {}, 0},
                          {"brains", [&] { shop.ShowBrainsScreen(); }, 1},
                          {"skulls", [&] { shop.ShowSkullScreen(); }, 0}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.shown);
        step.go();
        Frame();
        Build();
        for (size_t k = 0; k < 2; ++k) {
            SceneObject& t = *tabs[k];
            EXPECT_EQ(Face(t), k == step.lit ? Chosen(t) : Plain(t)) << t.name;
            EXPECT_FALSE(Haloed(t)) << t.name;
        }
    }
}

TEST_F(ControlLookTest, TheMultiplierInForceIsFramedInItsOwnShapeWithoutAHalo) {
    Fab(1).level = 3;
    Frame();
    Fabricator_UI_Sc& fabricators = Get<Fabricator_UI_Sc>(GuiPath(GuiScreen::FabricatorScreen));
    fabricators.Show(&Fab(1));
    // Only active objects are drawn, and Face needs the buttons in the list, so this screen is
    // switched on directly. The fabricator screen is opened by Show.
    At(GuiPath(GuiScreen::DeliverymanScreen)).SetActive(true);
    Deliveryman_UI& deliveries = Get<Deliveryman_UI>("Deliveryman Gate");
    struct Screen {
        std::string group;
        std::function<void(int)> choose;
    } screens[] = {
        {GuiPath(GuiScreen::FabricatorScreen) + "/#6",
         [&](int m) { fabricators.SetMultiplikator(m); }},
        {GuiPath(GuiScreen::DeliverymanScreen) + "/#5",
         [&](int m) { deliveries.SetMultiplikator(m); }},
    };
    for (const Screen& screen : screens)
        for (int chosen : {1, 10, 100}) {
            SCOPED_TRACE(std::string(screen.group) + " x" + std::to_string(chosen));
            screen.choose(chosen);
            Frame();
            Build();
            SceneObject& group = At(screen.group);
            for (size_t k = 0; k < 3; ++k) {
                SceneObject& b = *group.Child(k);
                bool inForce = b.Get<Button>()->onClick.front().arg == chosen;
                EXPECT_EQ(Face(b), inForce ? Chosen(b) : Plain(b)) << b.name;
                // Without two different pictures the check above would pass whichever button was
                // in force.
                EXPECT_NE(Chosen(b), Plain(b));
                EXPECT_FALSE(Haloed(b)) << b.name;
            }
        }
}

TEST_F(ControlLookTest, ASwitchThatIsOffIsDrawnInTheOffArtNotInTheGreenOfOn) {
    // Describes a setting drawn by two controls that take turns: the one at onPath shows while the
    // setting is on, the one at offPath while it is off. The member pointers let one loop drive
    // both settings.
    struct Switch {
        const char* name;
        void (Settings_UI_Sc::*off)();
        void (Settings_UI_Sc::*on)();
        std::string onPath, offPath;
    };
    const Switch switches[] = {
        {"music", &Settings_UI_Sc::DisableMusic, &Settings_UI_Sc::EnableMusic,
         GuiPath(GuiScreen::SettingsScreen) + "/#1", GuiPath(GuiScreen::SettingsScreen) + "/#2"},
        {"sound", &Settings_UI_Sc::DisableSound, &Settings_UI_Sc::EnableSound,
         GuiPath(GuiScreen::SettingsScreen) + "/#3", GuiPath(GuiScreen::SettingsScreen) + "/#4"},
    };
    Open("Settings Button");
    Settings_UI_Sc& settings = Get<Settings_UI_Sc>(GuiPath(GuiScreen::SettingsScreen));
    for (const Switch& s : switches) {
        SCOPED_TRACE(s.name);
        SceneObject &onControl = At(s.onPath), &offControl = At(s.offPath);
        Build();
        EXPECT_EQ(Face(onControl), Plain(onControl));
        EXPECT_TRUE(Items(offControl).empty());
        (settings.*s.off)();
        // No frame is run after the switch, so the two controls have to change places within the
        // call itself.
        Build();
        EXPECT_TRUE(Items(onControl).empty());
        EXPECT_EQ(Face(offControl), Plain(offControl));
        EXPECT_NE(Plain(offControl), Plain(onControl));  // off is not drawn in on's colour
        // Finding the folder at position 0 means that the path begins with it.
        EXPECT_EQ(Plain(offControl).rfind("Scene/Off/", 0), 0u) << Plain(offControl);
        (settings.*s.on)();
    }
}

TEST_F(FeedbackTest, AFabricatorThePlayerCanAffordToLevelIsMarkedAndAPurchaseBumpsIt) {
    Fab(1).level = 1;
    Frame();
    SceneObject& marker = *At("Fabricators/Fabricator 1").Child(5);
    // The marker is fetched by its place among the children; the name check catches a scene in
    // which another child has moved there.
    EXPECT_EQ(marker.name, "Upgrade Marker");
    game().income = Fab(1).GetNextPrice();  // equal is not enough
    Run(0.5);
    EXPECT_FALSE(marker.ActiveSelf());
    game().income = Fab(1).GetNextPrice() + AlphabeticNotation(1);
    Run(0.5);
    EXPECT_TRUE(marker.ActiveSelf());
    EXPECT_FALSE(At("Fabricators/Fabricator 2").Child(5)->ActiveSelf());  // locked ones: never

    Pulse& machine = Get<Pulse>("Fabricators/Fabricator 1/Machine");
    EXPECT_EQ(machine.plays, 0);  // not for the level the game started with
    Fab(1).level += 10;
    // The level is raised directly here, without a purchase, and SetType is called after it as the
    // fabricator's own update.
    Fab(1).SetType();
    Frame();
    // Ten levels gained at once give one bump, not ten.
    EXPECT_EQ(machine.plays, 1);
    // Enough income for every purchase below, so none is refused for its price.
    game().income = AlphabeticNotation(1e30);
    Fabricator_UI_Sc& fabScreen = Get<Fabricator_UI_Sc>(GuiPath(GuiScreen::FabricatorScreen));
    fabScreen.Show(&Fab(1));
    fabScreen.BuyOne();  // the open screen's portrait bumps too
    // No frame has run since BuyOne, so the portrait's bump starts inside the purchase. The
    // machine's bumps in this test are read after a frame.
    EXPECT_EQ(Get<Pulse>(GuiPath(GuiScreen::FabricatorScreen) + "/#1").plays, 1);
    Deliveryman_UI& manScreen = Get<Deliveryman_UI>("Deliveryman Gate");
    manScreen.BuyOne();
    EXPECT_EQ(Get<Pulse>(GuiPath(GuiScreen::DeliverymanScreen) + "/#1").plays, 1);
    fabScreen.Show(&Fab(2));  // the release
    Frame();
    EXPECT_EQ(Fab(2).level, 1);
    // Going from locked to level 1 during play counts as a gain, unlike the level Fabricator 1
    // started with, which gave no bump.
    EXPECT_EQ(Get<Pulse>("Fabricators/Fabricator 2/Machine").plays, 1);
}

// Reaches the two pop-ups by their place on the canvas, which works while they are hidden too, and
// finds the points to tap from the hit regions of the last Build.
class PopUpTest : public FeedbackTest {
protected:
    SceneObject& Offline() { return At(GuiPath(GuiScreen::OfflineIncomeScreen)); }
    SceneObject& Prompt() { return At(GuiPath(GuiScreen::RatingPrompt)); }
    // The middle of an object's tap region in the frame just built.
    bool CentreOf(const SceneObject& o, float& x, float& y) {
        for (const HitRegion& r : list.uiRegions)
            if (r.target == &o) return x = r.x, y = r.y, true;
        for (const HitRegion& r : list.worldRegions)
            if (r.target == &o) return x = r.x, y = r.y, true;
        return false;
    }
};

TEST_F(PopUpTest, BehindAPopUpTheButtonsTheBatAndTheViewTakeNothing) {
    Frame();
    SceneObject& shop = At("GUI/HUD/Shop Button");
    SceneObject& bat = *At("Main Camera").Child(0);
    bat.SetActive(true);
    bat.localPosition = {4, -17, bat.localPosition.z};  // clear of the pop-up and the HUD
    Frame();
    Build();
    float shopX, shopY, batX, batY;
    ASSERT_TRUE(CentreOf(shop, shopX, shopY));
    ASSERT_TRUE(CentreOf(bat, batX, batY));
    // The same two points are used again under the pop-up, so it must first be shown that they
    // reach the button and the bat when nothing is in the way.
    EXPECT_EQ(list.HitTest(shopX, shopY).target, &shop);
    EXPECT_EQ(list.HitTest(batX, batY).target, &bat);

    Offline().Get<Offline_Income_Ui_Sc>()->Show(AlphabeticNotation(500));
    Frame();
    Build();
    for (auto [x, y] : {std::pair{shopX, shopY}, std::pair{batX, batY}}) {
        HitResult hit = list.HitTest(x, y);
        // A hit on the interface without a target means that the tap is swallowed: it neither
        // reaches a button nor falls through to the bat in the world.
        EXPECT_TRUE(hit.ui);
        EXPECT_EQ(hit.target, nullptr);
    }
    float cx = 0, cy = 0;
    ASSERT_TRUE(CentreOf(At(GuiPath(GuiScreen::OfflineIncomeScreen) + "/Offer/Collect"), cx, cy));
    EXPECT_EQ(list.HitTest(cx, cy).target,
              &At(GuiPath(GuiScreen::OfflineIncomeScreen) + "/Offer/Collect"));  // the pop-up's own
    // Kept as a copy, to compare with the camera after each of the two drags.
    Vec3 view = At("Main Camera").localPosition;
    DragUp();
    EXPECT_EQ(At("Main Camera").localPosition, view);

    At(GuiPath(GuiScreen::OfflineIncomeScreen)).Get<Offline_Income_Ui_Sc>()->ExitWithoutAd();
    Frame();
    Build();
    EXPECT_EQ(list.HitTest(shopX, shopY).target, &shop);
    DragUp();
    // This also gives the earlier check its worth: the same drag does move the camera once the
    // pop-up is closed.
    EXPECT_NE(At("Main Camera").localPosition, view);
}

class StartUpPopUpTest : public PopUpTest {
protected:
    void SetUp() override {
        // Calls the main-scene fixture directly and skips FeedbackTest::SetUp, which would mark
        // the game as rated and so keep the prompt away.
        MainSceneFixture::SetUp();
        // Back after an hour, not rated yet: both the offer and the prompt want the screen.
        Fab(1).level = 1;
        // Measured from the runtime's own clock, so the hour away does not depend on the time of
        // the machine.
        game().offlineDate = runtime().clock.Now().AddMinutes(-60);
    }
};

TEST_F(StartUpPopUpTest, TheOfflineOfferAndTheRatingPromptComeOneAfterTheOther) {
    Frame();
    EXPECT_TRUE(Offline().ActiveSelf());
    EXPECT_FALSE(Prompt().ActiveSelf());
    Run(2);
    EXPECT_FALSE(Prompt().ActiveSelf());  // it waits while the offer is open

    Offline().Get<Offline_Income_Ui_Sc>()->ExitWithoutAd();
    Frame();
    EXPECT_FALSE(Offline().ActiveSelf());
    // One frame after the offer closes is enough for the waiting prompt to take its turn.
    EXPECT_TRUE(Prompt().ActiveSelf());
    EXPECT_TRUE(Prompt().Child(0)->ActiveSelf());  // its question, as a start shows it
    Prompt().Get<Rate_UI_Sc>()->No();
    Frame();
    EXPECT_FALSE(Prompt().ActiveSelf());
    // With both answered the queue must hold the screen for nobody; otherwise taps would stay
    // blocked.
    EXPECT_FALSE(At("GUI").Get<ModalQueue>()->AnyShown());
}

// The same game run twice, once drawn every frame and once never drawn: drawing blends
// positions, the game does not notice.
TEST(BlendedMotion, DrawingEveryFrameLeavesTheGameExactlyAsItWouldBe) {
    // Holds copies, so it outlives the session it was taken from. The defaulted comparison covers
    // every field, so a single differing position or saved value fails the test.
    struct Snapshot {
        std::vector<Vec3> walkers;
        Vec3 man, camera;
        std::string income, parts;
        std::string save;  // the saved game, as written between two ticks
        bool operator==(const Snapshot&) const = default;
    };
    // draw: build the draw list after every frame and count the frames in which the drawn
    // deliveryman stood where he stood the frame before.
    auto play = [](bool draw, int& stood) {
        GameSession::Options o;
        o.assets = std::string(FOUNDRY_ROOT) + "/assets";
        GameSession session(o);
        EXPECT_TRUE(session.LoadMainScene());
        Scene& scene = *session.scene();
        // The tutorial is set to its end and the game to rated, so neither of them takes part in
        // the two runs.
        scene.FindPath(GuiPath(GuiScreen::Tutorial))->Get<Tutorial_Sc>()->phase =
            Tutorial_Sc::kOver;
        auto* game = scene.Find("Main")->Get<Undead_Creation_Sc>();
        game->rated = true;
        game->parts = AlphabeticNotation(1e6);
        scene.FindPath("Fabricators/Fabricator 1")->Get<Fabricator_Sc>()->level = 5;
        SceneObject& man = *scene.FindPath("Delivery Road/Deliveryman");
        man.Get<Deliveryman_Sc>()->level = 1;
        std::string error;
        DrawListBuilder builder(RigLayout::Load(o.assets + "/rig/undead.json", error));
        DrawList list;
        stood = 0;
        float lastX = -1;
        // 900 steps of a sixtieth of a second are 15 seconds of play.
        for (int frame = 0; frame < 900; ++frame) {
            session.Step(1.0 / 60);
            if (!draw) continue;
            // Build may draw him at a blended place, but his own position must be the same before
            // and after it; the next tick starts from there.
            Vec3 before = man.localPosition;
            builder.Build(scene, 360, 640, list);
            EXPECT_EQ(man.localPosition, before);
            for (const DrawItem& i : list.items)
                if (i.object == &man && i.sprite && *i.sprite == "Deliveryman/Body/0") {
                    // Frames 61 to 899 count, 839 in all. If he were drawn only where his ticks
                    // put him, every other frame, he would stand still in about 419 of them, far
                    // above the limit of 30 below.
                    if (frame > 60 && std::fabs(i.x - lastX) < 0.01f) ++stood;
                    lastX = i.x;
                }
        }
        Snapshot s;
        // Both runs are saved under the same fixed date, so the time of saving cannot make the two
        // texts differ. The capture comes before SyncArmy, so it shows the game as the steps left
        // it.
        s.save =
            SaveManager::In(scene)->Capture(DateTime::FromCivil(2026, 1, 2, 0)).ToJson().dump();
        game->SyncArmy();
        for (Undead_Sc* u : game->undeadArmy) s.walkers.push_back(u->object().localPosition);
        s.man = man.localPosition;
        s.camera = scene.Find("Main Camera")->localPosition;
        s.income = game->income.ToString();
        s.parts = game->parts.ToString();
        // State kept in classes outlives the session, so it is reset here for the second run to
        // start as the first did.
        GameSession::ResetClassState();
        return s;
    };
    int stood = 0, unused = 0;
    Snapshot drawn = play(true, stood);
    Snapshot plain = play(false, unused);
    // Two empty lists would compare equal, so there must be walkers for the comparison to say
    // anything about them.
    EXPECT_FALSE(plain.walkers.empty());
    EXPECT_EQ(drawn, plain);
    // He ticks every other frame; drawn blended he moves in nearly every one (he stands only
    // where he turns back).
    EXPECT_LT(stood, 30);
}

}  // namespace

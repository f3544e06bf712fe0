// Every object, child path and sprite that the game's code looks up in its scenes.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "MainSceneFixture.h"
#include "bonuses/Ads_UI.h"
#include "bonuses/BatAd_sc.h"
#include "bonuses/Bat_Ads_UI_Sc.h"
#include "bonuses/Offline_Income_Ui_Sc.h"
#include "persistence/SaveManager.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Material.h"
#include "platform/engine/Physics.h"
#include "platform/engine/VideoPlayer.h"
#include "presentation/Belt_Transition_Sc.h"
#include "presentation/StartSkript_SK.h"
#include "presentation/WaterBehaviour.h"
#include "presentation/WaterDrip.h"
#include "screens/Cursor_Sc.h"
#include "screens/Deliveryman_UI.h"
#include "screens/EarlierSaves_UI.h"
#include "screens/Fabricator_UI_Sc.h"
#include "screens/GuiScreens.h"
#include "screens/HUD_UI.h"
#include "screens/Rate_UI_Sc.h"
#include "screens/SaveTransfer_UI.h"
#include "screens/Settings_UI_Sc.h"
#include "screens/Tutorial_Sc.h"
#include "simulation/Deliveryman_Sc.h"
#include "simulation/Fabricator_Sc.h"
#include "simulation/ObjectPool.h"
#include "simulation/Undead_Creation_Sc.h"
#include "simulation/Undead_Sc.h"
#include "simulation/look_Sc.h"

namespace {

// Pins the scene files to what the code expects of them. The tests built on this class read the
// main scene that the fixture provides, reaching objects by bare name, by path, or by path steps
// such as "#2", which pick a child by its place counted from zero. Since such steps carry no name,
// reordering children in a scene file silently points a path at another object, and the component
// checks are there to notice that. The tests mostly look at the scene as loaded; the drip test
// also steps time.
class SceneContractTest : public MainSceneFixture {
protected:
    // ASSERT_NE returns from this helper alone, so a missing object is reported by its path, the
    // null pointer is never dereferenced, and the calling test goes on to its next check. That way
    // one run lists several broken paths.
    template <class T>
    void Has(const std::string& path) {
        SceneObject* o = scene().FindPath(path);
        ASSERT_NE(o, nullptr) << path;
        EXPECT_NE(o->Get<T>(), nullptr) << path << " lacks a " << typeid(T).name();
    }
    // For objects where no particular component is required. It passes whatever object sits at
    // that path, so it cannot notice two swapped siblings.
    void Exists(const std::string& path) { EXPECT_NE(scene().FindPath(path), nullptr) << path; }
};

TEST_F(SceneContractTest, ObjectsFoundByName) {
    Has<Undead_Creation_Sc>("Main");
    Has<AudioSource>("Main");
    // These labels are found by bare name, wherever they sit in the scene, so renaming one breaks
    // the lookup while moving it to another parent does not.
    for (const char* label :
         {"Income Text", "Parts Text", "Income per Sec Text", "Ads Timer Text"}) {
        SceneObject* o = scene().Find(label);
        ASSERT_NE(o, nullptr) << label;
        EXPECT_NE(o->Get<TextLabel>(), nullptr) << label;
    }
    EXPECT_NE(scene().Find("BrainsDirectional")->Get<ParticleEffect>(), nullptr);
    Has<Deliveryman_Sc>("Delivery Road/Deliveryman");
    Has<CharacterRig>("Delivery Road/Deliveryman");
    Has<Animator>("Delivery Road/Deliveryman");
    // Two steps by position: the third child of the deliveryman, then that child's first child.
    // Inserting a sibling before either one shifts the path.
    Exists("Delivery Road/Deliveryman/#2/#0");
    Has<Deliveryman_UI>("Deliveryman Gate");
    EXPECT_NE(scene().Find("Deliveryman Gate Text")->Get<TextLabel>(), nullptr);
    EXPECT_NE(scene().Find("Click Sound")->Get<AudioSource>(), nullptr);
    Has<BatAd_sc>("Main Camera/#0");
    EXPECT_FALSE(At("Main Camera/#0").ActiveSelf());  // the bat starts hidden
    EXPECT_NE(scene().Find("Piped Zombies"), nullptr);
    EXPECT_NE(scene().Find("Fabricator 1"), nullptr);
    Has<HUD_UI>("GUI");
}

TEST_F(SceneContractTest, TwentyFabricatorsWithTheirMarkers) {
    auto tagged = scene().FindAllWithTag("Fabricator");
    // The exact count matters to the end of this test: with twenty objects and twenty types that
    // must each be seen, no type can occur twice. Two machines of type 7, for example, would leave
    // some other type unseen.
    ASSERT_EQ(tagged.size(), 20u);
    // Twenty-one entries let a type from 1 to 20 be the index itself; entry 0 stays unused.
    std::vector<bool> seen(21, false);
    for (SceneObject* o : tagged) {
        Fabricator_Sc* f = o->Get<Fabricator_Sc>();
        ASSERT_NE(f, nullptr);
        // Both bounds must be asserted before the type is used as an index: a type of 21 would
        // write past the end of the vector.
        ASSERT_GE(f->type, 1);
        ASSERT_LE(f->type, 20);
        seen[f->type] = true;
        EXPECT_NE(o->Get<look_Sc>(), nullptr);
        // The label is the second child. The conditional turns a missing child into a null result,
        // so the check fails with a message instead of calling Get on nothing.
        EXPECT_NE(o->ChildAt({1}) ? o->ChildAt({1})->Get<TextLabel>() : nullptr, nullptr);
        for (size_t marker : {2u, 3u, 4u}) EXPECT_NE(o->Child(marker), nullptr);
    }
    for (int t = 1; t <= 20; ++t) EXPECT_TRUE(seen[t]) << t;
    // Ties the number in the name to the type for the first machine. The loop above shows that
    // each type exists, not which object carries it.
    EXPECT_EQ(scene().Find("Fabricator 1")->Get<Fabricator_Sc>()->type, 1);
}

TEST_F(SceneContractTest, ScreensUnderTheGui) {
    Has<Fabricator_UI_Sc>(GuiPath(GuiScreen::FabricatorScreen));
    Has<Ads_UI>(GuiPath(GuiScreen::AdsScreen));
    Has<Settings_UI_Sc>(GuiPath(GuiScreen::SettingsScreen));
    // The two save panels are children of the settings screen, found by position, so a new
    // settings row has to go after them or these paths must change with it.
    Has<SaveTransfer_UI>(GuiPath(GuiScreen::SettingsScreen) + "/#7");
    Has<EarlierSaves_UI>(GuiPath(GuiScreen::SettingsScreen) + "/#8");
    Has<Bat_Ads_UI_Sc>(GuiPath(GuiScreen::BatScreen));
    Has<Tutorial_Sc>(GuiPath(GuiScreen::Tutorial));
    Has<Cursor_Sc>(GuiPath(GuiScreen::Tutorial) + "/#0");
    Has<Offline_Income_Ui_Sc>(GuiPath(GuiScreen::OfflineIncomeScreen));
    Has<Rate_UI_Sc>(GuiPath(GuiScreen::RatingPrompt));
    // These screens must be inactive in the scene as loaded, before any frame is stepped here. The
    // tutorial is not in this list.
    for (GuiScreen screen :
         {GuiScreen::FabricatorScreen, GuiScreen::DeliverymanScreen, GuiScreen::AdsScreen,
          GuiScreen::ShopScreen, GuiScreen::SettingsScreen, GuiScreen::BatScreen,
          GuiScreen::OfflineIncomeScreen, GuiScreen::RatingPrompt})
        EXPECT_FALSE(At(GuiPath(screen)).ActiveSelf()) << GuiPath(screen);
}

TEST_F(SceneContractTest, ChildPathsTheScreensWriteTo) {
    // Gathered as full paths so that a failure names the exact label. A path that lands on a
    // sibling with its own TextLabel still passes, so after reordering a screen's children compare
    // the paths by hand too.
    const std::string texts[] = {// fabricator screen
                                 GuiPath(GuiScreen::FabricatorScreen) + "/#1/#1",
                                 GuiPath(GuiScreen::FabricatorScreen) + "/#2/#2/#0",
                                 GuiPath(GuiScreen::FabricatorScreen) + "/#2/#2/#1",
                                 GuiPath(GuiScreen::FabricatorScreen) + "/#3/#2/#0",
                                 GuiPath(GuiScreen::FabricatorScreen) + "/#3/#2/#1",
                                 GuiPath(GuiScreen::FabricatorScreen) + "/#4/#2/#0",
                                 GuiPath(GuiScreen::FabricatorScreen) + "/#4/#2/#1",
                                 GuiPath(GuiScreen::FabricatorScreen) + "/#7/#3/#0",
                                 GuiPath(GuiScreen::FabricatorScreen) + "/#9/#3/#1/#0/#0",
                                 GuiPath(GuiScreen::FabricatorScreen) + "/#9/#3/#1/#1/#0",
                                 GuiPath(GuiScreen::FabricatorScreen) + "/#9/#3/#1/#2/#0",
                                 // deliveryman screen
                                 GuiPath(GuiScreen::DeliverymanScreen) + "/#3/#2/#0",
                                 GuiPath(GuiScreen::DeliverymanScreen) + "/#3/#2/#1",
                                 GuiPath(GuiScreen::DeliverymanScreen) + "/#4/#2/#0",
                                 GuiPath(GuiScreen::DeliverymanScreen) + "/#4/#2/#1",
                                 GuiPath(GuiScreen::DeliverymanScreen) + "/#5/#3/#0",
                                 // settings and rating prompt
                                 GuiPath(GuiScreen::SettingsScreen) + "/#5/#1",
                                 GuiPath(GuiScreen::RatingPrompt) + "/#0/#2",
                                 // save file transfer: the message line, the question's text
                                 GuiPath(GuiScreen::SettingsScreen) + "/#7/#2",
                                 GuiPath(GuiScreen::SettingsScreen) + "/#7/#3/#0",
                                 // earlier saves: the message line, the question's text
                                 GuiPath(GuiScreen::SettingsScreen) + "/#8/#1/#2",
                                 GuiPath(GuiScreen::SettingsScreen) + "/#8/#1/#4/#0"};
    for (const std::string& path : texts) Has<TextLabel>(path);
    for (const std::string& path : {GuiPath(GuiScreen::FabricatorScreen) + "/#1/#0",
                                    GuiPath(GuiScreen::FabricatorScreen) + "/#1/#2",
                                    GuiPath(GuiScreen::FabricatorScreen) + "/#1/#3",
                                    GuiPath(GuiScreen::FabricatorScreen) + "/#9/#3/#1/#0/#1"})
        Has<Image>(path);
    // Each of the five slots is spread over two branches that share an index. For k = 3 the button
    // is "/#9/#2/#3", with its image, a plain object and its label as children 1, 2 and 3, while a
    // further image sits at "/#9/#1/#3". Adding or moving a slot means changing both branches
    // alike.
    for (int k = 0; k < 5; ++k) {
        std::string slot = GuiPath(GuiScreen::FabricatorScreen) + "/#9/#2/#" + std::to_string(k);
        Has<Button>(slot);
        Has<Image>(slot + "/#1");
        Exists(slot + "/#2");
        Has<TextLabel>(slot + "/#3");
        Has<Image>(GuiPath(GuiScreen::FabricatorScreen) + "/#9/#1/#" + std::to_string(k));
    }
    Exists(GuiPath(GuiScreen::FabricatorScreen) + "/#5/#3");
    Exists(GuiPath(GuiScreen::FabricatorScreen) + "/#5/#4");
    // This button is also the parent of one of the labels checked above, "/#9/#3/#1/#1/#0".
    Has<Button>(GuiPath(GuiScreen::FabricatorScreen) + "/#9/#3/#1/#1");
    for (int child = 1; child <= 4; ++child)
        Exists(GuiPath(GuiScreen::SettingsScreen) + "/#" + std::to_string(child));
    Exists(GuiPath(GuiScreen::RatingPrompt) + "/#1");
    Exists(GuiPath(GuiScreen::SettingsScreen) + "/#7/#3");
    // earlier saves: the list, one row per save the ring and the imports can keep
    Exists(GuiPath(GuiScreen::SettingsScreen) + "/#8/#1");
    // Equality, not a minimum: raising kMaxBackups without adding rows to the scene fails here,
    // and so does a leftover row after lowering it.
    EXPECT_EQ(At(GuiPath(GuiScreen::SettingsScreen) + "/#8/#1/#1").Children().size(),
              SaveBackups::kMaxBackups);
    // Each row is itself both button and image, and its first child is the label: row 0 is
    // "/#8/#1/#1/#0" with its text at "/#8/#1/#1/#0/#0".
    for (size_t row = 0; row < SaveBackups::kMaxBackups; ++row) {
        Has<Button>(GuiPath(GuiScreen::SettingsScreen) + "/#8/#1/#1/#" + std::to_string(row));
        Has<Image>(GuiPath(GuiScreen::SettingsScreen) + "/#8/#1/#1/#" + std::to_string(row));
        Has<TextLabel>(GuiPath(GuiScreen::SettingsScreen) + "/#8/#1/#1/#" + std::to_string(row) +
                       "/#0");
    }
}

// The route points are local to "Piped Zombies" and the machines sit where walkers start,
// so the two parents must move together; the brains burst at the route's end.
TEST_F(SceneContractTest, MachinesWalkersAndEffectsShareTheRoutesFrame) {
    SceneObject& fabricators = At("Fabricators");
    SceneObject& walkers = At("Piped Zombies");
    EXPECT_EQ(fabricators.WorldPosition(), walkers.WorldPosition());
    EXPECT_EQ(fabricators.WorldScale(), walkers.WorldScale());
    Vec3 at = walkers.WorldPosition(), scale = walkers.WorldScale();
    // Takes the route's end from the walkers' local frame to the world: scale first, then shift.
    // With a parent at (1, 2) and scale 2 it would be (1 + 38, 2 + 28.54) = (39, 30.54). Rotation
    // is not considered, and the two local numbers are written out here, so they must follow if
    // the route's end moves.
    Vec3 end{at.x + scale.x * 19.0f, at.y + scale.y * 14.27f, 0};
    Vec3 brains = At("BrainsDirectional").WorldPosition();
    // The tolerance absorbs float rounding in the product and sum; depth is not compared.
    EXPECT_NEAR(brains.x, end.x, 1e-3);
    EXPECT_NEAR(brains.y, end.y, 1e-3);
    EXPECT_NE(scene().Find("Deliveryman"), nullptr);
}

TEST_F(SceneContractTest, TheBeltHasFourSegmentsAndTheDripFallsIntoTheWater) {
    Has<Belt_Transition_Sc>("Belt");
    EXPECT_EQ(At("Belt").Children().size(), 4u);
    SceneObject& water = At("River");
    ASSERT_NE(water.Get<Collider>(), nullptr);
    EXPECT_TRUE(water.Get<Collider>()->isTrigger);
    EXPECT_NE(water.Get<Material>(), nullptr);
    EXPECT_NE(water.Get<WaterBehaviour>(), nullptr);
    SceneObject& drop = At("Drip");
    ASSERT_NE(drop.Get<Rigidbody>(), nullptr);
    ASSERT_NE(drop.Get<WaterDrip>(), nullptr);
    // The water's surface is the collider's centre plus half its height, taking the object's
    // position as the centre. With a centre at y = -3 and a height of 2 the surface is at -2, and
    // the drop has to start above that.
    const float top = water.WorldPosition().y + water.Get<Collider>()->height / 2;
    const float halfWidth = water.Get<Collider>()->width / 2;
    EXPECT_GT(drop.WorldPosition().y, top);
    // The drop must also hang between the water's left and right edges, or it would fall past it.
    EXPECT_LT(std::abs(drop.WorldPosition().x - water.WorldPosition().x), halfWidth);
    bool rippled = false;
    // At most 600 steps of a sixtieth, ten simulated seconds. The flag is read after each step and
    // ends the loop, so a ripple that fades again before the ten seconds are over still counts.
    for (int i = 0; i < 10 * 60 && !rippled; ++i) {  // longest pause plus a fall
        Run(1.0 / 60);
        rippled = water.Get<WaterBehaviour>()->effectEnabled;
    }
    EXPECT_TRUE(rippled);
}

TEST_F(SceneContractTest, ThePoolAndItsWalkerTemplate) {
    // The pool is reached through its static pointer, so this also shows that loading the scene
    // has set it.
    ASSERT_NE(ObjectPool::sharedinstance, nullptr);
    ObjectPool& pool = *ObjectPool::sharedinstance;
    ASSERT_NE(pool.objectToPool, nullptr);
    EXPECT_NE(pool.objectToPool->Get<Undead_Sc>(), nullptr);
    EXPECT_NE(pool.objectToPool->Get<CharacterRig>(), nullptr);
    EXPECT_NE(pool.objectToPool->Get<Animator>(), nullptr);
    EXPECT_GE(pool.objectToPool->localScale.x, 1.4f);  // no growth before the first stretch
    // Compares pointers: the parent must be the very object whose frame the route points use, the
    // one checked against "Fabricators" in the route test.
    EXPECT_EQ(pool.parent, scene().Find("Piped Zombies"));
    EXPECT_NE(SaveManager::In(scene()), nullptr);
}

TEST_F(SceneContractTest, EverySpriteASceneNamesIsInTheAssetSet) {
    std::string root = std::string(FOUNDRY_ROOT) + "/assets/sprites/";
    for (const char* name : {"MainScene", "StartScene"}) {
        // A session of its own for each scene, beside the one the fixture holds, because the start
        // scene has to be read as well.
        GameSession other(DefaultOptions());
        ASSERT_TRUE(other.LoadScene(name));
        for (SceneObject* o : other.scene()->AllObjects()) {
            // An object may carry an Image, a SpriteRenderer, both or neither; collecting first
            // lets one loop check whatever was found.
            std::vector<Sprite> named;
            if (auto* i = o->Get<Image>()) named.push_back(i->sprite);
            if (auto* r = o->Get<SpriteRenderer>()) named.push_back(r->sprite);
            for (const Sprite& s : named) {
                // An unset sprite is allowed and names no file to look for.
                if (s.IsNone()) continue;
                EXPECT_TRUE(std::filesystem::exists(root + s.Path() + ".svg"))
                    << o->Path() << ": " << s.Path();
            }
            if (auto* v = o->Get<VideoPlayer>()) {
                // A clip is a folder of numbered pictures. Just the first is looked for, so a gap
                // later in the sequence is not noticed here.
                EXPECT_TRUE(std::filesystem::exists(root + v->clip + "/0.svg")) << v->clip;
            }
        }
    }
}

TEST(StartSceneContract, TheStartScriptAndItsVideo) {
    GameSession::Options o;
    o.assets = std::string(FOUNDRY_ROOT) + "/assets";
    GameSession session(o);
    ASSERT_TRUE(session.LoadScene("StartScene"));
    SceneObject* start = session.scene()->FindPath("Start");
    ASSERT_NE(start, nullptr);
    ASSERT_NE(start->Get<StartSkript_SK>(), nullptr);
    // The script's video reference has to be set by loading alone, as no frame is stepped before
    // this check.
    EXPECT_NE(start->Get<StartSkript_SK>()->video, nullptr);
    // This test has no fixture to tidy up after it, so it clears the state kept in statics itself,
    // before the next test builds a session.
    GameSession::ResetClassState();
}

// Every scene the game ships loads and runs its first frames without a warning: a field the
// loader does not know, a value out of its range or a reference that leads nowhere is a
// fault of the scene file, found here rather than in a log nobody reads.
TEST(ShippedScenes, EachLoadsAndRunsWithoutAWarning) {
    const std::filesystem::path scenes = std::filesystem::path(FOUNDRY_ROOT) / "assets" / "scenes";
    // Taken from the folder, so a newly added scene is covered without touching this test;
    // "MainScene.json" gives the name "MainScene".
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(scenes))
        if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
    // With no names the loop below would check nothing and the test would pass.
    ASSERT_FALSE(names.empty()) << "no scene in " << scenes;
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        GameSession::Options o;
        o.assets = std::string(FOUNDRY_ROOT) + "/assets";
        GameSession session(o);
        ASSERT_TRUE(session.LoadScene(name));
        // A few frames are stepped before the log is read, so warnings from first updates are
        // caught together with those from loading.
        for (int frame = 0; frame < 3; ++frame) session.Step(1.0 / 60);
        // ADD_FAILURE does not stop the test, so each warning is listed, under the scene name from
        // the trace. Lines of other levels are not counted.
        for (const Log::Line& line : session.runtime().log.Lines())
            if (line.level == Log::Level::Warning) ADD_FAILURE() << line.text;
        // Clears static state before the next scene loads, so that one scene's leftovers cannot
        // hide or cause a warning in another.
        GameSession::ResetClassState();
    }
}

}  // namespace

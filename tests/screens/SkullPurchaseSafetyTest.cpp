// Skulls bought with money survive a crash: a purchase is acknowledged to the store only once
// the credited skulls are saved, and a purchase delivered again is credited once.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "LateSaveMedium.h"
#include "game/GameSession.h"
#include "persistence/SaveManager.h"
#include "platform/services/SaveStore.h"
#include "screens/GuiScreens.h"
#include "screens/MyStoreClass.h"
#include "screens/Tutorial_Sc.h"
#include "simulation/Undead_Creation_Sc.h"

namespace {

class SkullPurchaseSafetyTest : public ::testing::Test {
protected:
    std::filesystem::path dir;

    void SetUp() override {
        char templ[] = "/tmp/foundry-purchases-XXXXXX";
        ASSERT_NE(mkdtemp(templ), nullptr);
        dir = templ;
    }
    void TearDown() override {
        GameSession::ResetClassState();
        std::filesystem::remove_all(dir);
    }

    // A launch of the game whose save is `saved` (none when empty), on the same store.
    std::unique_ptr<GameSession> Launch(const std::string& saved = "",
                                        std::unique_ptr<MemorySaveMedium> medium = nullptr) {
        GameSession::ResetClassState();
        GameSession::Options o;
        o.assets = std::string(FOUNDRY_ROOT) + "/assets";
        o.purchasesFile = (dir / "purchases.json").string();
        auto s = std::make_unique<GameSession>(o);
        if (!medium) medium = std::make_unique<MemorySaveMedium>();
        if (!saved.empty()) medium->text = saved;
        s->runtime().saveStore.SetMedium(std::move(medium));
        EXPECT_TRUE(s->LoadMainScene());
        Game(*s).rated = true;
        s->scene()->FindPath(GuiPath(GuiScreen::Tutorial))->Get<Tutorial_Sc>()->phase = 29;
        s->Step(1.0 / 60);
        s->Step(1.0 / 60);  // connected; purchases still pending are delivered
        return s;
    }
    static Undead_Creation_Sc& Game(GameSession& s) {
        return *s.scene()->FindPath("Main")->Get<Undead_Creation_Sc>();
    }
    static MemorySaveMedium& Disk(GameSession& s) {
        return static_cast<MemorySaveMedium&>(s.runtime().saveStore.Medium());
    }
    static MyStoreClass& Wrapper(GameSession& s) {
        return *s.scene()->FindPath("GUI/Store")->Get<MyStoreClass>();
    }
    static void Buy(GameSession& s, const std::string& id) {
        Wrapper(s).BuyConsumable(id);
        s.runtime().store.Confirm();
        s.Step(1.0 / 60);
    }
    // The skulls of the game a launch on this save would start with.
    int SavedSkulls(GameSession& s) {
        if (!Disk(s).text) return -1;  // nothing saved
        auto next = Launch(*Disk(s).text);
        return Game(*next).skulls;
    }
    // The store offers every pending purchase again, as it does at each initialisation.
    static void Redeliver(GameSession& s) {
        ConfigurationBuilder catalogue;
        for (int i = 1; i <= 6; ++i)
            catalogue.AddProduct("skulls_" + std::to_string(i), ProductType::Consumable);
        s.runtime().store.Initialize(Wrapper(s), catalogue);
        s.Step(1.0 / 60);
    }
};

TEST_F(SkullPurchaseSafetyTest, ThePurchaseIsAcknowledgedOnlyWithTheCreditedSkullsSaved) {
    auto game = Launch();
    Game(*game).skulls = 40;
    Buy(*game, "skulls_2");
    EXPECT_EQ(Game(*game).skulls, 295);
    EXPECT_TRUE(game->runtime().store.PendingPurchases().empty());
    // Killed right after: the next launch starts from the save, with the skulls in it.
    EXPECT_EQ(SavedSkulls(*game), 295);
}

TEST_F(SkullPurchaseSafetyTest, AFailedSaveLeavesThePurchasePendingAndItIsCreditedOnceInThisRun) {
    auto game = Launch();
    Disk(*game).failWrites = true;  // the disk is full
    Buy(*game, "skulls_4");
    EXPECT_EQ(Game(*game).skulls, 1700);
    ASSERT_EQ(game->runtime().store.PendingPurchases().size(), 1u);
    EXPECT_TRUE(game->runtime().log.Contains(
        "Purchase skulls_4 credited but the game could not be saved; left pending"));

    Redeliver(*game);  // still unsaved: not credited again, still pending
    EXPECT_EQ(Game(*game).skulls, 1700);
    EXPECT_EQ(game->runtime().store.PendingPurchases().size(), 1u);

    Disk(*game).failWrites = false;
    Redeliver(*game);  // saved now: acknowledged, still credited once
    EXPECT_EQ(Game(*game).skulls, 1700);
    EXPECT_TRUE(game->runtime().store.PendingPurchases().empty());
    EXPECT_EQ(SavedSkulls(*game), 1700);
}

TEST_F(SkullPurchaseSafetyTest, APurchaseLeftPendingByACrashIsCreditedOnceAtTheNextLaunch) {
    std::string lastGoodSave;
    {
        auto game = Launch();
        Game(*game).skulls = 100;
        ASSERT_TRUE(SaveManager::In(*game->scene())->SaveNow());
        lastGoodSave = *Disk(*game).text;
        Disk(*game).failWrites = true;
        Buy(*game, "skulls_1");
        ASSERT_EQ(Game(*game).skulls, 160);
    }  // crashes: the 60 skulls never reached the save

    auto next = Launch(lastGoodSave);
    EXPECT_EQ(Game(*next).skulls, 160);
    EXPECT_TRUE(next->runtime().store.PendingPurchases().empty());

    auto third = Launch(*Disk(*next).text);
    EXPECT_EQ(Game(*third).skulls, 160);  // nothing left to deliver
}

TEST_F(SkullPurchaseSafetyTest, ALaterGoodSaveThenACrashStillCreditsThePurchaseOnce) {
    std::string saved;
    {
        auto game = Launch();
        Game(*game).skulls = 10;
        Disk(*game).failWrites = true;
        Buy(*game, "skulls_1");  // credited, its own save fails: left pending
        ASSERT_EQ(Game(*game).skulls, 70);
        Disk(*game).failWrites = false;
        ASSERT_TRUE(SaveManager::In(*game->scene())->SaveNow());  // the 30-second save
        saved = *Disk(*game).text;
    }  // crashes before the store heard the purchase was credited

    auto next = Launch(saved);  // the store delivers the purchase again
    EXPECT_EQ(Game(*next).skulls, 70);
    EXPECT_TRUE(next->runtime().store.PendingPurchases().empty());
    auto third = Launch(*Disk(*next).text);
    EXPECT_EQ(Game(*third).skulls, 70);
    EXPECT_TRUE(Wrapper(*third).CreditedUnacknowledged().empty());
}

TEST_F(SkullPurchaseSafetyTest, WhereSavesReachTheDiskLaterThePurchaseIsAcknowledgedOnceTheyDo) {
    std::optional<std::string> disk;
    {
        auto medium = std::make_unique<LateSaveMedium>();
        LateSaveMedium& late = *medium;
        auto game = Launch("", std::move(medium));
        Game(*game).skulls = 75;
        Buy(*game, "skulls_1");
        ASSERT_EQ(Game(*game).skulls, 135);
        game->Step(1.0 / 60);
        game->Step(1.0 / 60);
        EXPECT_EQ(game->runtime().store.PendingPurchases().size(), 1u) << "not on the disk yet";
        disk = late.disk;
    }  // killed: the save holding the skulls never reached the disk
    EXPECT_FALSE(disk.has_value());

    auto medium = std::make_unique<LateSaveMedium>();
    LateSaveMedium& late = *medium;
    auto next = Launch("", std::move(medium));  // the store delivers it again: credited once
    EXPECT_EQ(Game(*next).skulls, 60);
    EXPECT_EQ(next->runtime().store.PendingPurchases().size(), 1u);
    late.Flush();
    next->Step(1.0 / 60);
    EXPECT_TRUE(next->runtime().store.PendingPurchases().empty())
        << "acknowledged once on the disk";
    Redeliver(*next);
    EXPECT_EQ(Game(*next).skulls, 60);
    auto third = Launch(*late.disk);
    EXPECT_EQ(Game(*third).skulls, 60);
}

}  // namespace

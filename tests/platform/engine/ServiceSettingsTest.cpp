/*
 * Starts a whole game session on the real asset folder and checks that the settings there reach
 * the rewarded video and store services. One test only reads the configured values. The other
 * drives the session with steps of a sixtieth of a second, and listeners record what each service
 * reports back, so a service that is never stepped, or is stepped twice, shows up as missing or
 * surplus events.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/GameSession.h"

namespace {

GameSession::Options Assets() {
    GameSession::Options o;
    o.assets = std::string(FOUNDRY_ROOT) + "/assets";
    return o;
}

class Watcher : public IRewardedVideoListener {
public:
    // Events in order of arrival, flattened to text so that a test can compare order, placement
    // and result at once.
    std::vector<std::string> heard;
    void Ready(const std::string& p) override { heard.push_back("ready " + p); }
    void Started(const std::string& p) override { heard.push_back("started " + p); }
    void Finished(const std::string& p, ShowResult r) override {
        heard.push_back("finished " + p + " " + ToString(r));
    }
};

TEST(ServiceSettingsTest, TheAdvertisingGameIdAndTheStoreListingComeFromTheAssetSettings) {
    GameSession session{Assets()};
    Runtime& rt = session.runtime();
    EXPECT_FALSE(rt.rewardedVideo.ConfiguredGameId().empty());
    EXPECT_FLOAT_EQ(rt.rewardedVideo.ClipSeconds(), 5.0f);
    EXPECT_FALSE(rt.log.Contains("settings")) << "the settings file reads cleanly";
}

TEST(ServiceSettingsTest, EachSessionStepAdvancesBothServicesOnce) {
    GameSession session{Assets()};
    Runtime& rt = session.runtime();
    Watcher watcher;
    // Added before Initialize, so that the ready event of the first step is heard.
    rt.rewardedVideo.AddListener(watcher);
    ASSERT_TRUE(rt.rewardedVideo.Initialize(rt.rewardedVideo.ConfiguredGameId(), false));
    session.Step(1.0 / 60);
    EXPECT_EQ(watcher.heard, (std::vector<std::string>{"ready rewardedVideo"}));

    rt.rewardedVideo.Show("rewardedVideo");
    session.Step(1.0 / 60);
    EXPECT_EQ(watcher.heard.back(), "started rewardedVideo");
    // 5 * 60 + 2 is 302 steps, about 5.03 seconds: the five-second clip plus two spare steps for
    // rounding and for the events at its end.
    for (int i = 0; i < 5 * 60 + 2; ++i) session.Step(1.0 / 60);
    EXPECT_EQ(watcher.heard.size(), 4u);
    EXPECT_EQ(watcher.heard[2], "finished rewardedVideo Finished");
    rt.rewardedVideo.RemoveListener(watcher);

    // The listing of the settings prices the six skull packs.
    struct Listener : IStoreListener {
        // Stays null until OnInitialized runs, which the assertion after the step relies on.
        IStoreController* controller = nullptr;
        void OnInitialized(IStoreController& c, IExtensionProvider&) override { controller = &c; }
        void OnInitializeFailed(InitializationFailureReason) override {}
        PurchaseProcessingResult ProcessPurchase(const Product&) override {
            return PurchaseProcessingResult::Complete;
        }
        void OnPurchaseFailed(const Product&, PurchaseFailureReason) override {}
    } listener;
    ConfigurationBuilder b;
    for (int i = 1; i <= 6; ++i)
        b.AddProduct("skulls_" + std::to_string(i), ProductType::Consumable);
    rt.store.Initialize(listener, b);
    session.Step(1.0 / 60);
    ASSERT_NE(listener.controller, nullptr);
    for (int i = 1; i <= 6; ++i) {
        const Product* p = listener.controller->Products().WithID("skulls_" + std::to_string(i));
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(p->availableToPurchase);
        EXPECT_GT(p->metadata.localizedPrice, 0);
    }
    rt.store.RemoveListener(listener);
}

}  // namespace

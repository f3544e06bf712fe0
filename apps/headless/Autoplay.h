#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "PlayerModel.h"
#include "numbers/AlphabeticNotation.h"

class Scene;
class SceneObject;
class Undead_Creation_Sc;
class HUD_UI;
class Tutorial_Sc;
class Fabricator_UI_Sc;
class Fabricator_Sc;
class Deliveryman_UI;
class Offline_Income_Ui_Sc;
class Bat_Ads_UI_Sc;
class Ads_UI;

// A player for the headless game: taps the tutorial's pointer until the tutorial is over,
// then plays as its model says (PlayerModel.h), through the game's own screens: by default it
// keeps buying what it can afford (the next release, the cheapest level, the next research).
// Prints what it does to out.
class Autoplay {
public:
    explicit Autoplay(Scene& scene, PlayerModel model = PlayerModel::Autoplay,
                      std::FILE* out = stdout)
        : scene_(scene), model_(model), out_(out) {}
    // One decision; called once per game second. `when` prefixes the printed lines.
    void Act(long when);
    int Purchases() const { return purchases_; }
    // Collects the offline income on offer, once; the other models do it in Act. False when
    // none is offered.
    bool CollectOfflineIncome(long when);
    // All the offline income collected so far (tripled by a video where one was watched).
    double OfflineCollected() const { return offlineCollected_; }

private:
    bool PlayTutorial(long when);
    bool Release(long when);
    bool StartResearch(long when);
    bool BuyCheapestLevel(long when);
    bool NextLevelNeedsAllParts(Fabricator_Sc& f, bool anyAffordable);
    void Say(long when, const std::string& what);

    // The other models' turns.
    bool BuyAsModel(long when);
    bool WatchVideos(long when);
    bool FollowUpVideo(long when);
    bool OfferVideos(long when);
    bool BuyCheapestThing(long when);
    bool BuyBestPayback(long when);
    bool SaveForRelease(long when);
    // "/S" as the released fabricators hold their income now (read only).
    double PerSecond();
    // The saver stops buying levels once the next release is this many seconds of "/S" away.
    static constexpr double kSaverHorizon = 3600;
    std::vector<Fabricator_Sc*> Released();
    bool BuyLevel(Fabricator_Sc& f, AlphabeticNotation price, long when);
    bool BuyDeliveryman(AlphabeticNotation price, long when);

    // What the bot works with, looked up by path. The game removes no object from its scene
    // and only ever adds objects and components after the others, so once a look-up finds
    // something, the same look-up finds it again for as long as the scene lives.
    template <class T>
    T* Keep(T*& kept, const std::string& path);
    Fabricator_Sc* FabricatorNumber(int number);

    Scene& scene_;
    PlayerModel model_;
    std::FILE* out_;
    Undead_Creation_Sc* game_ = nullptr;
    HUD_UI* hud_ = nullptr;
    Tutorial_Sc* tutorial_ = nullptr;
    SceneObject* pointer_ = nullptr;
    Fabricator_UI_Sc* screen_ = nullptr;
    Deliveryman_UI* gate_ = nullptr;
    std::vector<Fabricator_Sc*> fabricators_;  // by number, 1 at index 0
    bool screenShown_ = false;                 // the bot has opened and closed its screen
    Offline_Income_Ui_Sc* offline_ = nullptr;
    Bat_Ads_UI_Sc* batScreen_ = nullptr;
    Ads_UI* boostScreen_ = nullptr;
    SceneObject* bat_ = nullptr;
    // The screen whose video the bot asked for and has not followed up yet.
    enum class Video { None, Offline, Bat, Boost, Research } pending_ = Video::None;
    int lastPhase_ = -2;
    int purchases_ = 0;
    double offlineCollected_ = 0;
};

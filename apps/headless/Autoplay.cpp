/*
 * Plays the game in place of a person, one decision per call of Act, through the game's own
 * screens. Act finds the game and HUD objects, gives the turn to the tutorial while it runs, then
 * follows the default buying order or hands over to BuyAsModel. Looked-up objects stay in members
 * that the buying helpers use untested, so the callers must have filled them first. Level
 * purchases count only if the level differs afterwards. A video spans several turns: pending_
 * remembers which screen asked for it until FollowUpVideo deals with the outcome.
 */
#include "Autoplay.h"

#include <cstdio>
#include <optional>

#include "bonuses/Ads_UI.h"
#include "bonuses/Bat_Ads_UI_Sc.h"
#include "bonuses/Offline_Income_Ui_Sc.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Scene.h"
#include "screens/Deliveryman_UI.h"
#include "screens/Fabricator_UI_Sc.h"
#include "screens/GuiScreens.h"
#include "screens/HUD_UI.h"
#include "screens/Tutorial_Sc.h"
#include "simulation/Deliveryman_Sc.h"
#include "simulation/Fabricator_Sc.h"
#include "simulation/Undead_Creation_Sc.h"

namespace {

// Null when the path leads to no object, so callers test the result before using it.
template <class T>
T* Find(Scene& scene, const std::string& path) {
    SceneObject* o = scene.FindPath(path);
    return o ? o->Get<T>() : nullptr;
}

// Strictly more than the price is needed: an income of 100 does not afford a price of 100, because
// the difference of 0 is not above 0.
bool Affords(const Undead_Creation_Sc& game, AlphabeticNotation price) {
    return static_cast<double>(game.income - price) > 0;
}

const std::string kFabricatorTag = "Fabricator";

}  // namespace

// Takes the member by reference and fills it on the first hit. A miss is not remembered, so an
// object that turns up later is still found on a later call.
template <class T>
T* Autoplay::Keep(T*& kept, const std::string& path) {
    if (!kept) kept = Find<T>(scene_, path);
    return kept;
}

// Number 3 is kept at index 2, and the list grows with nulls up to the number asked for. A null
// entry is looked up again on each call until the fabricator exists.
Fabricator_Sc* Autoplay::FabricatorNumber(int number) {
    auto find = [&] {
        return Find<Fabricator_Sc>(scene_, "Fabricators/Fabricator " + std::to_string(number));
    };
    // Numbers below 1 bypass the list: 0 would wrap to a huge unsigned index and make the resize
    // below fail.
    if (number < 1) return find();
    size_t at = static_cast<size_t>(number) - 1;
    if (at >= fabricators_.size()) fabricators_.resize(at + 1, nullptr);
    if (!fabricators_[at]) fabricators_[at] = find();
    return fabricators_[at];
}

void Autoplay::Say(long when, const std::string& what) {
    std::fprintf(out_, "t=%4lds  %s\n", when, what.c_str());
}

void Autoplay::Act(long when) {
    // Both must be found before anything else runs, since the methods called from here on read
    // game_ and hud_ without a test.
    auto* game = Keep(game_, "Main");
    auto* hud = Keep(hud_, "GUI");
    if (!game || !hud) return;
    if (PlayTutorial(when)) return;
    // The other models branch off ahead of the click lock test, because they also have to deal
    // with screens that may be holding that lock. BuyAsModel tests it later by itself.
    if (model_ != PlayerModel::Autoplay) {
        if (BuyAsModel(when)) ++purchases_;
        return;
    }
    // Screens the game opened by itself (offline income, rating prompt) are left alone:
    // the bot only acts while no screen holds the click lock.
    if (hud->disableUIClick) return;
    // The || chain stops at the first success, so a turn makes at most one purchase, with a
    // release preferred to research and research to a level.
    if (Release(when) || StartResearch(when) || BuyCheapestLevel(when)) ++purchases_;
}

// Returns true for as long as the tutorial runs, even in a turn without a tap, which keeps Act
// from buying meanwhile. A tutorial that cannot be found counts as over.
bool Autoplay::PlayTutorial(long when) {
    auto* tutorial = Keep(tutorial_, GuiPath(GuiScreen::Tutorial));
    if (!tutorial || tutorial->phase >= Tutorial_Sc::kOver) return false;
    // lastPhase_ starts at -2, below the lowest phase the command line accepts (-1), so the first
    // phase seen is printed too.
    if (tutorial->phase != lastPhase_) {
        lastPhase_ = tutorial->phase;
        Say(when, "tutorial phase " + std::to_string(tutorial->phase));
    }
    if (!pointer_) pointer_ = scene_.FindPath(GuiPath(GuiScreen::Tutorial) + "/#0");
    // An inactive pointer is not tapped; the turn passes and the next call tries again.
    if (pointer_ && pointer_->ActiveInHierarchy()) scene_.Tap(*pointer_);
    return true;
}

// Only the fabricator right after the highest one released is a candidate: with higestFabLvl at 3
// it is number 4. Needs game_ to be set.
bool Autoplay::Release(long when) {
    Undead_Creation_Sc* game = game_;
    int next = game->higestFabLvl + 1;
    auto* f = FabricatorNumber(next);
    if (!f || f->level > 0 || !Affords(*game, f->releasePrice)) return false;
    // Taken before the tap, so the printed price is the one that was asked whatever the tap
    // changes.
    std::string price = f->releasePrice.ToString();
    scene_.Tap(f->object());  // the fabricator's own tap releases it
    Say(when, "released fabricator " + std::to_string(next) + " (" +
                  Fabricator_UI_Sc::GetName(next) + ") for " + price);
    return true;
}

// One research runs at a time, so nothing starts while upgradeInProgress is set. Otherwise the
// first fabricator in tag order that qualifies gets its next research level.
bool Autoplay::StartResearch(long when) {
    Undead_Creation_Sc* game = game_;
    auto* screen = Keep(screen_, GuiPath(GuiScreen::FabricatorScreen));
    if (!screen || game->upgradeInProgress) return false;
    for (SceneObject* o : scene_.FindAllWithTag(kFabricatorTag)) {
        Fabricator_Sc* f = o->Get<Fabricator_Sc>();
        int n = f->researchLvl + 1;
        // With researchLvl at 2, n is 3, and the fabricator's level must have reached
        // GetUpgradeValue(3). The test for n > 5 comes before that call, so no value past 5 is
        // asked for.
        if (f->level < 1 || n > 5 || f->level < Fabricator_Sc::GetUpgradeValue(n)) continue;
        screen->Show(f);
        screen->OpenResearchScreen();
        screen->BuyresearchUpgrade(n);
        screen->CloseResearchScreen();
        screen->Exit();
        // The screen's purchase gives no result here, so success is read from the game: the
        // running upgrade must now be f. On failure the scan ends, and the caller can go on to buy
        // a level instead.
        if (game->upgradeInProgress != f) return false;
        Say(when,
            "started research " + std::to_string(n) + " on fabricator " + std::to_string(f->type));
        return true;
    }
    return false;
}

// Whether the next level of f would take all the parts the deliveryman brings, as the
// fabricator screen's marker shows it. Opening the screen for f and closing it again leaves
// only what the closed screen shows (every opening writes all of it anew), a click counted
// on the click sound, and the income figure of f refreshed for the boost in force. So once
// the bot has opened the screen for real (its first opening does more), it asks the screen
// without opening it whenever the close would bring everything back: the screen closed, the
// click lock clear, the input gate open. Without `asked` the answer is not needed.
bool Autoplay::NextLevelNeedsAllParts(Fabricator_Sc& f, bool asked) {
    Fabricator_UI_Sc& screen = *screen_;
    bool quiet = screenShown_ && Undead_Creation_Sc::enableInput && !hud_->disableUIClick &&
                 !screen.object().ActiveSelf() && screen.undeadArmy;
    // The real opening, taken until the screen has been seen active once and whenever a condition
    // above fails. The marker has to be read between Show and Exit.
    if (!quiet) {
        screen.Show(&f);
        screenShown_ = screenShown_ || screen.object().ActiveInHierarchy();
        bool all = screen.currentNextX >= Fabricator_UI_Sc::kMarkerRight;
        screen.Exit();
        return all;
    }
    // Done even when the answer is not asked for, as opening the screen would have refreshed the
    // income too. With asked false the result is false, which leaves the choice to the caller's
    // price comparison.
    f.CalculateIncome();
    return asked && screen.NextNeedsMarkerX(f) >= Fabricator_UI_Sc::kMarkerRight;
}

bool Autoplay::BuyCheapestLevel(long when) {
    Undead_Creation_Sc* game = game_;
    auto* screen = Keep(screen_, GuiPath(GuiScreen::FabricatorScreen));
    auto* gate = Keep(gate_, "Deliveryman Gate");
    HUD_UI* hud = hud_;
    if (!screen || !gate || !game->deliveryMan) return false;

    // The deliveryman first when the fabricators already need all he brings.
    std::optional<AlphabeticNotation> best;
    Fabricator_Sc* bestFabricator = nullptr;
    for (SceneObject* o : scene_.FindAllWithTag(kFabricatorTag)) {
        Fabricator_Sc* f = o->Get<Fabricator_Sc>();
        if (f->level < 1) continue;
        AlphabeticNotation price = f->GetNextPrice();
        // On equal prices the fabricator found first stays, because only a strictly lower price
        // replaces it.
        if (!best || static_cast<double>(*best - price) > 0) {
            best = price;
            bestFabricator = f;
        }
    }
    AlphabeticNotation manPrice = game->deliveryMan->GetNextPrice();
    // With no fabricator released there is nothing to compare, and the deliveryman is the only
    // candidate.
    bool manFirst = !bestFabricator;
    if (bestFabricator) {
        // The marker decides only when the fabricator is the cheaper and something is
        // affordable; otherwise both ways end alike.
        bool manCheaper = static_cast<double>(*best - manPrice) > 0;
        bool asked = !manCheaper && (Affords(*game, manPrice) || Affords(*game, *best));
        // The call stands left of the || on purpose: its side effects on the screen and the income
        // must happen even when manCheaper already settles the choice. Example: level 40,
        // deliveryman 50, income 45. The marker is asked, and if it is at the right edge he goes
        // first; he is not affordable, so the turn buys nothing and saves for him.
        manFirst = NextLevelNeedsAllParts(*bestFabricator, asked) || manCheaper;
    }
    if (manFirst) {
        if (!Affords(*game, manPrice)) return false;
        int before = game->deliveryMan->level;
        gate->Tapped();
        gate->BuyOne();
        gate->Exit();
        // An unchanged level means that the gate did not sell, so the turn is not counted as a
        // purchase.
        if (game->deliveryMan->level == before) return false;
        Say(when, "deliveryman to level " + std::to_string(game->deliveryMan->level) + " for " +
                      manPrice.ToString());
        return true;
    }
    // best holds a value here, since manFirst can only be false when a fabricator was found.
    if (!Affords(*game, *best)) return false;
    int before = bestFabricator->level;
    hud->disableUIClick = true;
    screen->Show(bestFabricator);
    screen->BuyOne();
    screen->Exit();
    if (bestFabricator->level == before) return false;
    Say(when, Fabricator_UI_Sc::GetName(bestFabricator->type) + " (fabricator " +
                  std::to_string(bestFabricator->type) + ") to level " +
                  std::to_string(bestFabricator->level) + " for " + best->ToString());
    return true;
}

// The price serves the affordability test and the printed line; the purchase itself is left to the
// screen's BuyOne. screen_, gate_ and deliveryMan must be set, as BuyAsModel makes sure. A true
// result can also mean that the deliveryman was bought instead of the level.
bool Autoplay::BuyLevel(Fabricator_Sc& f, AlphabeticNotation price, long when) {
    if (!Affords(*game_, price)) return false;
    int before = f.level;
    hud_->disableUIClick = true;  // as the fabricator's tap would
    screen_->Show(&f);
    if (screen_->currentNextX >= Fabricator_UI_Sc::kMarkerRight) {
        // The next level would need all the parts the deliveryman brings: him first.
        screen_->Exit();
        return BuyDeliveryman(game_->deliveryMan->GetNextPrice(), when);
    }
    screen_->BuyOne();
    screen_->Exit();
    if (f.level == before) return false;
    Say(when, Fabricator_UI_Sc::GetName(f.type) + " (fabricator " + std::to_string(f.type) +
                  ") to level " + std::to_string(f.level) + " for " + price.ToString());
    return true;
}

// Opens the gate, buys one level and closes it again, then compares levels to learn whether the
// purchase went through.
bool Autoplay::BuyDeliveryman(AlphabeticNotation price, long when) {
    if (!Affords(*game_, price)) return false;
    int before = game_->deliveryMan->level;
    gate_->Tapped();
    gate_->BuyOne();
    gate_->Exit();
    if (game_->deliveryMan->level == before) return false;
    Say(when, "deliveryman to level " + std::to_string(game_->deliveryMan->level) + " for " +
                  price.ToString());
    return true;
}

// The order is that of the tag search, which decides ties in the choices built on this list.
std::vector<Fabricator_Sc*> Autoplay::Released() {
    std::vector<Fabricator_Sc*> out;
    for (SceneObject* o : scene_.FindAllWithTag(kFabricatorTag))
        if (Fabricator_Sc* f = o->Get<Fabricator_Sc>(); f && f->level > 0) out.push_back(f);
    return out;
}

// Income divided twice by speed: an income of 100 at speed 2 adds 25. Nothing is refreshed, so the
// sum reflects the fields as they stand.
double Autoplay::PerSecond() {
    double total = 0;
    for (Fabricator_Sc* f : Released())
        total += static_cast<double>(f->income) / f->speed / f->speed;
    return total;
}

// Every model but the runner's own: collects what the game offers at launch, watches videos
// when it is the video watcher, then buys by its own rule while no screen holds the click lock.
bool Autoplay::BuyAsModel(long when) {
    // Collecting or watching uses up the turn but returns false, so that it is not counted as a
    // purchase.
    if (model_ == PlayerModel::Videos ? WatchVideos(when) : CollectOfflineIncome(when))
        return false;
    if (hud_->disableUIClick) return false;
    // Fills the members that the helpers below dereference; the test after it has to stay ahead of
    // the switch.
    screen_ = Keep(screen_, GuiPath(GuiScreen::FabricatorScreen));
    gate_ = Keep(gate_, "Deliveryman Gate");
    if (!screen_ || !gate_ || !game_->deliveryMan) return false;
    switch (model_) {
        case PlayerModel::Cheapest:
            return StartResearch(when) || BuyCheapestThing(when);
        case PlayerModel::Payback:
            return StartResearch(when) || BuyBestPayback(when);
        case PlayerModel::Saver:
            return StartResearch(when) || SaveForRelease(when);
        case PlayerModel::Idler:
            return false;
        // The video watcher lands here and buys in the default order once WatchVideos has nothing
        // to do.
        default:
            return Release(when) || StartResearch(when) || BuyCheapestLevel(when);
    }
}

bool Autoplay::CollectOfflineIncome(long when) {
    auto* offline = Keep(offline_, GuiPath(GuiScreen::OfflineIncomeScreen));
    if (!offline || !offline->object().ActiveSelf()) return false;
    // Read before the screen closes, so the total and the printed line do not depend on what
    // closing does to the field.
    AlphabeticNotation amount = offline->offlineIncome;
    offline->ExitWithoutAd();
    offlineCollected_ += static_cast<double>(amount);
    Say(when, "collected offline income " + amount.ToString());
    return true;
}

// True while a video plays or the bot dealt with one this turn.
bool Autoplay::WatchVideos(long when) {
    // While a clip plays pending_ stays untouched. Afterwards the old clip is followed up before a
    // new one is offered, since pending_ can hold only one.
    if (scene_.runtime().rewardedVideo.IsShowing()) return true;
    if (FollowUpVideo(when)) return true;
    return OfferVideos(when);
}

// After a clip: collect the reward the screen shows, or close a screen whose video did not pay.
bool Autoplay::FollowUpVideo(long when) {
    Video pending = pending_;
    // Cleared first, so one clip is followed up at most once whichever branch returns.
    pending_ = Video::None;
    auto resultShown = [](SceneObject& screen) {
        SceneObject* result = screen.Child(1);
        return screen.ActiveSelf() && result && result->ActiveSelf();
    };
    switch (pending) {
        case Video::Offline:
            // With the screen already gone there is nothing to collect, and false lets OfferVideos
            // use the same turn.
            if (!offline_->object().ActiveSelf()) return false;
            if (resultShown(offline_->object())) {
                AlphabeticNotation amount =
                    offline_->offlineIncome * Offline_Income_Ui_Sc::kVideoFactor;
                offline_->Exit();
                offlineCollected_ += static_cast<double>(amount);
                Say(when, "collected offline income " + amount.ToString() + " after a video");
                return true;
            }
            // The video did not pay, so the plain income is taken without the factor.
            return CollectOfflineIncome(when);
        case Video::Bat:
            if (!batScreen_->object().ActiveSelf()) return false;
            if (resultShown(batScreen_->object()))
                Say(when, "bat bonus " + batScreen_->rewardIncome.ToString() + " after a video");
            batScreen_->Exit();
            return true;
        case Video::Boost:
            if (boostScreen_->object().ActiveSelf()) {
                Say(when, "income boost ends in " +
                              std::to_string(static_cast<long>(
                                  (game_->bonusDateTimer - scene_.runtime().clock.Now())
                                      .TotalMinutes())) +
                              " minutes");
                boostScreen_->Exit();
            }
            return true;
        case Video::Research:
            if (screen_->object().ActiveSelf()) {
                // Closed from the innermost screen outwards, the reverse of the order in which
                // OfferVideos opened them.
                screen_->CloseSpeedUpResearchScreen();
                screen_->CloseResearchScreen();
                screen_->Exit();
            }
            return true;
        case Video::None:
            break;
    }
    return false;
}

bool Autoplay::OfferVideos(long when) {
    Runtime& rt = scene_.runtime();
    const std::string placement = "rewardedVideo";
    // Without a ready video the offline income is still collected, only without the factor.
    if (!rt.rewardedVideo.IsReady(placement)) return CollectOfflineIncome(when);
    auto* offline = Keep(offline_, GuiPath(GuiScreen::OfflineIncomeScreen));
    if (offline && offline->object().ActiveSelf()) {
        offline->ShowRewardedVideo();
        pending_ = Video::Offline;
        Say(when, "watches a video to triple the offline income");
        return true;
    }
    auto* bat = Keep(batScreen_, GuiPath(GuiScreen::BatScreen));
    if (bat && bat->object().ActiveSelf()) {
        bat->ShowRewardedVideo();
        pending_ = Video::Bat;
        Say(when, "watches the bat's video");
        return true;
    }
    // The offline and bat screens come before this test because they are already open and may hold
    // the lock themselves. Everything below starts from a free HUD.
    if (hud_->disableUIClick) return false;
    if (!bat_)
        if (SceneObject* camera = scene_.Find("Main Camera")) bat_ = camera->Child(0);
    if (bat_ && bat_->ActiveInHierarchy()) {
        // The tap is a turn of its own; if it opens the bat's screen, a later turn finds that
        // active above and asks for the video.
        scene_.Tap(*bat_);
        Say(when, "taps the bat");
        return true;
    }
    auto* boost = Keep(boostScreen_, GuiPath(GuiScreen::AdsScreen));
    double left = (game_->bonusDateTimer - rt.clock.Now()).TotalMinutes();
    // Asks only while another 60 minutes stay below max. If max were 120, 59 minutes left would
    // pass and 60 would not. An expired boost gives a negative value and passes.
    if (boost && left + 60 < boost->max) {
        hud_->OpenAdsUI();
        // pending_ is set only after the screen has really opened, otherwise a follow-up would
        // wait on a video never requested.
        if (!boost->object().ActiveSelf()) return false;
        boost->ShowRewardedVideo();
        pending_ = Video::Boost;
        Say(when, "watches a video for an hour of income boost");
        return true;
    }
    screen_ = Keep(screen_, GuiPath(GuiScreen::FabricatorScreen));
    Fabricator_Sc* running = game_->upgradeInProgress;
    // A video goes ahead with researchAds at 1 and researchLvl at 2, but not once both are 2.
    if (screen_ && running && running->researchAds < running->researchLvl &&
        Undead_Creation_Sc::enableInput) {
        hud_->disableUIClick = true;  // as the fabricator's tap would
        screen_->Show(running);
        screen_->OpenResearchScreen();
        screen_->ShowSpeedUpResearchScreen();
        screen_->ShowRewardedVideo();
        pending_ = Video::Research;
        Say(when,
            "watches a video to speed up research on fabricator " + std::to_string(running->type));
        return true;
    }
    return false;
}

// Compares each released fabricator's next level, the next release and the deliveryman. The one
// chosen is bought only if affordable; otherwise the turn passes and income builds up.
bool Autoplay::BuyCheapestThing(long when) {
    Fabricator_Sc* cheapest = nullptr;
    AlphabeticNotation best;
    auto consider = [&](Fabricator_Sc* f, AlphabeticNotation price) {
        if (!cheapest || static_cast<double>(best - price) > 0) {
            cheapest = f;
            best = price;
        }
    };
    for (Fabricator_Sc* f : Released()) consider(f, f->GetNextPrice());
    Fabricator_Sc* next = FabricatorNumber(game_->higestFabLvl + 1);
    bool nextLocked = next && next->level == 0;
    if (nextLocked) consider(next, next->releasePrice);
    AlphabeticNotation manPrice = game_->deliveryMan->GetNextPrice();
    // The deliveryman must be strictly cheaper to win, so at equal prices the fabricator or the
    // release goes first. He is also the fallback when neither exists.
    if (!cheapest || static_cast<double>(best - manPrice) > 0)
        return BuyDeliveryman(manPrice, when);
    if (cheapest == next && nextLocked) return Release(when);
    return BuyLevel(*cheapest, best, when);
}

// "/S" gained per price, of each level and of the next release. A level that would need all
// the parts the deliveryman brings is paid with his next level too: buying him comes first.
bool Autoplay::BuyBestPayback(long when) {
    Fabricator_Sc* best = nullptr;
    bool bestIsMan = false;
    double bestRatio = 0;
    auto rate = [](AlphabeticNotation income, float speed) {
        return static_cast<double>(income) / speed / speed;
    };
    auto consider = [&](Fabricator_Sc* f, bool man, AlphabeticNotation price, double gain) {
        double ratio = gain / static_cast<double>(price);
        // Until something has been considered neither marker is set, so the first candidate is
        // taken whatever its ratio, even a negative one.
        if (!(best || bestIsMan) || ratio > bestRatio) {
            best = man ? nullptr : f;
            bestIsMan = man;
            bestRatio = ratio;
        }
    };
    const AlphabeticNotation manPrice = game_->deliveryMan->GetNextPrice();
    // At least 1, so the division below never divides by zero.
    const int boost = std::max(game_->adsMultiplikator, 1);
    for (Fabricator_Sc* f : Released()) {
        // The current income carries the boost, so it is divided out before comparing. Income 200
        // under a boost of 2 at speed 2 gives 100 / 2 / 2 = 25; a next income of 120 at the same
        // speed gives 30. The gain is 5, which at a price of 50 is a ratio of 0.1.
        double gain = rate(f->GetNextIncome(), f->GetNextSpeed()) -
                      rate(f->income / static_cast<double>(boost), f->speed);
        bool needsMan =
            screen_->undeadArmy && screen_->NextNeedsMarkerX(*f) >= Fabricator_UI_Sc::kMarkerRight;
        // If that level needed the deliveryman at 150 as well, the ratio would fall to 5 / 200 =
        // 0.025. When such a candidate wins, only he is bought this turn and the level is weighed
        // afresh next time.
        consider(f, needsMan, needsMan ? f->GetNextPrice() + manPrice : f->GetNextPrice(), gain);
    }
    Fabricator_Sc* next = FabricatorNumber(game_->higestFabLvl + 1);
    bool nextLocked = next && next->level == 0;
    if (nextLocked)
        consider(next, false, next->releasePrice,
                 rate(next->GetNextIncome(), next->GetNextSpeed()));
    if (bestIsMan) return BuyDeliveryman(manPrice, when);
    if (!best) return false;
    if (best == next && nextLocked) return Release(when);
    return BuyLevel(*best, best->GetNextPrice(), when);
}

bool Autoplay::SaveForRelease(long when) {
    Fabricator_Sc* next = FabricatorNumber(game_->higestFabLvl + 1);
    // With no locked fabricator left there is nothing to save for.
    if (!next || next->level > 0) return BuyCheapestThing(when);
    if (Release(when)) return true;
    double missing = static_cast<double>(next->releasePrice - game_->income);
    double rate = PerSecond();
    // At 10 per second, 36000 missing is 3600 seconds away and the bot waits; 36010 is 3601 and it
    // buys something cheap meanwhile. A rate of 0 skips the division and buys, as waiting would
    // bring nothing.
    if (rate > 0 && missing / rate <= kSaverHorizon) return false;  // saving
    return BuyCheapestThing(when);
}

#pragma once

#include <string>

#include "numbers/AlphabeticNotation.h"
#include "platform/engine/Widgets.h"
#include "platform/services/DateTime.h"
#include "platform/services/RewardedVideo.h"

class Fabricator_Sc;
class Undead_Creation_Sc;
class HUD_UI;

// The fabricator screen on GuiScreen::FabricatorScreen: one screen for all fabricators, pointed at
// one by Show. Buys levels, releases the next fabricator in line, and runs the research panel
// (child 9) with its speed-up panel (9/3), paid in skulls or shortened by a video.
class Fabricator_UI_Sc : public ComponentOf<Fabricator_UI_Sc>, public IRewardedVideoListener {
public:
    Undead_Creation_Sc* undeadArmy = nullptr;  // found on "Main"
    Fabricator_Sc* undead = nullptr;           // the fabricator shown
    float currentNextX = 0;                    // next-level needs marker; 175 blocks purchases
    std::string gameId;  // empty: the ad service's configured id, taken at first activation
    std::string myPlacementId = "rewardedVideo";
    bool testMode = false;
    double updateTime = 0;   // seconds, unscaled: last refresh of the research panel
    double updateTime2 = 0;  // seconds, unscaled: last refresh of the price colour

    static constexpr Color32 kAffordable{255, 255, 255, 255};
    static constexpr Color32 kTooDear{255, 46, 0, 255};
    static constexpr int kAdTag = 4;  // the controller's `ad` while our video plays
    static constexpr const char* kMaxLevelText = "Max. Lvl.";  // the price label at the top
    static constexpr float kMarkerLeft = -265, kMarkerRight = 175, kMarkerY = 579;

    // A copy or a screen destroyed outside a scene must not leave the service a dangling
    // listener either.
    ~Fabricator_UI_Sc() override;

    void Created() override;
    void Activated() override;
    void PerFrame() override;
    void Destroyed() override;

    void Show(Fabricator_Sc* f);
    static std::string GetName(int type);
    void SetMultiplikator(int value);
    void BuyOne();
    void Exit();
    void CalculateNeedsSlider();
    void CalculateNextNeedsSlider();
    // Where the next-level marker stands for f: what Show leaves in currentNextX. Shows nothing.
    float NextNeedsMarkerX(const Fabricator_Sc& f) const;

    void OpenResearchScreen();
    void CloseResearchScreen();
    void BuyresearchUpgrade(int upgrade);
    void ShowSpeedUpResearchScreen();
    void CloseSpeedUpResearchScreen();
    int GetSpeedUpResearchCost();
    void BuySpeedUp();
    void ShowRewardedVideo();
    void Finished(const std::string& placementId, ShowResult result) override;

    // Research n takes this long (hours); any other n takes no time.
    static double ResearchHours(int upgrade);
    // "1H:1M" above an hour, else whole minutes: "59M".
    static std::string RemainingTimeText(TimeSpan left);
    // The shortest decimal form of a float: 2.2f gives "2.2", 2 gives "2".
    static std::string ShortestDecimal(float value);

private:
    SceneObject* At(std::initializer_list<size_t> path) const;
    TextLabel* Text(std::initializer_list<size_t> path) const;
    Image* ImageAt(std::initializer_list<size_t> path) const;
    void SetText(std::initializer_list<size_t> path, const std::string& text) const;
    void Click();
    void FindController();
    void Release(Fabricator_Sc& f);
    void ShowPortrait(const Fabricator_Sc& f);
    void ShowFigures(Fabricator_Sc& f);
    float NeedsMarkerX(AlphabeticNotation perSecondNeeds) const;
    void ColourPrice();
    void ShowSlot(size_t k);
    void TintSlot(size_t k, Color32 iconAndSecond, Color32 button);
    void ShowSpeedUpPanel(bool on);
    void FinishResearch();
    bool ResearchRunsOnShown() const;
    TimeSpan TimeLeft() const;
    void Listen();

    HUD_UI* hud_ = nullptr;
    AudioSource* click_ = nullptr;
    // The service we listen to, while registered. A copy is not registered.
    struct Registration {
        RewardedVideo* video = nullptr;
        Registration() = default;
        Registration(const Registration&) {}
        Registration& operator=(const Registration&) { return *this; }
    };
    Registration listening_;
};

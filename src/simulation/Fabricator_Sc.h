#pragma once

#include "numbers/AlphabeticNotation.h"
#include "persistence/SaveBounds.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Widgets.h"
#include "platform/services/DateTime.h"
#include "simulation/Undead_Creation_Sc.h"

class look_Sc;
class HUD_UI;
class Pulse;
class Fabricator_UI_Sc;

// A fabricator: turns parts into walkers on its production timer. Locked (level 0) until
// the fabricator screen releases it; each level raises needs, income and price.
// Between production steps and marker looks it sleeps (SleepUntil): code that changes its
// level or speed calls SetType or GetSpeed, research calls SetArmour, anything else the hook
// reads (multiplikator, a level set without SetType) calls Wake; the change shows at once.
class Fabricator_Sc : public ComponentOf<Fabricator_Sc> {
public:
    Undead_Creation_Sc* undeadArmy = nullptr;  // the controller on "Main"
    TextLabel* partsText = nullptr;            // "Parts Text"
    int level = 0;                             // 0: locked; persisted
    int researchLvl = 0;                       // completed research levels, 0 to 5; persisted
    int researchAds = -1;   // researchLvl at the last speed-up by video, -1: none; persisted
    float speed = 1;        // seconds, base production interval, from GetSpeed
    int type = 0;           // 1 to 20, set in the scene
    double updateTime = 0;  // seconds, unscaled: last production step

private:
    // What every frame reads sits together, near the start of the object.
    SceneObject* upgradeMarker_ = nullptr;  // child 5
    Pulse* machinePulse_ = nullptr;         // on child 0
    int shownLevel_ = -1;                   // level the machine last showed
    double progressTime_ = -1;              // seconds, unscaled: last marker refresh

public:
    AlphabeticNotation releasePrice;  // set by SetType while locked
    AlphabeticNotation needs;         // parts per walker
    AlphabeticNotation income;        // income per walker, with boost and research bonus
    int multiplikator = 1;            // levels one purchase buys
    DateTime upgradeDatetime;         // end of this fabricator's running research; persisted
    Sprite empty;                     // blank sprite of the armour slots that stay empty
    look_Sc* look = nullptr;          // the appearance generator on the same object
    ArmourSet armour{};               // 0-11 armour slots, 12 helmet, 13 primary melee weapon

    void Created() override;
    void FirstFrame() override;
    // The production timer.
    void PerFrame() override;
    // Opens the fabricator screen for this fabricator when the click lock is clear.
    void Tapped() override;

    // Recomputes every level-dependent value and refreshes the markers.
    void SetType();
    void CalculateIncome();
    void GetSpeed();
    float GetNextSpeed() const;
    AlphabeticNotation GetNextIncome() const;
    AlphabeticNotation GetNextNeeds() const;
    AlphabeticNotation GetNextPrice() const;
    AlphabeticNotation GetReleasePrice() const;
    // The highest level of this type: beyond it its values leave the double range.
    int MaxLevel() const { return SaveBounds::MaxFabricatorLevel(type); }
    // Buying multiplikator more levels stays within MaxLevel.
    bool NextLevelsInReach() const { return multiplikator <= MaxLevel() - level; }

    // The per-type table of this fabricator's type.
    double GetBaseNeedsValue() const;
    double GetPowNeedsValue() const;
    double GetBasePriceValue() const;
    double GetPowPriceValue() const;
    double GetBaseIncomeValue() const;
    double GetPowIncomeValue() const;

    // The research table: level needed to start research level upgrade, and its bonus in
    // percent (1 for research level 0 and any other value).
    static int GetUpgradeValue(int upgrade);
    static float GetUpgradeBonusValue(int upgrade);
    // The speed table.
    static float SpeedOfLevel(int level);

    // Refreshes the markers and, when createUndead, performs a production step.
    void UpdateFabricator(bool createUndead);
    // Rebuilds armour from researchLvl.
    void SetArmour();

private:
    bool NextInLine() const;
    float ResearchFactor() const;
    // What the player sees only: the machine bumps when its level rises, and a marker
    // stands over it while the next purchase is affordable.
    void ShowProgress(double now);
    void SleepUntilDue();

    TextLabel* levelLabel_ = nullptr;       // child 1
    SceneObject* needsMarker_ = nullptr;    // child 2
    SceneObject* releaseMarker_ = nullptr;  // child 3
    SceneObject* lockMarker_ = nullptr;     // child 4
    struct NextPrice {
        bool valid = false;
        int type = 0, multiplikator = 0, level = 0;
        AlphabeticNotation price;
    };
    mutable NextPrice nextPrice_;                   // the last GetNextPrice and what it used
    HUD_UI* hud_ = nullptr;                         // on "GUI"
    Fabricator_UI_Sc* fabricatorScreen_ = nullptr;  // GuiScreen::FabricatorScreen
};

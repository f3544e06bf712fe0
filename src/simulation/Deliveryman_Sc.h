#pragma once

#include "numbers/AlphabeticNotation.h"
#include "persistence/SaveBounds.h"
#include "platform/engine/Math.h"
#include "platform/engine/Widgets.h"

// The deliveryman on "Deliveryman": his level and the load and speed that follow from it.
// The controller walks him.
class Deliveryman_Sc : public ComponentOf<Deliveryman_Sc> {
public:
    AlphabeticNotation partsIncome;  // parts per delivery
    float speed = 0;                 // world units per movement tick
    int level = 0;                   // 0: not hired
    Vec3 deliverymanTargetLocation{84.51f, 39.1f, -51.18f};
    bool delivery = true;  // on his way to the drop point with a load
    int multiplikator = 1;

    void Created() override;
    void FirstFrame() override;

    AlphabeticNotation GetIncome() const;
    float GetSpeed() const;
    AlphabeticNotation GetNextIncome() const;
    AlphabeticNotation GetNextPrice() const;
    float GetNextSpeed() const;
    static float GetRealSpeed(float speed);
    float GetRealSpeed() const { return GetRealSpeed(speed); }
    void SetType();
    // The highest level: beyond it his price leaves the double range.
    static constexpr int MaxLevel() { return SaveBounds::kMaxDeliverymanLevel; }
    // Buying multiplikator more levels stays within MaxLevel.
    bool NextLevelsInReach() const { return multiplikator <= MaxLevel() - level; }

    // The walking speed of a level's tier.
    static float SpeedOfLevel(int level);

private:
    TextLabel* gateText_ = nullptr;  // "Deliveryman Gate Text"
};

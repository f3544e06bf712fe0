/*
 * Derives the deliveryman's income, speed and upgrade price from his level, by exponential curves
 * and a table of steps. The GetNext methods work out the figures multiplikator levels ahead and
 * change nothing. SetType brings the stored partsIncome and the gate label in line with the level.
 */
#include "simulation/Deliveryman_Sc.h"

#include <cmath>
#include <string>

#include "platform/engine/Scene.h"

namespace {
constexpr double kE = 2.718281828459045;

// The exponent is level × a float constant in single precision, widened afterwards.
double Grow(int levels, float rate) {
    float exponent = static_cast<float>(levels) * rate;
    return std::pow(kE, static_cast<double>(exponent));
}
}  // namespace

void Deliveryman_Sc::Created() {
    if (SceneObject* o = scene().Find("Deliveryman Gate Text")) gateText_ = o->Get<TextLabel>();
}

void Deliveryman_Sc::FirstFrame() {
    partsIncome = GetIncome();
    speed = GetSpeed();
    SetType();
}

AlphabeticNotation Deliveryman_Sc::GetIncome() const {
    return AlphabeticNotation(824.0 * Grow(level, 0.0498f));
}

AlphabeticNotation Deliveryman_Sc::GetNextIncome() const {
    return AlphabeticNotation(824.0 * Grow(level + multiplikator, 0.0498f));
}

AlphabeticNotation Deliveryman_Sc::GetNextPrice() const {
    AlphabeticNotation total = AlphabeticNotation::zero();
    // Each level bought is priced separately: from level 4 with multiplikator 2, levels 5 and 6
    // cost about 3.85 + 4.15 = 8.01.
    for (int i = 1; i <= multiplikator; ++i)
        total = total + AlphabeticNotation(static_cast<double>(2.649f) * Grow(level + i, 0.075f));
    return total;
}

float Deliveryman_Sc::SpeedOfLevel(int level) {
    // Limits are exclusive and tested from the top; levels 26 to 50 fall through to the last line.
    if (level > 1000) return 0.4f;
    if (level > 500) return 0.35f;
    if (level > 250) return 0.33f;
    if (level > 100) return 0.31f;
    if (level > 50) return 0.29f;
    if (level < 26) return 0.25f;
    return 0.27f;
}

float Deliveryman_Sc::GetSpeed() const {
    return SpeedOfLevel(level);
}

float Deliveryman_Sc::GetNextSpeed() const {
    return GetRealSpeed(SpeedOfLevel(level + multiplikator));
}

float Deliveryman_Sc::GetRealSpeed(float speed) {
    // Inverse, so a higher speed gives a smaller figure: 0.25 becomes about 12, 0.4 about 7.5.
    float perHundred = 100.0f / speed;
    return perHundred * 0.03f;
}

void Deliveryman_Sc::SetType() {
    partsIncome = GetIncome();
    if (gateText_) gateText_->text = std::to_string(level);
}

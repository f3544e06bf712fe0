// The walkers' route: raising a walker and the state machine of its stretches.
#include "persistence/SaveBounds.h"
#include "platform/engine/Effects.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Scene.h"
#include "screens/Tutorial_Sc.h"
#include "simulation/ObjectPool.h"
#include "simulation/Undead_Creation_Sc.h"
#include "simulation/Undead_Sc.h"
#include "simulation/look_Sc.h"

namespace {
// Types stand in four rows of five. Type 7 has (7 - 1) / 5 = 1 and (7 - 1) % 5 = 1, so it rises at
// x -10.69 and y -11.94.
constexpr float kColumnX[5] = {-18.7f, -10.69f, -2.55f, 5.43f, 13.45f};
struct Row {
    float startY, lineY, endY;
};
constexpr Row kRows[4] = {
    {2.84f, -3.78f, -3.62f},
    {-11.94f, -21.23f, -21.23f},
    {-29.91f, -39.16f, -39.16f},
    {-48.12f, -57.27f, -57.27f},
};
constexpr float kRouteZ = -49.9f;
constexpr float kLastStretchZ = -48.59f;
constexpr float kRowEndX = -28.68f;
const Vec3 kTopPoint{-28.68f, 8.3f, -49.9f};
constexpr float kReentryX = -29.71f;
constexpr float kReentryLowY = 13.18f, kReentryHighY = 15.17f;
const Vec3 kEndPoint{19.0f, 14.27f, -48.59f};
constexpr int kLastStretchLimit = 14;  // more than this many walking: cash in at the row end

// Guards both tables: type 0 would index column -1, and type 21 would index a fifth row.
bool ValidType(int type) {
    return type >= 1 && type <= 20;
}
const Row& RowOf(int type) {
    return kRows[(type - 1) / 5];
}
float ColumnXOf(int type) {
    return kColumnX[(type - 1) % 5];
}
}  // namespace

// Gives up on the walker but not on its income: without a pool, a free object or an Undead_Sc the
// amount is paid at once. The type has to be set before GetPath, because the first stretch takes
// its position from it.
void Undead_Creation_Sc::CreateUndead(int type, AlphabeticNotation walkerIncome, look_Sc* look,
                                      const ArmourSet& armour) {
    SceneObject* o = nullptr;
    if (ObjectPool* pool = ObjectPool::sharedinstance)
        o = pool->GetPooledObject(static_cast<int>(undeadArmy.size()), type, higestFabLvl);
    else
        runtime().log.Warning("CreateUndead: no object pool in the scene");
    Undead_Sc* u = o ? o->Get<Undead_Sc>() : nullptr;
    if (!u) {
        if (o) runtime().log.Warning("CreateUndead: the pooled object has no Undead_Sc");
        CashInIncome(walkerIncome);
        return;
    }
    o->SetActive(true);
    undeadArmy.Join(*u);
    u->type = type;
    if (look && u->model) look->CreateUndeadLook(*u->model);
    u->ArmourUp(armour);
    u->income = walkerIncome;
    GetPath(*u);
}

void Undead_Creation_Sc::CashInIncome(AlphabeticNotation walkerIncome) {
    EarnIncome(walkerIncome);
    statistics.CashedIn();
    // A payment changes the total but not the rate, so the costlier "/S" recomputation is skipped.
    RefreshIncomeText(false);
}

void Undead_Creation_Sc::CashIn(Undead_Sc& undead) {
    // Leaves the army before the object goes inactive, since inactive objects are what the pool
    // hands out again.
    undeadArmy.Leave(undead);
    CashInIncome(undead.income);
    undead.object().SetActive(false);
    if (incomePulse_) incomePulse_->Play();
}

void Undead_Creation_Sc::GetPath(Undead_Sc& u) {
    undeadArmy.Reroute(u, *this);
}

// Sets up the stretch that u.state names: rising, leaving along the row, climbing to the top
// point, re-entering small at a random height, the last walk, and the pay-out.
void Undead_Creation_Sc::NextStretch(Undead_Sc& u) {
    SceneObject& o = u.object();
    switch (u.state) {
        case 0:
            if (ValidType(u.type)) {
                o.localPosition = {ColumnXOf(u.type), RowOf(u.type).startY, kRouteZ};
                u.targetLocation = {ColumnXOf(u.type), RowOf(u.type).lineY, kRouteZ};
            } else {
                o.localPosition = {0, 0, kRouteZ};
                u.targetLocation = o.localPosition;
            }
            u.speed = 0.4f;
            o.localRotation = rotation180;
            u.StartStandingAnimation();
            break;
        case 1:
            if (ValidType(u.type)) u.targetLocation = {kRowEndX, RowOf(u.type).endY, kRouteZ};
            u.speed = 0.1f;
            break;
        case 2:
            // With 14 on the way a fifteenth still passes; the next one is cashed in here. It
            // returns before the increment, so it is not counted.
            if (walkingZombies > kLastStretchLimit) {
                CashIn(u);
                return;
            }
            ++walkingZombies;
            u.targetLocation = kTopPoint;
            u.speed = 0.3f;
            o.localRotation = rotation0;
            break;
        case 3:
            o.localScale = {0.1f, 0.1f, 0.1f};
            o.localPosition = {kReentryX, runtime().random.Range(kReentryLowY, kReentryHighY),
                               kLastStretchZ};
            break;
        case 4:
            u.targetLocation = kEndPoint;
            u.speed = 0.15f;
            u.StartWalkAnimation();
            break;
        case 5:
            // Balances the increment in state 2; without it the limit would soon cash in each
            // walker at the row end.
            --walkingZombies;
            CashIn(u);
            if (brainRain) brainRain->Play();
            // The income is still readable after CashIn, which only hides the object.
            if (cashInText_) cashInText_->Show("+" + u.income.ToString());
            if (tutorial && tutorial->phase == 3) tutorial->SetPhase(true);
            break;
        default:
            break;
    }
}

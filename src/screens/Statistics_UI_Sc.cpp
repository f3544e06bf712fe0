/*
 * Fills the rows of a panel with text made from the controller's statistics. Open writes the
 * figures and then activates the panel, and PerFrame writes them again as they age; both go
 * through ShowFigures, which stamps the time of writing. Value picks the text by row index, and
 * Duration turns seconds into a short form.
 */
#include "screens/Statistics_UI_Sc.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/engine/Runtime.h"
#include "platform/engine/Scene.h"
#include "simulation/Undead_Creation_Sc.h"

namespace {
constexpr std::size_t kRowsChild = 2;
constexpr std::size_t kValueChild = 1;  // within a row
constexpr double kRefresh = 1;          // seconds between two writings while shown

std::string TwoUnits(long long big, const char* bigUnit, long long small, const char* smallUnit) {
    char text[48];
    std::snprintf(text, sizeof text, "%lld%s %02lld%s", big, bigUnit, small, smallUnit);
    return text;
}
}  // namespace

void Statistics_UI_Sc::Created() {
    if (SceneObject* o = scene().Find("Main")) controller_ = o->Get<Undead_Creation_Sc>();
    if (SceneObject* o = scene().Find("Click Sound")) clickSound_ = o->Get<AudioSource>();
}

void Statistics_UI_Sc::PerFrame() {
    const double now = runtime().clock.RealtimeSinceStartup();
    // The age counts from the last writing, so the one Open has just made is not repeated on the
    // next frame.
    if (now - shownAt_ >= kRefresh) ShowFigures();
}

void Statistics_UI_Sc::PlayClick() {
    if (clickSound_) clickSound_->Play();
}

void Statistics_UI_Sc::Open() {
    PlayClick();
    // Written before the panel is activated, so it does not appear with the figures of its
    // previous showing.
    ShowFigures();
    object().SetActive(true);
}

void Statistics_UI_Sc::Exit() {
    PlayClick();
    object().SetActive(false);
}

void Statistics_UI_Sc::ShowFigures() {
    // Stamped even when there is no controller, so PerFrame waits a full interval before trying
    // again.
    shownAt_ = runtime().clock.RealtimeSinceStartup();
    if (!controller_) return;
    SceneObject* rows = object().Child(kRowsChild);
    for (std::size_t i = 0; rows && i < kRowCount; ++i)
        if (SceneObject* v = rows->ChildAt({i, kValueChild}))
            if (auto* label = v->Get<TextLabel>())
                label->SetText(Value(controller_->statistics, i));
}

// The cases follow the order of kRows, so a caption moved or added there needs its case changed
// here too.
std::string Statistics_UI_Sc::Value(const PlayerStatistics& s, std::size_t row) {
    switch (row) {
        case 0:
            return Duration(s.secondsPlayed);
        case 1:
            return s.incomeEarned.ToString();
        case 2:
            return std::to_string(s.walkersCashedIn);
        case 3:
            return std::to_string(s.skullsEarned);
        case 4:
            return std::to_string(s.skullsSpent);
        case 5:
            return s.bestIncomePerSecond.ToString() + "/S";
        case 6:
            return s.offlineIncomeCollected.ToString();
        case 7:
            return std::to_string(s.videosWatched);
        default:
            return "";
    }
}

std::string Statistics_UI_Sc::Duration(double seconds) {
    const auto total = static_cast<long long>(std::floor(std::max(0.0, seconds)));
    // Each is the whole duration in that unit, not a remainder: 183840 seconds are 51 hours or 2
    // days, and 51 % 24 gives "2d 03h".
    const long long minutes = total / 60, hours = total / 3600, days = total / 86400;
    if (days > 0) return TwoUnits(days, "d", hours % 24, "h");
    if (hours > 0) return TwoUnits(hours, "h", minutes % 60, "m");
    if (minutes > 0) return TwoUnits(minutes, "m", total % 60, "s");
    return std::to_string(total) + "s";
}

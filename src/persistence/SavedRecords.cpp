/*
 * Turns the live objects of a scene into records of named properties and reads such records back
 * into the objects. The readers walk the stored properties in a loop and assign those they know by
 * name. The range checks throw on a bad value, and Take turns the throw into a line in problems,
 * so one bad property does not stop the rest of its record from loading. Rules that join two
 * fields run after the loop, when both have their final values. Walkers come back as plain
 * WalkerState values, not as live objects. CheckRunningResearch compares the controller with a
 * fabricator, so both must have been read before it runs.
 */
#include "persistence/SavedRecords.h"

#include <cmath>
#include <iterator>
#include <set>

#include "persistence/SaveBounds.h"
#include "platform/engine/Scene.h"
#include "screens/MyStoreClass.h"
#include "screens/Settings_UI_Sc.h"
#include "screens/Tutorial_Sc.h"
#include "simulation/Deliveryman_Sc.h"
#include "simulation/Fabricator_Sc.h"
#include "simulation/PlayerStatistics.h"
#include "simulation/Undead_Creation_Sc.h"
#include "simulation/Undead_Sc.h"

namespace SavedRecords {

namespace {

// Reports by throwing, so a check that fails inside an assignment's right-hand side leaves the
// field untouched. The text names only the property; whoever catches it, Take or ReadArmy, puts
// the record's name in front.
[[noreturn]] void Unsound(const SaveProperty& p, const std::string& why) {
    throw SaveValueError("property \"" + p.Name() + "\": " + why);
}

// Both ends of the range are allowed. The limits are 64-bit, so a caller can pass any 32-bit
// limit, INT32_MAX included, without narrowing.
std::int32_t IntIn(const SaveProperty& p, std::int64_t min, std::int64_t max) {
    std::int32_t v = p.AsInt();
    if (v < min || v > max)
        Unsound(p, std::to_string(v) + " is outside " + std::to_string(min) + ".." +
                       std::to_string(max));
    return v;
}

// Both ends of the range are allowed, as in IntIn.
double DoubleIn(const SaveProperty& p, double min, double max) {
    double v = p.AsDouble();
    // Written as "not inside" rather than "below or above" because of NaN: every comparison with
    // NaN is false, so the inner test fails and the value is refused. With v < min || v > max a
    // NaN would pass.
    if (!(v >= min && v <= max))
        Unsound(p, std::to_string(v) + " is outside " + std::to_string(min) + ".." +
                       std::to_string(max));
    return v;
}

// A big number the game can hold: 0 <= coefficient < 1000, |magnitude| <= a million.
AlphabeticNotation Amount(const SaveProperty& p) {
    // ReadBigNumber checks types only; the ranges are added here. Values that go into the game's
    // fields should come through this function.
    AlphabeticNotation a = ReadBigNumber(p.AsRecord());
    // The upper end is excluded: 999.5 passes, 1000 does not. The negated form refuses NaN too, as
    // in DoubleIn.
    if (!(a.coefficient >= 0 && a.coefficient < SaveBounds::kMaxCoefficient))
        Unsound(p, "coefficient " + std::to_string(a.coefficient) + " is outside 0..<1000");
    // Tested against both limits instead of taking the absolute value, which would overflow for
    // the lowest int.
    if (a.magnitude > SaveBounds::kMaxMagnitude || a.magnitude < -SaveBounds::kMaxMagnitude)
        Unsound(p, "magnitude " + std::to_string(a.magnitude) + " is beyond a million");
    return a;
}

// Each float widens to double exactly, which ReadVec3 relies on to get the same float back.
SaveRecord WriteVec3(Vec3 v) {
    SaveRecord r;
    r.WriteDouble("x", v.x).WriteDouble("y", v.y).WriteDouble("z", v.z);
    return r;
}

// Floats are saved widened to double, so narrowing gives back the same float.
Vec3 ReadVec3(const SaveProperty& p, double limit) {
    // Built in a local, so an unsound axis throws before the caller's vector is touched: it is
    // replaced whole or not at all. An axis that is not stored keeps the value Vec3 starts with.
    Vec3 v;
    SaveRecord r = p.AsRecord();  // properties refer into r: keep it alive while reading
    for (const SaveProperty& c : r.Properties()) {
        // Picks the axis the property belongs to. Any other name gives null and is skipped without
        // a problem.
        float* at = c.Name() == "x"   ? &v.x
                    : c.Name() == "y" ? &v.y
                    : c.Name() == "z" ? &v.z
                                      : nullptr;
        // The limit is symmetric, so negative values pass here. A caller that needs positive ones
        // must check that itself, as ReadWalker does for the scale. The range is checked on the
        // double, before narrowing.
        if (at) *at = static_cast<float>(DoubleIn(c, -limit, limit));
    }
    return v;
}

// Runs read; an unsound value is reported under the record's name and leaves the field as it was.
template <class F>
void Take(const std::string& record, Problems& problems, F&& read) {
    // One try for each call: the callers wrap a single property at a time, so the loop around Take
    // goes on with the next one. read must assign only after its checks have passed, or the
    // promise that the field stays as it was is lost.
    try {
        read();
    } catch (const SaveValueError& e) {
        problems.push_back(record + ": " + e.what());
    } catch (const nlohmann::json::exception& e) {
        // The typed reads check before they convert; should one still throw, it is unsound too.
        problems.push_back(record + ": " + e.what());
    }
}

// A fabricator is stored by its path in the scene, not by an id, so the path must lead to the same
// object when the game is loaded. Null becomes an empty reference, which ReadController reads back
// as no research running.
std::optional<SaveReference> ReferenceTo(const Fabricator_Sc* f) {
    if (!f) return std::nullopt;
    return SaveReference{f->object().Path(), "Fabricator_Sc"};
}

}  // namespace

// ---------------------------------------------------------------- big numbers

SaveRecord WriteBigNumber(const AlphabeticNotation& value) {
    // When the coefficient counts as zero the magnitude is dropped as well, so a zero has a single
    // stored form, (0, 0).
    SaveRecord r;
    // A coefficient that is not finite counts as zero; JSON cannot hold it anyway.
    if (AlphabeticNotation::CountsAsZero(value.coefficient))
        r.WriteDouble("coefficient", 0.0).WriteInt("magnitude", 0);
    else
        r.WriteDouble("coefficient", value.coefficient).WriteInt("magnitude", value.magnitude);
    return r;
}

// Catches nothing itself: a property of the wrong type throws through to the caller. Coefficient
// and magnitude are not range-checked here; Amount does that.
AlphabeticNotation ReadBigNumber(const SaveRecord& record) {
    AlphabeticNotation a;  // (0, 0); the fields are set directly, never normalised
    for (const SaveProperty& p : record.Properties()) {
        if (p.Name() == "coefficient")
            a.coefficient = p.AsDouble();
        else if (p.Name() == "magnitude")
            a.magnitude = p.AsInt();
    }
    return a;
}

// Goes through AlphabeticNotation so that both number types share one stored form and one
// treatment of zero.
SaveRecord WriteBigNumber(const LargeNumber& value) {
    AlphabeticNotation a;
    a.coefficient = value.coefficient;
    a.magnitude = value.magnitude;
    return WriteBigNumber(a);
}

// Like ReadBigNumber this leaves the ranges unchecked and may throw; a caller has to handle both.
LargeNumber ReadLargeNumber(const SaveRecord& record) {
    AlphabeticNotation a = ReadBigNumber(record);
    LargeNumber n;
    n.coefficient = a.coefficient;
    n.magnitude = a.magnitude;
    return n;
}

// ---------------------------------------------------------------- walkers

SaveRecord WriteWalker(const Undead_Sc& w) {
    SaveRecord r;
    const SceneObject& o = w.object();
    r.WriteInt("state", w.state)
        .WriteRecord("targetLocation", WriteVec3(w.targetLocation))
        .WriteInt("type", w.type)
        .WriteDouble("speed", w.speed)
        .WriteRecord("income", WriteBigNumber(w.income))
        .WriteRecord("position", WriteVec3(o.localPosition))
        .WriteRecord("scale", WriteVec3(o.localScale));
    return r;
}

// Unlike the readers that use Take, this one lets the first unsound property throw, so a walker is
// returned complete or not at all. ReadArmy catches the throw and leaves out that one walker.
WalkerState ReadWalker(const SaveRecord& record) {
    WalkerState w;
    for (const SaveProperty& p : record.Properties()) {
        const std::string& n = p.Name();
        if (n == "state")
            w.state = IntIn(p, 0, SaveBounds::kMaxWalkerState);
        else if (n == "targetLocation")
            w.targetLocation = ReadVec3(p, SaveBounds::kMaxCoordinate);
        else if (n == "type")
            w.type = IntIn(p, SaveBounds::kMinWalkerType, SaveBounds::kMaxWalkerType);
        else if (n == "speed")
            w.speed = static_cast<float>(
                DoubleIn(p, SaveBounds::kMinWalkerSpeed, SaveBounds::kMaxWalkerSpeed));
        else if (n == "income")
            w.income = Amount(p);
        else if (n == "position")
            w.position = ReadVec3(p, SaveBounds::kMaxCoordinate);
        else if (n == "scale")
            w.scale = ReadVec3(p, SaveBounds::kMaxWalkerScale);
    }
    // IntIn sees the type only when it is stored. A record without one keeps the default 0, below
    // the lowest type, and is caught here.
    if (w.type < SaveBounds::kMinWalkerType || w.type > SaveBounds::kMaxWalkerType)
        throw SaveValueError("a walker without a type from 1 to 20");
    // ReadVec3 lets zero and negative axes through, so they are refused here. A record with no
    // scale at all keeps the default 1.4 on each axis and passes.
    if (!(w.scale.x > 0 && w.scale.y > 0 && w.scale.z > 0))
        throw SaveValueError("a walker with a scale of 0 or less");
    // Without a speed it never reaches the end of its stretch, and holds its place in the army.
    if (!(w.speed >= SaveBounds::kMinWalkerSpeed)) throw SaveValueError("a walker without a speed");
    return w;
}

// ---------------------------------------------------------------- statistics

namespace {
// A count kept in a double: a whole number from 0 to 2^53, where every one is exact.
std::int64_t CountIn(const SaveProperty& p) {
    // The range check must come before the cast below: converting NaN or a double too large for 64
    // bits to an integer is undefined.
    const double v = DoubleIn(p, 0, static_cast<double>(SaveBounds::kMaxCount));
    // For 2.5, floor gives 2, the two differ and the value is refused; 2.0 passes.
    if (v != std::floor(v)) Unsound(p, std::to_string(v) + " is not a whole number");
    return static_cast<std::int64_t>(v);
}
}  // namespace

SaveRecord WriteStatistics(const PlayerStatistics& s) {
    SaveRecord r;
    r.WriteDouble("secondsPlayed", s.secondsPlayed)
        .WriteRecord("incomeEarned", WriteBigNumber(s.incomeEarned))
        .WriteDouble("walkersCashedIn", static_cast<double>(s.walkersCashedIn))
        .WriteDouble("skullsEarned", static_cast<double>(s.skullsEarned))
        .WriteDouble("skullsSpent", static_cast<double>(s.skullsSpent))
        .WriteRecord("bestIncomePerSecond", WriteBigNumber(s.bestIncomePerSecond))
        .WriteRecord("offlineIncomeCollected", WriteBigNumber(s.offlineIncomeCollected))
        .WriteDouble("videosWatched", static_cast<double>(s.videosWatched));
    return r;
}

// Each figure has its own Take, so an unsound one costs only itself. When ReadController calls
// this from inside its own Take, the inner one has already caught such errors and the outer one
// does not report them again.
void ReadStatistics(const SaveRecord& record, PlayerStatistics& s, const std::string& where,
                    Problems& problems) {
    for (const SaveProperty& p : record.Properties()) {
        const std::string& n = p.Name();
        Take(where, problems, [&] {
            if (n == "secondsPlayed")
                s.secondsPlayed = DoubleIn(p, 0, SaveBounds::kMaxSecondsPlayed);
            else if (n == "incomeEarned")
                s.incomeEarned = Amount(p);
            else if (n == "walkersCashedIn")
                s.walkersCashedIn = CountIn(p);
            else if (n == "skullsEarned")
                s.skullsEarned = CountIn(p);
            else if (n == "skullsSpent")
                s.skullsSpent = CountIn(p);
            else if (n == "bestIncomePerSecond")
                s.bestIncomePerSecond = Amount(p);
            else if (n == "offlineIncomeCollected")
                s.offlineIncomeCollected = Amount(p);
            else if (n == "videosWatched")
                s.videosWatched = CountIn(p);
        });
    }
}

// ---------------------------------------------------------------- controller

namespace {
// The multiplier in force at the save moment: the boost tick sets it up to a second after the
// boost has ended, and a save in between stores the multiplier of the boost that is over.
int MultiplierAt(const Undead_Creation_Sc& g, DateTime saved) {
    // The comparison is strict: a save at the very moment the boost ends stores the lowest
    // multiplier. With a boost ending at 12:00:00 and a save half a second later, adsMultiplikator
    // may still be 2, yet 1 is stored. ReadController applies the same strict test to the stored
    // dates; if the two differed, a save at the exact end could be refused on loading.
    return saved < g.bonusDateTimer ? g.adsMultiplikator : SaveBounds::kMinAdsMultiplikator;
}
}  // namespace

SaveRecord WriteController(const Undead_Creation_Sc& g, DateTime offlineDate) {
    g.SyncArmy();  // the walkers' objects hold where the last tick left them
    std::vector<SaveRecord> army;
    army.reserve(g.undeadArmy.size());
    // Null entries are skipped, so a walker's place in the stored list can be lower than its place
    // in undeadArmy.
    for (const Undead_Sc* u : g.undeadArmy)
        if (u) army.push_back(WriteWalker(*u));
    // The offlineDate passed in, not the one in g, is both stored and used to choose the
    // multiplier. The two have to agree, because ReadController judges the multiplier by the
    // stored date.
    SaveRecord r;
    r.WriteList("undeadArmy", std::move(army))
        .WriteInt("skulls", g.skulls)
        .WriteBool("rated", g.rated)
        .WriteReference("upgradeInProgress", ReferenceTo(g.upgradeInProgress))
        .WriteRecord("parts", WriteBigNumber(g.parts))
        .WriteRecord("income", WriteBigNumber(g.income))
        .WriteDateTime("bonusDateTimer", g.bonusDateTimer)
        .WriteInt("adsMultiplikator", MultiplierAt(g, offlineDate))
        .WriteDateTime("offlineDate", offlineDate)
        .WriteRecord("statistics", WriteStatistics(g.statistics));
    return r;
}

namespace {
// The army list: each walker that is sound, in order. An unsound walker is left out alone, and so
// are the walkers past the highest army limit (no game has more on the way).
std::vector<WalkerState> ReadArmy(const SaveProperty& p, const std::string& where,
                                  Problems& problems) {
    // Throws when the property is not a list. The Take in ReadController then reports it, and the
    // army there stays unassigned.
    std::vector<SaveRecord> list = p.AsList();
    const auto most = static_cast<size_t>(SaveBounds::kMaxMaxZombies);
    if (list.size() > most) {
        // Walkers are counted from 0. If the limit were 3, a list of 5 would keep walkers 0 to 2
        // and report "walkers 3 on".
        problems.push_back(where + ": property \"undeadArmy\": " + std::to_string(list.size()) +
                           " walkers, more than the highest army limit of " + std::to_string(most) +
                           "; walkers " + std::to_string(most) + " on are left out");
        // Cut before the walkers are read, so the surplus gives the one line above and no further
        // line for each walker in it.
        list.resize(most);
    }
    std::vector<WalkerState> walkers;
    walkers.reserve(list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        // A try of its own instead of Take, so the line can name the walker. The number is its
        // place in the stored list: with walker 2 of 0 to 4 unsound, the result holds four walkers
        // and the line still says 2.
        try {
            walkers.push_back(ReadWalker(list[i]));
        } catch (const SaveValueError& e) {
            problems.push_back(where + ": property \"undeadArmy\": walker " + std::to_string(i) +
                               " left out: " + e.what());
        } catch (const nlohmann::json::exception& e) {
            problems.push_back(where + ": property \"undeadArmy\": walker " + std::to_string(i) +
                               " left out: " + e.what());
        }
    }
    return walkers;
}
}  // namespace

void ReadController(const SaveRecord& record, Undead_Creation_Sc& g, Scene& scene,
                    std::optional<std::vector<WalkerState>>& army, Problems& problems) {
    const std::string where = "Main/Undead_Creation_Sc";
    // Kept so that a refused multiplier can be put back after the loop, when the field has already
    // been overwritten.
    const int multiplierBefore = g.adsMultiplikator;
    // Tells a stored 2 from a 2 the field already held: only a value taken from this record is
    // judged below.
    bool multiplierRead = false;
    for (const SaveProperty& p : record.Properties()) {
        const std::string& n = p.Name();
        Take(where, problems, [&] {
            if (n == "undeadArmy") {
                // An empty stored list still assigns army, to an empty vector. When the property
                // is absent or not a list, army keeps what the caller passed, so the caller can
                // tell "no walkers" from "nothing read".
                army = ReadArmy(p, where, problems);
            } else if (n == "skulls") {
                g.skulls = IntIn(p, SaveBounds::kMinSkulls, INT32_MAX);
            } else if (n == "rated") {
                g.rated = p.AsBool();
            } else if (n == "upgradeInProgress") {
                std::optional<SaveReference> ref = p.AsReference();
                // An empty reference is a sound value and means that no research runs. The return
                // leaves only the lambda; the loop goes on with the next property.
                if (!ref) {
                    g.upgradeInProgress = nullptr;
                    return;
                }
                // Another component name, a path that leads nowhere and an object without a
                // fabricator all end as a null f, and so as the same problem. The field is
                // assigned only after that check.
                SceneObject* o =
                    ref->component == "Fabricator_Sc" ? scene.FindPath(ref->object) : nullptr;
                Fabricator_Sc* f = o ? o->Get<Fabricator_Sc>() : nullptr;
                if (!f) Unsound(p, "no fabricator at \"" + ref->object + "\" in this scene");
                g.upgradeInProgress = f;
            } else if (n == "parts") {
                g.parts = Amount(p);
            } else if (n == "income") {
                g.income = Amount(p);
            } else if (n == "bonusDateTimer") {
                g.bonusDateTimer = p.AsDateTime();
            } else if (n == "adsMultiplikator") {
                g.adsMultiplikator =
                    IntIn(p, SaveBounds::kMinAdsMultiplikator, SaveBounds::kMaxAdsMultiplikator);
                multiplierRead = true;
            } else if (n == "offlineDate") {
                g.offlineDate = p.AsDateTime();
            } else if (n == "statistics") {
                // A statistics property that is not a record throws here, before any figure is
                // read, and is reported under the controller's name.
                ReadStatistics(p.AsRecord(), g.statistics, where + "/statistics", problems);
            }
        });
    }
    // The doubled income belongs to a running boost: the game saves 2 only while its boost still
    // ran at the save moment (the saved offlineDate). Without one, the time away would be paid
    // double from the end of a boost that never was.
    if (multiplierRead && g.adsMultiplikator == 2 && !(g.offlineDate < g.bonusDateTimer)) {
        // This test has to wait for the end of the loop: offlineDate is stored after
        // adsMultiplikator, and comparing earlier would use the date from before loading. A 2 with
        // a boost that ended at 10:00 and a save at 10:05 is refused.
        problems.push_back(where +
                           ": property \"adsMultiplikator\": 2 with no boost running when saved");
        g.adsMultiplikator = multiplierBefore;
    }
}

// Example with the limit of 8 hours: at 10:00 a boost ending at 20:00 is cut to 18:00, while one
// ending at 18:00 exactly is kept. The line goes to notes, not to problems.
void CheckBoost(Undead_Creation_Sc& g, DateTime now, Problems& notes) {
    const DateTime latest = now.AddMinutes(SaveBounds::kMaxBoostMinutes);
    if (!(g.bonusDateTimer > latest)) return;
    // A clock turned back after the boost was bought: the boost would run for as long again.
    notes.push_back("Main/Undead_Creation_Sc: the boost ended at " + g.bonusDateTimer.ToString() +
                    ", more than " + std::to_string(SaveBounds::kMaxBoostMinutes / 60) +
                    " hours from now; it ends at " + latest.ToString());
    // Assigned last, because the note above still prints the old end.
    g.bonusDateTimer = latest;
}

// ---------------------------------------------------------------- fabricators, deliveryman

SaveRecord WriteFabricator(const Fabricator_Sc& f) {
    SaveRecord r;
    r.WriteInt("level", f.level)
        .WriteInt("researchLvl", f.researchLvl)
        .WriteInt("researchAds", f.researchAds)
        .WriteDateTime("upgradeDatetime", f.upgradeDatetime);
    return r;
}

void CheckRunningResearch(Undead_Creation_Sc& g, Problems& problems) {
    Fabricator_Sc* f = g.upgradeInProgress;
    if (!f) return;
    // The tests run in order, and the first that holds gives the reason in the report: a
    // fabricator that fails both is reported for its research levels. One that fails neither
    // leaves the function with the research still running.
    std::string why;
    if (f->researchLvl >= SaveBounds::kMaxResearchLvl)
        why = "which has all " + std::to_string(SaveBounds::kMaxResearchLvl) + " research levels";
    else if (f->level < 1)
        why = "which is not released";
    else
        return;
    problems.push_back(
        "Main/Undead_Creation_Sc: property \"upgradeInProgress\": a research runs on " +
        f->object().Path() + ", " + why);
    // Only the controller's pointer is cleared. The fabricator keeps its levels and its
    // upgradeDatetime.
    g.upgradeInProgress = nullptr;
}

void ReadFabricator(const SaveRecord& record, Fabricator_Sc& f, Problems& problems) {
    // The object's path is part of the name, so the lines of several fabricators can be told
    // apart.
    const std::string where = f.object().Path() + "/Fabricator_Sc";
    // Restored below if the stored value turns out to be higher than the research level.
    const int adsBefore = f.researchAds;
    bool adsRead = false;
    for (const SaveProperty& p : record.Properties()) {
        const std::string& n = p.Name();
        Take(where, problems, [&] {
            if (n == "level")
                f.level = IntIn(p, 0, f.MaxLevel());
            else if (n == "researchLvl")
                f.researchLvl = IntIn(p, 0, SaveBounds::kMaxResearchLvl);
            else if (n == "researchAds") {
                f.researchAds = IntIn(p, SaveBounds::kMinResearchAds, SaveBounds::kMaxResearchLvl);
                adsRead = true;
            } else if (n == "upgradeDatetime")
                f.upgradeDatetime = p.AsDateTime();
        });
    }
    // The speed-up by video records the research level it was watched at, which only rises.
    if (adsRead && f.researchAds > f.researchLvl) {
        // Compared after the loop, so the result does not depend on which of the two was stored
        // first. A researchLvl of 3 accepts a researchAds of 3 and refuses 5. If researchLvl was
        // itself unsound, the comparison uses the level the field held before, so researchAds can
        // be refused along with it.
        problems.push_back(where + ": property \"researchAds\": " + std::to_string(f.researchAds) +
                           " is above researchLvl " + std::to_string(f.researchLvl));
        f.researchAds = adsBefore;
    }
}

SaveRecord WriteDeliveryman(const Deliveryman_Sc& man) {
    SaveRecord r;
    r.WriteInt("level", man.level);
    return r;
}

void ReadDeliveryman(const SaveRecord& record, Deliveryman_Sc& man, Problems& problems) {
    const std::string where = man.object().Path() + "/Deliveryman_Sc";
    for (const SaveProperty& p : record.Properties())
        Take(where, problems, [&] {
            if (p.Name() == "level") man.level = IntIn(p, 0, Deliveryman_Sc::MaxLevel());
        });
}

// ---------------------------------------------------------------- settings, tutorial

SaveRecord WriteSettings(const Settings_UI_Sc& s) {
    // The notation is stored as the number of its enum value, so reordering NumberNotation would
    // change the meaning of existing saves.
    SaveRecord r;
    r.WriteBool("musicOn", s.musicOn)
        .WriteBool("soundOn", s.soundOn)
        .WriteInt("maxZombies", s.maxZombies)
        .WriteInt("numberNotation", static_cast<std::int32_t>(s.numberNotation))
        .WriteBool("batterySaver", s.batterySaver);
    return r;
}

void ReadSettings(const SaveRecord& record, Settings_UI_Sc& s, Problems& problems) {
    const std::string where = s.object().Path() + "/Settings_UI_Sc";
    for (const SaveProperty& p : record.Properties()) {
        const std::string& n = p.Name();
        // The number for numberNotation is checked before it is cast, so one without an entry in
        // kNumberNotations never becomes an enum value. With three entries, 0 to 2 pass and 3 is
        // refused. The table and the enum must therefore keep the same length and order.
        Take(where, problems, [&] {
            if (n == "musicOn")
                s.musicOn = p.AsBool();
            else if (n == "soundOn")
                s.soundOn = p.AsBool();
            else if (n == "maxZombies")
                s.maxZombies = IntIn(p, SaveBounds::kMinMaxZombies, SaveBounds::kMaxMaxZombies);
            else if (n == "numberNotation")
                s.numberNotation = static_cast<NumberNotation>(
                    IntIn(p, 0, static_cast<std::int32_t>(std::size(kNumberNotations)) - 1));
            else if (n == "batterySaver")
                s.batterySaver = p.AsBool();
        });
    }
}

SaveRecord WriteTutorial(const Tutorial_Sc& t) {
    SaveRecord r;
    r.WriteInt("phase", t.phase);
    return r;
}

void ReadTutorial(const SaveRecord& record, Tutorial_Sc& t, Problems& problems, Problems& notes) {
    const std::string where = t.object().Path() + "/Tutorial_Sc";
    for (const SaveProperty& p : record.Properties())
        Take(where, problems, [&] {
            if (p.Name() != "phase") return;
            // Held in a local until it is final, so the tutorial never sees a phase above
            // kPhaseOver.
            std::int32_t phase = IntIn(p, SaveBounds::kMinPhase, SaveBounds::kMaxPhaseOver);
            if (phase > SaveBounds::kPhaseOver) {
                // A higher phase is accepted and not treated as damage, so it goes to notes. A
                // stored 30 is noted as loading as 29. The line is built before phase is
                // overwritten, since it shows both numbers.
                notes.push_back(where + ": phase " + std::to_string(phase) + " loads as " +
                                std::to_string(SaveBounds::kPhaseOver) + " (tutorial over)");
                phase = SaveBounds::kPhaseOver;
            }
            t.phase = phase;
        });
}

// ---------------------------------------------------------------- store

SaveRecord WriteStore(const MyStoreClass& store) {
    // With no purchase waiting, an empty list is still written. On loading, the store is then
    // handed an empty set, which differs from an absent property, where it is not called at all.
    std::vector<SaveRecord> ids;
    for (const std::string& id : store.CreditedUnacknowledged()) {
        SaveRecord r;
        r.WriteString("transactionID", id);
        ids.push_back(r);
    }
    SaveRecord r;
    r.WriteList("creditedPurchases", ids);
    return r;
}

void ReadStore(const SaveRecord& record, MyStoreClass& store, Problems& problems) {
    const std::string where = store.object().Path() + "/MyStoreClass";
    for (const SaveProperty& p : record.Properties())
        Take(where, problems, [&] {
            if (p.Name() != "creditedPurchases") return;
            // The ids are gathered here first and handed over together. If one entry has the wrong
            // type, the throw skips the hand-over, the store keeps the set it had and the whole
            // list counts as one problem. An id stored twice is kept once.
            std::set<std::string> ids;
            for (const SaveRecord& entry : p.AsList())
                for (const SaveProperty& q : entry.Properties())
                    if (q.Name() == "transactionID") ids.insert(q.AsString());
            store.SetCreditedUnacknowledged(std::move(ids));
        });
}

}  // namespace SavedRecords

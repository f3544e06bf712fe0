#include "persistence/SavedRecords.h"

#include <cmath>
#include <set>

#include "persistence/SaveBounds.h"
#include "platform/Scene.h"
#include "screens/MyStoreClass.h"
#include "screens/Settings_UI_Sc.h"
#include "screens/Tutorial_Sc.h"
#include "simulation/Deliveryman_Sc.h"
#include "simulation/Fabricator_Sc.h"
#include "simulation/Undead_Creation_Sc.h"
#include "simulation/Undead_Sc.h"

namespace SavedRecords {

namespace {

[[noreturn]] void Unsound(const SaveProperty& p, const std::string& why) {
    throw SaveValueError("property \"" + p.Name() + "\": " + why);
}

std::int32_t IntIn(const SaveProperty& p, std::int64_t min, std::int64_t max) {
    std::int32_t v = p.AsInt();
    if (v < min || v > max)
        Unsound(p, std::to_string(v) + " is outside " + std::to_string(min) + ".." +
                       std::to_string(max));
    return v;
}

double DoubleIn(const SaveProperty& p, double min, double max) {
    double v = p.AsDouble();
    if (!(v >= min && v <= max))
        Unsound(p, std::to_string(v) + " is outside " + std::to_string(min) + ".." +
                       std::to_string(max));
    return v;
}

// A big number the game can hold: 0 <= coefficient < 1000, |magnitude| <= a million.
AlphabeticNotation Amount(const SaveProperty& p) {
    AlphabeticNotation a = ReadBigNumber(p.AsRecord());
    if (!(a.coefficient >= 0 && a.coefficient < SaveBounds::kMaxCoefficient))
        Unsound(p, "coefficient " + std::to_string(a.coefficient) + " is outside 0..<1000");
    if (a.magnitude > SaveBounds::kMaxMagnitude || a.magnitude < -SaveBounds::kMaxMagnitude)
        Unsound(p, "magnitude " + std::to_string(a.magnitude) + " is beyond a million");
    return a;
}

SaveRecord WriteVec3(Vec3 v) {
    SaveRecord r;
    r.WriteDouble("x", v.x).WriteDouble("y", v.y).WriteDouble("z", v.z);
    return r;
}

// Floats are saved widened to double, so narrowing gives back the same float.
Vec3 ReadVec3(const SaveProperty& p, double limit) {
    Vec3 v;
    SaveRecord r = p.AsRecord();  // properties refer into r: keep it alive while reading
    for (const SaveProperty& c : r.Properties()) {
        float* at = c.Name() == "x"   ? &v.x
                    : c.Name() == "y" ? &v.y
                    : c.Name() == "z" ? &v.z
                                      : nullptr;
        if (at) *at = static_cast<float>(DoubleIn(c, -limit, limit));
    }
    return v;
}

// Runs read; an unsound value is reported under the record's name and leaves the field as it was.
template <class F>
void Take(const std::string& record, Problems& problems, F&& read) {
    try {
        read();
    } catch (const SaveValueError& e) {
        problems.push_back(record + ": " + e.what());
    } catch (const nlohmann::json::exception& e) {
        // The typed reads check before they convert; should one still throw, it is unsound too.
        problems.push_back(record + ": " + e.what());
    }
}

std::optional<SaveReference> ReferenceTo(const Fabricator_Sc* f) {
    if (!f) return std::nullopt;
    return SaveReference{f->object().Path(), "Fabricator_Sc"};
}

}  // namespace

// ---------------------------------------------------------------- big numbers

SaveRecord WriteBigNumber(const AlphabeticNotation& value) {
    SaveRecord r;
    // A coefficient that is not finite counts as zero; JSON cannot hold it anyway.
    if (AlphabeticNotation::CountsAsZero(value.coefficient))
        r.WriteDouble("coefficient", 0.0).WriteInt("magnitude", 0);
    else
        r.WriteDouble("coefficient", value.coefficient).WriteInt("magnitude", value.magnitude);
    return r;
}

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

SaveRecord WriteBigNumber(const LargeNumber& value) {
    AlphabeticNotation a;
    a.coefficient = value.coefficient;
    a.magnitude = value.magnitude;
    return WriteBigNumber(a);
}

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
            w.speed = static_cast<float>(DoubleIn(p, 0, SaveBounds::kMaxWalkerSpeed));
        else if (n == "income")
            w.income = Amount(p);
        else if (n == "position")
            w.position = ReadVec3(p, SaveBounds::kMaxCoordinate);
        else if (n == "scale")
            w.scale = ReadVec3(p, SaveBounds::kMaxWalkerScale);
    }
    if (w.type < SaveBounds::kMinWalkerType || w.type > SaveBounds::kMaxWalkerType)
        throw SaveValueError("a walker without a type from 1 to 20");
    if (!(w.scale.x > 0 && w.scale.y > 0 && w.scale.z > 0))
        throw SaveValueError("a walker with a scale of 0 or less");
    return w;
}

// ---------------------------------------------------------------- controller

SaveRecord WriteController(const Undead_Creation_Sc& g, DateTime offlineDate) {
    g.SyncArmy();  // the walkers' objects hold where the last tick left them
    std::vector<SaveRecord> army;
    army.reserve(g.undeadArmy.size());
    for (const Undead_Sc* u : g.undeadArmy)
        if (u) army.push_back(WriteWalker(*u));
    SaveRecord r;
    r.WriteList("undeadArmy", std::move(army))
        .WriteInt("skulls", g.skulls)
        .WriteBool("rated", g.rated)
        .WriteReference("upgradeInProgress", ReferenceTo(g.upgradeInProgress))
        .WriteRecord("parts", WriteBigNumber(g.parts))
        .WriteRecord("income", WriteBigNumber(g.income))
        .WriteDateTime("bonusDateTimer", g.bonusDateTimer)
        .WriteInt("adsMultiplikator", g.adsMultiplikator)
        .WriteDateTime("offlineDate", offlineDate);
    return r;
}

void ReadController(const SaveRecord& record, Undead_Creation_Sc& g, Scene& scene,
                    std::optional<std::vector<WalkerState>>& army, Problems& problems) {
    const std::string where = "Main/Undead_Creation_Sc";
    for (const SaveProperty& p : record.Properties()) {
        const std::string& n = p.Name();
        Take(where, problems, [&] {
            if (n == "undeadArmy") {
                std::vector<SaveRecord> list = p.AsList();
                if (list.size() > static_cast<size_t>(SaveBounds::kMaxMaxZombies))
                    Unsound(p, std::to_string(list.size()) + " walkers, more than any army limit");
                std::vector<WalkerState> walkers;
                walkers.reserve(list.size());
                for (size_t i = 0; i < list.size(); ++i) {
                    try {
                        walkers.push_back(ReadWalker(list[i]));
                    } catch (const SaveValueError& e) {
                        Unsound(p, "walker " + std::to_string(i) + ": " + e.what());
                    }
                }
                army = std::move(walkers);
            } else if (n == "skulls") {
                g.skulls = IntIn(p, SaveBounds::kMinSkulls, INT32_MAX);
            } else if (n == "rated") {
                g.rated = p.AsBool();
            } else if (n == "upgradeInProgress") {
                std::optional<SaveReference> ref = p.AsReference();
                if (!ref) {
                    g.upgradeInProgress = nullptr;
                    return;
                }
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
            } else if (n == "offlineDate") {
                g.offlineDate = p.AsDateTime();
            }
        });
    }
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
    if (!f || f->researchLvl < SaveBounds::kMaxResearchLvl) return;
    problems.push_back(
        "Main/Undead_Creation_Sc: property \"upgradeInProgress\": a research runs on " +
        f->object().Path() + ", which has all " + std::to_string(SaveBounds::kMaxResearchLvl) +
        " research levels");
    g.upgradeInProgress = nullptr;
}

void ReadFabricator(const SaveRecord& record, Fabricator_Sc& f, Problems& problems) {
    const std::string where = f.object().Path() + "/Fabricator_Sc";
    for (const SaveProperty& p : record.Properties()) {
        const std::string& n = p.Name();
        Take(where, problems, [&] {
            if (n == "level")
                f.level = IntIn(p, 0, SaveBounds::kMaxLevel);
            else if (n == "researchLvl")
                f.researchLvl = IntIn(p, 0, SaveBounds::kMaxResearchLvl);
            else if (n == "researchAds")
                f.researchAds = IntIn(p, SaveBounds::kMinResearchAds, SaveBounds::kMaxResearchLvl);
            else if (n == "upgradeDatetime")
                f.upgradeDatetime = p.AsDateTime();
        });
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
            if (p.Name() == "level") man.level = IntIn(p, 0, SaveBounds::kMaxLevel);
        });
}

// ---------------------------------------------------------------- settings, tutorial

SaveRecord WriteSettings(const Settings_UI_Sc& s) {
    SaveRecord r;
    r.WriteBool("musicOn", s.musicOn)
        .WriteBool("soundOn", s.soundOn)
        .WriteInt("maxZombies", s.maxZombies);
    return r;
}

void ReadSettings(const SaveRecord& record, Settings_UI_Sc& s, Problems& problems) {
    const std::string where = s.object().Path() + "/Settings_UI_Sc";
    for (const SaveProperty& p : record.Properties()) {
        const std::string& n = p.Name();
        Take(where, problems, [&] {
            if (n == "musicOn")
                s.musicOn = p.AsBool();
            else if (n == "soundOn")
                s.soundOn = p.AsBool();
            else if (n == "maxZombies")
                s.maxZombies = IntIn(p, SaveBounds::kMinMaxZombies, SaveBounds::kMaxMaxZombies);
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
            std::int32_t phase = IntIn(p, SaveBounds::kMinPhase, SaveBounds::kMaxPhaseOver);
            if (phase > SaveBounds::kPhaseOver) {
                notes.push_back(where + ": phase " + std::to_string(phase) + " loads as " +
                                std::to_string(SaveBounds::kPhaseOver) + " (tutorial over)");
                phase = SaveBounds::kPhaseOver;
            }
            t.phase = phase;
        });
}

// ---------------------------------------------------------------- store

SaveRecord WriteStore(const MyStoreClass& store) {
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
            std::set<std::string> ids;
            for (const SaveRecord& entry : p.AsList())
                for (const SaveProperty& q : entry.Properties())
                    if (q.Name() == "transactionID") ids.insert(q.AsString());
            store.SetCreditedUnacknowledged(std::move(ids));
        });
}

}  // namespace SavedRecords

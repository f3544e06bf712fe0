#include "persistence/SaveManager.h"

#include <algorithm>

#include "persistence/SaveBounds.h"
#include "persistence/SavedRecords.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Scene.h"
#include "screens/MyStoreClass.h"
#include "screens/Settings_UI_Sc.h"
#include "screens/Tutorial_Sc.h"
#include "simulation/Deliveryman_Sc.h"
#include "simulation/Fabricator_Sc.h"
#include "simulation/ObjectPool.h"
#include "simulation/Undead_Creation_Sc.h"
#include "simulation/Undead_Sc.h"
#include "simulation/look_Sc.h"

namespace {

// Every object of the scene, active or not, in scene order.
template <class F>
void ForEachObject(const Scene& scene, F&& f) {
    auto walk = [&](auto& self, SceneObject& o) -> void {
        f(o);
        for (SceneObject* c : o.Children()) self(self, *c);
    };
    for (SceneObject* r : scene.Roots()) walk(walk, *r);
}

// An inactive pooled object, or a new one (the pool grows as it does in play).
SceneObject* TakeFromPool(ObjectPool& pool) {
    if (SceneObject* o = pool.FirstInactive()) return o;
    return pool.CreateObject();
}

ObjectPool* PoolOf(const Scene& scene) {
    if (ObjectPool::sharedinstance) return ObjectPool::sharedinstance;
    ObjectPool* found = nullptr;
    ForEachObject(scene, [&](SceneObject& o) {
        if (!found) found = o.Get<ObjectPool>();
    });
    return found;
}

}  // namespace

SaveManager* SaveManager::In(const Scene& scene) {
    SaveManager* found = nullptr;
    ForEachObject(scene, [&](SceneObject& o) {
        if (!found) found = o.Get<SaveManager>();
    });
    return found;
}

SaveDocument SaveManager::Capture() const {
    return Capture(runtime().clock.Now());
}

SaveDocument SaveManager::Capture(DateTime offlineDate) const {
    SaveDocument d;
    ForEachObject(scene(), [&](SceneObject& o) {
        std::string path;  // made only for an object with a saved component
        auto at = [&]() -> const std::string& {
            if (path.empty()) path = o.Path();
            return path;
        };
        for (const auto& c : o.Components()) {
            Component* comp = c.get();
            if (auto* g = comp->As<Undead_Creation_Sc>())
                d.Put(key, at(), "Undead_Creation_Sc",
                      SavedRecords::WriteController(*g, offlineDate));
            else if (auto* f = comp->As<Fabricator_Sc>())
                d.Put(key, at(), "Fabricator_Sc", SavedRecords::WriteFabricator(*f));
            else if (auto* m = comp->As<Deliveryman_Sc>())
                d.Put(key, at(), "Deliveryman_Sc", SavedRecords::WriteDeliveryman(*m));
            else if (auto* s = comp->As<Settings_UI_Sc>())
                d.Put(key, at(), "Settings_UI_Sc", SavedRecords::WriteSettings(*s));
            else if (auto* t = comp->As<Tutorial_Sc>())
                d.Put(key, at(), "Tutorial_Sc", SavedRecords::WriteTutorial(*t));
            else if (auto* st = comp->As<MyStoreClass>())
                d.Put(key, at(), "MyStoreClass", SavedRecords::WriteStore(*st));
        }
    });
    return d;
}

bool SaveManager::SaveNow() {
    Runtime& rt = runtime();
    if (!rt.saveStore.Keeps()) return false;  // nowhere to save: nothing to build
    if (loadOutcome == LoadOutcome::NotYet) {
        // Saving before loading would replace a save this session never read.
        rt.log.Warning("save: not saved, the saved game has not been loaded yet");
        return false;
    }
    lastSave_ = rt.clock.RealtimeSinceStartup();
    return Write(running_ ? rt.clock.Now() : loadedOfflineDate_);
}

bool SaveManager::Write(DateTime offlineDate, bool keepEarlier) {
    Runtime& rt = runtime();
    bool saved = false;
    try {
        saved = keepEarlier ? rt.saveStore.Save(Capture(offlineDate), rt.log, rt.clock.Now())
                            : rt.saveStore.Save(Capture(offlineDate), rt.log);
    } catch (const SaveValueError& e) {
        rt.log.Warning(std::string("save: not saved, the previous save is kept: ") + e.what());
    }
    // One notice per run of failures: a full disk would otherwise repeat it every interval.
    if (!saved && !failing_)
        rt.notice.Show(rt.saveStore.CanSave() ? kNoticeSaveFailed : kNoticeSavesHeld);
    if (!saved)
        failing_ = true;
    else if (rt.saveStore.Durable(rt.saveStore.LastWrite()))
        failing_ = false;
    else if (failing_)
        endsFailures_ = rt.saveStore.LastWrite();  // once it is on the disk (PerFrame)
    return saved;
}

void SaveManager::FollowLateWrites() {
    Runtime& rt = runtime();
    if (rt.saveStore.TakeLateFailure(rt.log)) {
        if (!failing_) rt.notice.Show(kNoticeSaveFailed);
        failing_ = true;
        endsFailures_ = 0;
    } else if (endsFailures_ != 0 && rt.saveStore.Durable(endsFailures_)) {
        failing_ = false;
        endsFailures_ = 0;
    }
}

void SaveManager::SceneCreated() {
    Load();
}

void SaveManager::Load() {
    if (loadOutcome != LoadOutcome::NotYet) return;
    Runtime& rt = runtime();
    SaveStore& store = rt.saveStore;
    DateTime now = rt.clock.Now();
    SaveStore::LoadResult result = store.Load(rt.log, now);
    const std::string where = store.Describe();

    if (result.status == SaveStore::LoadStatus::Broken) {
        loadOutcome = LoadOutcome::BrokenNewGame;
        rt.notice.Show(result.keptAs.empty() ? kNoticeUnreadableKept : kNoticeUnreadableAside);
        loadReport =
            "save: " + where + " could not be read (" + result.problem + "); " +
            (result.keptAs.empty() ? "it stays untouched" : "kept aside as " + result.keptAs) +
            "; a new game starts";
        rt.log.Warning(loadReport);
        return;
    }
    if (result.status == SaveStore::LoadStatus::NoSave || !result.document.HasKey(key)) {
        loadOutcome = LoadOutcome::NewGame;
        loadReport = "save: no saved game at " + where + "; a new game starts";
        rt.log.Info(loadReport);
        return;
    }

    SavedRecords::Problems problems, notes;
    const SaveDocument& doc = result.document;
    Undead_Creation_Sc* game = nullptr;
    std::optional<std::vector<SavedRecords::WalkerState>> army;
    ForEachObject(scene(), [&](SceneObject& o) {
        const std::string path = o.Path();
        auto record = [&](const char* type) { return doc.Find(key, path, type); };
        for (const auto& c : o.Components()) {
            Component* comp = c.get();
            if (auto* g = comp->As<Undead_Creation_Sc>()) {
                game = g;
                if (auto* r = record("Undead_Creation_Sc"))
                    SavedRecords::ReadController(*r, *g, scene(), army, problems);
            } else if (auto* f = comp->As<Fabricator_Sc>()) {
                if (auto* r = record("Fabricator_Sc"))
                    SavedRecords::ReadFabricator(*r, *f, problems);
            } else if (auto* m = comp->As<Deliveryman_Sc>()) {
                if (auto* r = record("Deliveryman_Sc"))
                    SavedRecords::ReadDeliveryman(*r, *m, problems);
            } else if (auto* s = comp->As<Settings_UI_Sc>()) {
                if (auto* r = record("Settings_UI_Sc"))
                    SavedRecords::ReadSettings(*r, *s, problems);
            } else if (auto* t = comp->As<Tutorial_Sc>()) {
                if (auto* r = record("Tutorial_Sc"))
                    SavedRecords::ReadTutorial(*r, *t, problems, notes);
            } else if (auto* st = comp->As<MyStoreClass>()) {
                if (auto* r = record("MyStoreClass")) SavedRecords::ReadStore(*r, *st, problems);
            }
        }
    });

    if (game) {
        SavedRecords::CheckRunningResearch(*game, problems);
        SavedRecords::CheckBoost(*game, now, notes);
    }
    if (game) loadedOfflineDate_ = game->offlineDate;

    // The army list: each entry becomes a live, active walker again, in the same order, with its
    // own state, target, type, speed, income, position and scale, up to the army limit (the
    // settings are read by now, whichever record came first). A game whose limit was lowered
    // while its army was full has more on the way: those are cashed in at once, as the pool does
    // with an undead it has no room for.
    if (game && army) {
        ObjectPool* pool = PoolOf(scene());
        const size_t limit = pool ? static_cast<size_t>(std::max(pool->MaxZombies(), 0)) : 0;
        game->undeadArmy.Clear();
        int walking = 0;
        int cashed = 0;
        int beyondLimit = 0;
        for (const SavedRecords::WalkerState& w : *army) {
            if (pool && game->undeadArmy.size() >= limit) {
                game->income = SaveBounds::Add(game->income, w.income);
                ++beyondLimit;
                continue;
            }
            SceneObject* o = pool ? TakeFromPool(*pool) : nullptr;
            Undead_Sc* u = o ? o->Get<Undead_Sc>() : nullptr;
            if (!u) {
                // No object for it: cashed in at once, as CreateUndead does.
                game->income = SaveBounds::Add(game->income, w.income);
                ++cashed;
                continue;
            }
            o->SetActive(true);  // resets state to 0; the saved state follows
            u->state = w.state;
            u->targetLocation = w.targetLocation;
            u->type = w.type;
            u->speed = w.speed;
            u->income = w.income;
            o->localPosition = w.position;
            o->localScale = w.scale;
            // Facing and pose follow from the route state (GetPath).
            o->localRotation = w.state >= 2 ? game->rotation0 : game->rotation180;
            if (w.state >= 4)
                u->StartWalkAnimation();
            else
                u->StartStandingAnimation();
            if (w.state >= 2) ++walking;  // counted by GetPath at state 2, until state 5
            game->undeadArmy.Join(*u);
            restored_.push_back(u);
        }
        game->walkingZombies = walking;
        if (cashed > 0)
            rt.log.Warning("save: " + std::to_string(cashed) +
                           " saved walkers had no pooled object and were cashed in at once");
        if (beyondLimit > 0)
            notes.push_back(std::to_string(beyondLimit) +
                            " saved walkers beyond the army limit of " + std::to_string(limit) +
                            " were cashed in at once");
    }

    for (const std::string& n : notes) rt.log.Info("save: " + n);
    if (problems.empty()) {
        loadOutcome = LoadOutcome::Loaded;
        loadReport = "save: loaded the saved game from " + where;
        rt.log.Info(loadReport);
        return;
    }
    for (const std::string& p : problems) rt.log.Warning("save: unsound value skipped: " + p);
    // A copy of the file for whoever wants to look at it, then at once the sound part in its
    // place: a game killed before its next save still finds its progress. The stored offline
    // moment stays the loaded one, so the time away is still counted at the next launch.
    std::string kept =
        store.CopyAside(std::to_string(problems.size()) + " unsound values", rt.log, now);
    bool rewritten = !kept.empty() && Write(game ? game->offlineDate : now, false);
    // The notice below tells of the damage; the next failed save is told again.
    failing_ = false;
    loadOutcome = LoadOutcome::LoadedSound;
    loadReport = "save: loaded what is sound from " + where + "; " +
                 std::to_string(problems.size()) + " unsound values keep their defaults; " +
                 (kept.empty() ? "the file stays untouched"
                               : "a copy was kept as " + kept +
                                     (rewritten ? " and the sound part saved in its place"
                                                : "; the sound part could not be saved yet"));
    rt.log.Warning(loadReport);
    rt.notice.Show(kept.empty() ? kNoticeUnsoundKept : kNoticeUnsoundCopied);
}

void SaveManager::FirstFrame() {
    running_ = true;
    lastSave_ = runtime().clock.RealtimeSinceStartup();
    if (restored_.empty()) return;
    // Dress the restored walkers as their fabricators dress new ones; the fabricators' first
    // frames (armour) have run by now, the manager being last in the scene.
    std::vector<Fabricator_Sc*> byType(21, nullptr);
    ForEachObject(scene(), [&](SceneObject& o) {
        if (auto* f = o.Get<Fabricator_Sc>())
            if (f->type >= 1 && f->type <= 20 && !byType[static_cast<size_t>(f->type)])
                byType[static_cast<size_t>(f->type)] = f;
    });
    for (Undead_Sc* u : restored_) {
        Fabricator_Sc* f = byType[static_cast<size_t>(u->type)];
        if (!f) continue;
        if (f->look && u->model) f->look->CreateUndeadLook(*u->model);
        u->ArmourUp(f->armour);
    }
    restored_.clear();
}

void SaveManager::PerFrame() {
    if (!runtime().saveStore.Keeps()) return;
    FollowLateWrites();
    double now = runtime().clock.RealtimeSinceStartup();
    if (now - lastSave_ >= interval) SaveNow();
}

void SaveManager::FocusChanged(bool focused) {
    if (!focused) SaveNow();
}

void SaveManager::Paused(bool paused) {
    if (paused) SaveNow();
}

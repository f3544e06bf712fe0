// The walkers' movement tick with arrivals and new walkers, beside the smallest loop that moves
// as many plain structs (the floor), a whole headless frame of the main scene, and a few of its
// hooks alone.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "AllocationCounter.h"
#include "game/BenchArmy.h"
#include "game/GameSession.h"
#include "platform/engine/Material.h"
#include "platform/engine/Modal.h"
#include "platform/engine/Physics.h"
#include "platform/engine/Scene.h"
#include "presentation/WaterRipple.h"
#include "screens/GuiScreens.h"
#include "screens/Settings_UI_Sc.h"
#include "screens/Tutorial_Sc.h"
#include "simulation/Deliveryman_Sc.h"
#include "simulation/Fabricator_Sc.h"
#include "simulation/Undead_Creation_Sc.h"
#include "simulation/Undead_Sc.h"

namespace {

GameSession::Options Options() {
    GameSession::Options o;
    o.assets = FOUNDRY_ASSETS;
    return o;
}

// The floor: position, target and speed of each walker in one array, moved the same way one
// at a time (the tick moves four side by side), a walker that arrives starting again from
// where it began.
struct Plain {
    Vec3 position, target, start;
    float speed;
};

double FloorNsPerWalker(const std::vector<Plain>& from, long ticks) {
    std::vector<Plain> walkers = from;
    auto t0 = std::chrono::steady_clock::now();
    for (long t = 0; t < ticks; ++t) {
        for (Plain& w : walkers) {
            w.position = Vec3::MoveTowards(w.position, w.target, w.speed);
            Vec3 d = w.target - w.position;
            if (d.x * d.x + d.y * d.y + d.z * d.z < 0.04f) w.position = w.start;
        }
        benchmark::DoNotOptimize(walkers.data());
    }
    double ns =
        std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
    return ns / (static_cast<double>(ticks) * static_cast<double>(walkers.size()));
}

// One movement tick of the real army: every walker moves, those at the end of a stretch take
// the next, those at their row end or the end point are cashed in, and as many new walkers
// are raised at their fabricators. Timed: the tick and the raising; with synced, also what a
// drawn game pays after each tick, the walkers' objects brought up to date for the draw list.
void TickArmy(benchmark::State& state, bool synced) {
    const int walkers = static_cast<int>(state.range(0));
    GameSession session(Options());
    session.LoadMainScene();
    session.Step(1.0 / 60);
    BenchArmy army(*session.scene(), walkers);
    Undead_Creation_Sc& game = army.Controller();

    std::vector<Plain> plain;
    plain.reserve(static_cast<size_t>(walkers));
    for (Undead_Sc* u : game.undeadArmy)
        plain.push_back(
            {u->object().localPosition, u->targetLocation, u->object().localPosition, u->speed});

    long made = 0, arrivals = 0;
    std::chrono::steady_clock::duration ticking{};
    for (auto _ : state) {
        long before = AllocationCount();
        size_t cashedBefore = game.undeadArmy.size();
        auto t0 = std::chrono::steady_clock::now();
        game.MovementTick();
        ticking += std::chrono::steady_clock::now() - t0;
        arrivals += static_cast<long>(cashedBefore - game.undeadArmy.size());
        army.Refill();
        if (synced) game.SyncArmy();
        made += AllocationCount() - before;
        size_t left = game.undeadArmy.size();
        benchmark::DoNotOptimize(left);
    }
    double n = static_cast<double>(walkers), ticks = static_cast<double>(state.iterations());
    state.counters["walkers"] = n;
    state.counters["ns_per_walker"] =
        benchmark::Counter(ticks * n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // The tick alone, without raising the walkers that replace those cashed in.
    state.counters["tick_ns_per_walker"] =
        std::chrono::duration<double, std::nano>(ticking).count() / (ticks * n);
    state.counters["cash_ins_per_tick"] = static_cast<double>(arrivals) / ticks;
    state.counters["allocs_per_tick"] = static_cast<double>(made) / ticks;
    // As many ticks of the floor as fit in about a quarter of a second.
    long floorTicks = std::max(1L, static_cast<long>(2.5e8 / (n * 2.0)));
    state.counters["floor_ns_per_walker"] = FloorNsPerWalker(plain, floorTicks);
}
void MovementTick(benchmark::State& state) {
    TickArmy(state, false);
}
void MovementTickSynced(benchmark::State& state) {
    TickArmy(state, true);
}
// The four army sizes, each ticked for at least half a second.
void ArmySizes(benchmark::internal::Benchmark* b) {
    b->Arg(500)->Arg(5000)->Arg(50000)->Arg(500000)->Unit(benchmark::kMicrosecond)->MinTime(0.5);
}
BENCHMARK(MovementTick)->Apply(ArmySizes);
BENCHMARK(MovementTickSynced)->Apply(ArmySizes);

void HeadlessFrame(benchmark::State& state) {
    GameSession session(Options());
    session.LoadMainScene();
    Scene& scene = *session.scene();
    Undead_Creation_Sc* controller = scene.Find("Main")->Get<Undead_Creation_Sc>();
    controller->tutorial->phase = 29;
    scene.FindPath(GuiPath(GuiScreen::SettingsScreen))->Get<Settings_UI_Sc>()->maxZombies = 500;
    session.Step(1.0 / 60);
    scene.Find("Deliveryman")->Get<Deliveryman_Sc>()->level = 1000;
    controller->parts = AlphabeticNotation(1.0, 200);
    for (SceneObject* o : scene.FindAllWithTag("Fabricator")) {
        Fabricator_Sc* f = o->Get<Fabricator_Sc>();
        f->level = 50;
        f->SetType();
    }
    // Run a minute of play so the pool has grown and walkers are everywhere on the route.
    for (int i = 0; i < 3600; ++i) session.Step(1.0 / 60);
    long before = AllocationCount();
    for (auto _ : state) session.Step(1.0 / 60);
    state.counters["walkers"] = static_cast<double>(controller->undeadArmy.size());
    state.counters["allocs_per_frame"] =
        static_cast<double>(AllocationCount() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(HeadlessFrame)->Unit(benchmark::kMicrosecond);

// One hook of the main scene a minute into a game, called as a frame calls it: the water's
// ring between two drops, the falling drop against the scene's colliders, the pop-up queue's
// look at its pop-ups (its own hook and the camera's question whether one is shown).
struct PlayedScene {
    GameSession session{Options()};
    Scene* scene = nullptr;
    PlayedScene() {
        session.LoadMainScene();
        scene = session.scene();
        scene->Find("Main")->Get<Undead_Creation_Sc>()->tutorial->phase = 29;
        for (int i = 0; i < 3600; ++i) session.Step(1.0 / 60);
    }
};

void WaterRingHook(benchmark::State& state) {
    PlayedScene played;
    SceneObject& ring = *played.scene->FindPath("River/Ripple");
    ring.Parent()->Get<Material>()->SetFloat("_EffectAmplitude", 0.5f);  // a ring is shown
    WaterRipple& ripple = *ring.Get<WaterRipple>();
    for (auto _ : state) ripple.LatePerFrame();
    benchmark::DoNotOptimize(ring.localPosition);
}
BENCHMARK(WaterRingHook);

void FallingBodyHook(benchmark::State& state) {
    PlayedScene played;
    SceneObject& drop = *played.scene->Find("Drip");
    Rigidbody& body = *drop.Get<Rigidbody>();
    const Vec3 start = drop.localPosition;
    state.counters["colliders"] = static_cast<double>(played.scene->ColliderObjects().size());
    for (auto _ : state) {
        drop.localPosition = start;  // falls from the tap again
        body.velocity = {};
        body.simulated = true;
        body.PerFrame();
    }
    benchmark::DoNotOptimize(drop.localPosition);
}
BENCHMARK(FallingBodyHook);

void PopUpQueueHook(benchmark::State& state) {
    PlayedScene played;
    ModalQueue& queue = *played.scene->Find("GUI")->Get<ModalQueue>();
    bool shown = false;
    for (auto _ : state) {
        queue.LatePerFrame();
        shown ^= queue.AnyShown();
    }
    benchmark::DoNotOptimize(shown);
}
BENCHMARK(PopUpQueueHook);

}  // namespace

BENCHMARK_MAIN();

// The walkers' movement tick and a whole headless frame of the main scene.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "game/GameSession.h"
#include "platform/Scene.h"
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

// A running main scene past its tutorial, with the walker limit raised.
struct Game {
    GameSession session{Options()};
    Undead_Creation_Sc* controller = nullptr;

    explicit Game(int limit) {
        session.LoadMainScene();
        Scene& scene = *session.scene();
        controller = scene.Find("Main")->Get<Undead_Creation_Sc>();
        controller->tutorial->phase = 29;
        scene.FindPath("GUI/#5")->Get<Settings_UI_Sc>()->maxZombies = limit;
        session.Step(1.0 / 60);
    }
    // Raises walkers spread over the twenty types.
    void Raise(int count) {
        for (int i = 0; i < count; ++i)
            controller->CreateUndead(i % 20 + 1, AlphabeticNotation(1.0), nullptr, ArmourSet{});
    }
    // Puts every walker back at its start, so the army keeps its size while timed.
    void Restart() {
        controller->walkingZombies = 0;
        for (Undead_Sc* u : controller->undeadArmy) {
            u->state = 0;
            u->object().localScale = {1.4f, 1.4f, 1.4f};
            controller->GetPath(*u);
        }
    }
};

// One tick moves every walker; a walker needs at least 100 ticks to reach its row end, so
// restarting the army every 80 ticks keeps every walker walking.
void MovementTick(benchmark::State& state) {
    const int walkers = static_cast<int>(state.range(0));
    Game game(walkers + 10);
    game.Raise(walkers);
    long made = 0;
    int sinceRestart = 0;
    for (auto _ : state) {
        if (++sinceRestart == 80) {
            state.PauseTiming();
            game.Restart();
            sinceRestart = 0;
            state.ResumeTiming();
        }
        long before = AllocationCount();
        game.controller->MovementTick();
        made += AllocationCount() - before;
        benchmark::DoNotOptimize(game.controller->undeadArmy.data());
    }
    double army = static_cast<double>(game.controller->undeadArmy.size());
    state.counters["walkers"] = army;
    state.counters["ns_per_walker"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * army,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_tick"] =
        static_cast<double>(made) / static_cast<double>(state.iterations());
}
BENCHMARK(MovementTick)->Arg(50)->Arg(500)->Arg(5000)->Arg(50000)->Unit(benchmark::kMicrosecond);

void HeadlessFrame(benchmark::State& state) {
    Game game(500);
    Scene& scene = *game.session.scene();
    scene.Find("Deliveryman")->Get<Deliveryman_Sc>()->level = 1000;
    game.controller->parts = AlphabeticNotation(1.0, 200);
    for (SceneObject* o : scene.FindAllWithTag("Fabricator")) {
        Fabricator_Sc* f = o->Get<Fabricator_Sc>();
        f->level = 50;
        f->SetType();
    }
    // Run a minute of play so the pool has grown and walkers are everywhere on the route.
    for (int i = 0; i < 3600; ++i) game.session.Step(1.0 / 60);
    long before = AllocationCount();
    for (auto _ : state) game.session.Step(1.0 / 60);
    state.counters["walkers"] = static_cast<double>(game.controller->undeadArmy.size());
    state.counters["allocs_per_frame"] =
        static_cast<double>(AllocationCount() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(HeadlessFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

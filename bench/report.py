#!/usr/bin/env python3
"""Prints the engine's benchmark figures for bench/run, each the median of several samples.

  report.py simulation simulation_bench.json   movement tick against its floor; headless frame
  report.py headless FOUNDRY_HEADLESS SAMPLES [LABEL]
                                                100 game hours with the autoplayer
  report.py desktop FOUNDRY_DESKTOP SAMPLES     desktop frame with the software renderer
"""
import hashlib
import json
import os
import statistics
import subprocess
import sys
import tempfile
import time

GAME_HOURS = 100


def medians(path):
    runs = {}
    for b in json.load(open(path))["benchmarks"]:
        if b.get("run_type") == "aggregate" and b.get("aggregate_name") != "median":
            continue
        runs[b.get("run_name", b["name"])] = b
    return runs


def simulation(path):
    runs = medians(path)
    ticks = {int(n.split("/")[1]): b for n, b in runs.items() if n.startswith("MovementTick/")}
    print("movement tick, walkers arriving and replaced (ns per walker per tick, medians;")
    print("'tick': the tick alone, without raising the walkers that replace those cashed in;")
    print("the floor moves one plain struct at a time, the tick four walkers side by side)")
    print(f"{'walkers':>9} {'ours':>8} {'floor':>8} {'x floor':>8} {'tick':>8} {'cash-ins':>9} "
          f"{'allocs':>8}")
    for n in sorted(ticks):
        b = ticks[n]
        scale = {"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}[b["time_unit"]]
        ours, floor = b["real_time"] * scale / n, b["floor_ns_per_walker"]
        print(f"{n:>9} {ours:>8.2f} {floor:>8.2f} {ours / floor:>7.1f}x "
              f"{b['tick_ns_per_walker']:>8.2f} {b['cash_ins_per_tick']:>9.1f} "
              f"{b['allocs_per_tick']:>8.1f}")
    synced = {int(n.split("/")[1]): b for n, b in runs.items()
              if n.startswith("MovementTickSynced/")}
    for n in sorted(synced):
        if n not in ticks:
            continue
        s, b = synced[n], ticks[n]
        scale = {"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}[s["time_unit"]]
        drawn, ours = s["real_time"] * scale / n, b["real_time"] * scale / n
        print(f"{n:>9} walkers, objects brought up to date after each tick (a drawn game): "
              f"{drawn:.2f} ns per walker, {drawn - ours:+.2f} for the update")
    if 5000 in ticks and 500000 in ticks:
        ratio = (ticks[500000]["real_time"] / 500000) / (ticks[5000]["real_time"] / 5000)
        print(f"500,000 against 5,000 walkers: {ratio:.2f}x the cost per walker (1.0 = linear)")
    if "HeadlessFrame" in runs:
        b = runs["HeadlessFrame"]
        print(f"headless frame with {b['walkers']:.0f} walkers: {b['real_time']:.1f} "
              f"{b['time_unit']}, {b['allocs_per_frame']:.1f} allocations per frame")
    hooks = {"WaterRingHook": "the water's ring between two drops",
             "FallingBodyHook": "the falling drop against the scene's colliders",
             "PopUpQueueHook": "the pop-up queue's look at its pop-ups"}
    for name, what in hooks.items():
        if name in runs:
            b = runs[name]
            print(f"one hook, {what}: {b['real_time']:.1f} {b['time_unit']}")


def headless(binary, samples, label):
    seconds = GAME_HOURS * 3600
    command = [binary, "--autoplay", "--warp", "0", "--duration", str(seconds)]
    times, outputs = [], set()
    for _ in range(samples):
        with tempfile.TemporaryFile() as out:
            start = time.perf_counter()
            subprocess.run(command, stdout=out, stderr=subprocess.DEVNULL, check=True)
            times.append(time.perf_counter() - start)
            out.seek(0)
            outputs.add(hashlib.sha256(out.read()).hexdigest())
    real = statistics.median(times)
    print(f"headless game{label}, {GAME_HOURS} game hours with the autoplayer: "
          f"{real:.2f} s real (median of {samples}: "
          f"{', '.join(f'{t:.2f}' for t in sorted(times))})")
    print(f"  {seconds / real:,.0f} game seconds per real second ({seconds / real:,.0f}x real time)")
    # Builds of the same code must play the same game: compare this line between builds.
    print(f"  output sha256 {' '.join(sorted(o[:16] for o in outputs))}")


def desktop(binary, samples):
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    rows, head = {}, []
    for _ in range(samples):
        out = subprocess.run([binary, "--bench"], env=env, capture_output=True, text=True,
                             check=True).stdout.splitlines()
        head = out[:3]
        for line in out[3:]:
            cells = line.split()
            rows.setdefault(int(cells[0]), []).append(cells)
    print("\n".join(head) + f" (medians of {samples})")
    for n in sorted(rows):
        cols = list(zip(*rows[n]))
        med = [statistics.median(float(c.rstrip("%")) for c in col) for col in cols[1:]]
        print(f"{n:>8} {med[0]:>8.0f} {med[1]:>8.0f} " +
              " ".join(f"{v:>8.2f}" for v in med[2:7]) + f" {med[7]:>8.1f} {med[8]:>7.1f}%")


if __name__ == "__main__":
    what = sys.argv[1]
    if what == "simulation":
        simulation(sys.argv[2])
    elif what == "headless":
        headless(sys.argv[2], int(sys.argv[3]), sys.argv[4] if len(sys.argv) > 4 else "")
    elif what == "desktop":
        desktop(sys.argv[2], int(sys.argv[3]))

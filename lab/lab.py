#!/usr/bin/python3
"""The balance lab: player models playing the real game headless, and what they reached when.

  lab.py run --model M --seed S --duration D --out DIR      one run, its CSVs and plots
  lab.py sweep --models A,B --seeds 1-8 --durations 30d --out DIR
                                                            every run, in parallel, summed up
  lab.py summary DIR                                        the summary of a sweep's runs
  lab.py compare --before-bin B1 --after-bin B2 ... --out DIR
                                                            the same sweep on two builds or
                                                            two asset folders, side by side
  lab.py compare-sweeps BEFORE AFTER --out DIR              the same, of two finished sweeps
  lab.py onoff --models A,B --seeds 1-4 --played 2h --away 8h --out DIR
                                                            the same hours played and away

Durations are game time: 90 (seconds), 45s, 30m, 12h, 30d. `./play --lab ...` builds the
release runner and passes it as --bin.
"""
import argparse
import csv
import os
import shlex
import shutil
import statistics
import subprocess
import sys
import time
from concurrent.futures import ThreadPoolExecutor, as_completed

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import labstats  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DEFAULT_BIN = os.path.join(ROOT, "build", "release", "apps", "headless", "foundry_headless")
DEFAULT_ASSETS = os.path.join(ROOT, "assets")


def seeds_of(text):
    """"1-8" or "1,3,5" (or a mix) as a list of seeds."""
    seeds = []
    for part in text.split(","):
        if "-" in part:
            a, b = part.split("-", 1)
            seeds.extend(range(int(a), int(b) + 1))
        elif part:
            seeds.append(int(part))
    if not seeds or any(s < 0 for s in seeds):
        raise argparse.ArgumentTypeError(f"no seeds in {text!r}")
    return seeds


def names_of(text):
    return [n for n in text.split(",") if n]


def check_duration(text):
    try:
        labstats.duration_seconds(text)
    except ValueError as e:
        raise argparse.ArgumentTypeError(str(e))
    return text


def run_command(binary, assets, model, seed, duration, folder, away=None):
    """The runner's command line of one run (a list of arguments)."""
    command = [binary, "--assets", assets, "--model", model, "--seed", str(seed), "--duration",
               f"{labstats.duration_seconds(duration):.0f}", "--lab-out", folder]
    if away is not None:
        command += ["--lab-away", f"{labstats.duration_seconds(away):.0f}"]
    return command


def plan(args, out, binary, assets, away=None):
    """[(name, command)] of a sweep, in a fixed order. Paths are absolute, so each command runs
    from any folder (GNU parallel starts remote ones in the home folder)."""
    out, binary, assets = (os.path.abspath(p) for p in (out, binary, assets))
    runs = []
    for duration in args.durations:
        for model in args.models:
            for seed in args.seeds:
                name = labstats.run_name(model, seed, duration)
                folder = os.path.join(out, "runs", name)
                runs.append((name, run_command(binary, assets, model, seed, duration, folder,
                                               away)))
    return runs


def write_plan(runs, out):
    """runs.txt: one shell command a line, each an independent run (GNU parallel, array jobs)."""
    os.makedirs(out, exist_ok=True)
    path = os.path.join(out, "runs.txt")
    with open(path, "w") as f:
        for _, command in runs:
            f.write(shlex.join(command) + "\n")
    return path


# The share of its game time a model plays with the game open (the rest costs next to nothing).
OPEN_SHARE = {"checkin": 300 / 14400, "idler": 0.001}


def cost(command):
    """What a run costs, roughly: game seconds played with the game open."""
    model = command[command.index("--model") + 1]
    seconds = float(command[command.index("--duration") + 1])
    if "--lab-away" in command:
        seconds += 2 * float(command[command.index("--lab-away") + 1])
    return max(seconds * OPEN_SHARE.get(model, 1), 1.0)


def progress(done, total, started, work_done, work_total, failed):
    elapsed = time.monotonic() - started
    left = total - done
    eta = elapsed * (work_total - work_done) / work_done if work_done else 0
    text = (f"\rruns done {done}/{total}, left {left}, elapsed {elapsed:.0f}s, "
            f"time left ~{eta:.0f}s" + (f", FAILED {failed}" if failed else ""))
    sys.stderr.write(text + ("\n" if done == total else ""))
    sys.stderr.flush()


def execute(runs, jobs):
    """Runs every command, jobs at a time (one process each), the costliest first so the last
    ones to finish are short; the names of those that failed. The time left is estimated from
    the game time the finished runs played."""
    started = time.monotonic()
    failed = []
    total = len(runs)
    work_total = sum(cost(c) for _, c in runs)
    work_done = 0
    runs = sorted(runs, key=lambda r: -cost(r[1]))
    progress(0, total, started, 0, work_total, 0)

    def one(item):
        name, command = item
        folder = command[command.index("--lab-out") + 1]
        # The run's own folder: a game saved there by an earlier sweep would be continued.
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(folder)
        r = subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        return name, r.returncode, r.stderr

    with ThreadPoolExecutor(max_workers=jobs) as pool:
        futures = {pool.submit(one, run): cost(run[1]) for run in runs}
        for done, future in enumerate(as_completed(futures), 1):
            name, code, err = future.result()
            work_done += futures[future]
            if code != 0:
                failed.append(name)
                sys.stderr.write(f"\nrun {name} failed ({code}): {err.strip()}\n")
            progress(done, total, started, work_done, work_total, len(failed))
    sys.stderr.write(f"{total} runs in {time.monotonic() - started:.1f}s real on {jobs} "
                     f"processes\n")
    return failed


def load_runs(sweep):
    return [(m, s, d, labstats.read_milestones(os.path.join(folder, "milestones.csv")))
            for m, s, d, folder in labstats.finished_runs(sweep)]


def write_summary(sweep, plots=True):
    runs = load_runs(sweep)
    if not runs:
        sys.exit(f"lab: no finished runs in {sweep}/runs")
    summary = labstats.summarize(runs)
    text = labstats.summary_table(summary)
    with open(os.path.join(sweep, "summary.txt"), "w") as f:
        f.write(text)
    labstats.write_summary_csv(summary, os.path.join(sweep, "summary.csv"))
    if plots:
        import labplots
        labplots.sweep_plots(sweep, summary)
    return summary, text


def cmd_run(args):
    folder = args.out
    os.makedirs(folder, exist_ok=True)
    command = run_command(args.bin, args.assets, args.model, args.seed, args.duration, folder)
    r = subprocess.run(command)
    if r.returncode != 0:
        sys.exit(r.returncode)
    if not args.no_plots:
        import labplots
        labplots.run_plot(folder, f"{args.model}, seed {args.seed}")
        print(f"plot: {os.path.join(folder, 'timeline.png')}")


def cmd_sweep(args, out=None, binary=None, assets=None):
    out = out or args.out
    runs = plan(args, out, binary or args.bin, assets or args.assets)
    path = write_plan(runs, out)
    print(f"{len(runs)} runs listed in {path}")
    if args.list_only:
        return None
    failed = execute(runs, args.jobs)
    summary, text = write_summary(out, plots=not args.no_plots)
    print(text, end="")
    print(f"summary: {os.path.join(out, 'summary.txt')} and summary.csv"
          + ("" if args.no_plots else ", plots: milestones.png, income.png"))
    if failed:
        sys.exit(f"lab: {len(failed)} runs failed")
    return summary


def cmd_summary(args):
    _, text = write_summary(args.sweep, plots=not args.no_plots)
    print(text, end="")


def write_comparison(before, after, out, plots=True):
    rows = labstats.compare(before, after)
    text = labstats.comparison_table(rows)
    os.makedirs(out, exist_ok=True)
    with open(os.path.join(out, "comparison.txt"), "w") as f:
        f.write(text)
    labstats.write_comparison_csv(rows, os.path.join(out, "comparison.csv"))
    if plots:
        import labplots
        labplots.comparison_plot(out, rows)
    print(text, end="")
    print(f"comparison: {os.path.join(out, 'comparison.txt')} and comparison.csv")


def cmd_compare(args):
    sides = {}
    for side in ("before", "after"):
        binary = getattr(args, f"{side}_bin") or args.bin
        assets = getattr(args, f"{side}_assets") or args.assets
        print(f"== {side}: {binary} on {assets}")
        sides[side] = cmd_sweep(args, os.path.join(args.out, side), binary, assets)
    if sides["before"] is not None:
        write_comparison(sides["before"], sides["after"], args.out, not args.no_plots)


def cmd_compare_sweeps(args):
    summaries = [labstats.summarize(load_runs(s)) for s in (args.before, args.after)]
    write_comparison(*summaries, args.out, not args.no_plots)


def cmd_onoff(args):
    args.durations = [args.played]
    runs = plan(args, args.out, args.bin, args.assets, away=args.away)
    write_plan(runs, args.out)
    failed = execute(runs, args.jobs)
    rows = []
    for name, command in runs:
        path = os.path.join(command[command.index("--lab-out") + 1], "onoff.csv")
        if os.path.exists(path):
            with open(path, newline="") as f:
                rows.extend(csv.DictReader(f))
    table = onoff_table(rows, args.models)
    with open(os.path.join(args.out, "onoff.txt"), "w") as f:
        f.write(table)
    print(table, end="")
    if failed:
        sys.exit(f"lab: {len(failed)} runs failed")


def onoff_table(rows, models):
    out = [["model", "runs", "played, then", "online", "online idle", "offline",
            "offline/online", "offline/idle"]]
    for model in models:
        mine = [r for r in rows if r["model"] == model]
        if not mine:
            continue

        def median(key):
            return statistics.median(float(r[key]) for r in mine)

        out.append([model, str(len(mine)),
                    f"{labstats.clock(float(mine[0]['played_seconds']))}, "
                    f"{labstats.clock(float(mine[0]['away_seconds']))}",
                    f"{median('online_earned'):.3g}", f"{median('online_idle_earned'):.3g}",
                    f"{median('offline_earned'):.3g}", f"{median('offline_over_online'):.3g}",
                    f"{median('offline_over_idle'):.3g}"])
    return labstats._table(out) + (
        "\nmedians over the seeds of what the hours earned: played by the model (all income "
        "that came in), played buying nothing, and spent away (the offline income collected)\n")


def main(argv=None):
    p = argparse.ArgumentParser(description=__doc__.split("\n")[0],
                                formatter_class=argparse.RawDescriptionHelpFormatter,
                                epilog=__doc__)
    p.add_argument("--bin", default=DEFAULT_BIN, help="the headless runner")
    p.add_argument("--assets", default=DEFAULT_ASSETS, help="the game's asset folder")
    sub = p.add_subparsers(dest="command", required=True)

    r = sub.add_parser("run", help="one run with its CSVs and a plot")
    r.add_argument("--model", required=True)
    r.add_argument("--seed", type=int, default=1)
    r.add_argument("--duration", type=check_duration, default="1d")
    r.add_argument("--out", required=True)
    r.add_argument("--no-plots", action="store_true")
    r.set_defaults(go=cmd_run)

    def sweep_flags(s, durations=True):
        s.add_argument("--models", type=names_of, required=True, help="a,b,c")
        s.add_argument("--seeds", type=seeds_of, default=seeds_of("1-8"), help="1-8 or 1,3,5")
        if durations:
            s.add_argument("--durations", type=lambda t: [check_duration(x) for x in t.split(",")],
                           default=["1d"], help="30d or 1d,30d")
        s.add_argument("--jobs", type=int, default=os.cpu_count() or 1,
                       help="processes at once (default: every core)")
        s.add_argument("--out", required=True)
        s.add_argument("--list-only", action="store_true",
                       help="only write runs.txt (run it elsewhere, then `summary`)")
        s.add_argument("--no-plots", action="store_true")

    s = sub.add_parser("sweep", help="models x seeds x durations, in parallel")
    sweep_flags(s)
    s.set_defaults(go=cmd_sweep)

    m = sub.add_parser("summary", help="the summary table and plots of a sweep's runs")
    m.add_argument("sweep")
    m.add_argument("--no-plots", action="store_true")
    m.set_defaults(go=cmd_summary)

    c = sub.add_parser("compare", help="the same sweep on two builds or asset folders")
    sweep_flags(c)
    for side in ("before", "after"):
        c.add_argument(f"--{side}-bin", help="runner of that side (default: --bin)")
        c.add_argument(f"--{side}-assets", help="asset folder of that side (default: --assets)")
    c.set_defaults(go=cmd_compare)

    cs = sub.add_parser("compare-sweeps", help="the comparison of two finished sweeps")
    cs.add_argument("before")
    cs.add_argument("after")
    cs.add_argument("--out", required=True)
    cs.add_argument("--no-plots", action="store_true")
    cs.set_defaults(go=cmd_compare_sweeps)

    o = sub.add_parser("onoff", help="the same hours played and spent away, per model")
    sweep_flags(o, durations=False)
    o.add_argument("--played", type=check_duration, default="2h",
                   help="game time played before the two branches")
    o.add_argument("--away", type=check_duration, default="8h",
                   help="hours played on, and spent away")
    o.set_defaults(go=cmd_onoff)

    args = p.parse_args(argv)
    if args.command in ("sweep", "compare", "onoff") and args.jobs < 1:
        p.error("--jobs takes 1 or more")
    args.go(args)


if __name__ == "__main__":
    main()

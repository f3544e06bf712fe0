"""The balance lab's arithmetic: reading runs, the summary of a sweep, and the comparison of two.

A sweep is a folder with one folder per run under runs/, named MODEL_sSEED_DURATION (for
example payback_s3_30d), each holding what the headless runner wrote (milestones.csv,
timeline.csv, ...). Nothing here needs matplotlib.
"""
import csv
import os
import re
import statistics

RUN_NAME = re.compile(r"^(?P<model>[a-z]+)_s(?P<seed>\d+)_(?P<duration>[0-9.]+[smhd]?)$")
UNITS = {"s": 1, "m": 60, "h": 3600, "d": 86400}


def duration_seconds(text):
    """Game seconds of "90", "45s", "30m", "12h" or "30d"; ValueError otherwise."""
    if not text:
        raise ValueError("empty duration")
    unit = UNITS.get(text[-1])
    number = text[:-1] if unit else text
    value = float(number)
    if not (value >= 0 and value != float("inf")):
        raise ValueError(f"bad duration {text!r}")
    return value * (unit or 1)


def run_name(model, seed, duration):
    return f"{model}_s{seed}_{duration}"


def parse_run_name(name):
    """(model, seed, duration text), or None for a folder that is not a run."""
    m = RUN_NAME.match(name)
    return (m["model"], int(m["seed"]), m["duration"]) if m else None


def read_milestones(path):
    """{milestone: seconds} of one run's milestones.csv."""
    with open(path, newline="") as f:
        return {row["milestone"]: float(row["seconds"]) for row in csv.DictReader(f)}


def read_timeline(path):
    """The timeline rows of one run as dicts of floats."""
    with open(path, newline="") as f:
        return [{k: float(v) for k, v in row.items()} for row in csv.DictReader(f)]


def finished_runs(sweep):
    """[(model, seed, duration, folder)] of the runs of a sweep that wrote their milestones."""
    runs = []
    root = os.path.join(sweep, "runs")
    for name in sorted(os.listdir(root)) if os.path.isdir(root) else []:
        parsed = parse_run_name(name)
        folder = os.path.join(root, name)
        if parsed and os.path.exists(os.path.join(folder, "milestones.csv")):
            runs.append((*parsed, folder))
    return runs


def group_name(model, duration, durations):
    """A column of the summary: the model, with its duration when the sweep has several."""
    return model if len(durations) == 1 else f"{model}@{duration}"


def magnitude_of(letters):
    """The power of 1000 a magnitude name stands for: K 1, M 2, B 3, T 4, a 5 ... z 30, aa 31."""
    standard = ["K", "M", "B", "T"]
    if letters in standard:
        return standard.index(letters) + 1
    value = 0
    for c in letters:  # bijective base 26
        value = value * 26 + (ord(c) - ord("a") + 1)
    return value + 4


def milestone_order(name):
    """Releases by number, research by fabricator and level, then amounts and tiers."""
    kinds = ["release", "research", "income", "deliveryman"]
    head = name.split(" ")[0]
    rank = kinds.index(head) if head in kinds else len(kinds)
    if head == "income" and re.fullmatch(r"income ([KMBT]|[a-z]+)", name):
        return (rank, [magnitude_of(name.split(" ")[1])], name)
    numbers = [float(x) for x in re.findall(r"\d+(?:\.\d+)?", name)]
    return (rank, numbers, name)


class Cell:
    """A milestone's times over the seeds of one model: median and spread (max - min) of the
    runs that reached it, and how many did."""

    def __init__(self, times, runs):
        self.times = sorted(times)
        self.runs = runs

    @property
    def reached(self):
        return len(self.times)

    @property
    def median(self):
        return statistics.median(self.times) if self.times else None

    @property
    def spread(self):
        return self.times[-1] - self.times[0] if self.times else None


def summarize(runs):
    """{group: {milestone: Cell}} from [(model, seed, duration, milestones dict)]."""
    durations = sorted({d for _, _, d, _ in runs})
    counts, times = {}, {}
    for model, _, duration, milestones in runs:
        group = group_name(model, duration, durations)
        counts[group] = counts.get(group, 0) + 1
        for name, seconds in milestones.items():
            times.setdefault(group, {}).setdefault(name, []).append(seconds)
    names = sorted({n for g in times.values() for n in g}, key=milestone_order)
    return {
        group: {n: Cell(times.get(group, {}).get(n, []), counts[group]) for n in names}
        for group in sorted(counts)
    }


def changed(before, after):
    """Whether a milestone moved beyond the seeds' spread: its median moved by more than the
    larger of the two spreads, or a different share of the runs reaches it."""
    if before.reached * after.runs != after.reached * before.runs:
        return True
    if not before.reached or not after.reached:
        return before.reached != after.reached
    return abs(after.median - before.median) > max(before.spread, after.spread)


def compare(before, after):
    """[(group, milestone, before Cell, after Cell, marked)] for every group and milestone of
    either summary."""
    rows = []
    for group in sorted(set(before) | set(after)):
        b, a = before.get(group, {}), after.get(group, {})
        runs_b = next(iter(b.values())).runs if b else 0
        runs_a = next(iter(a.values())).runs if a else 0
        for name in sorted(set(b) | set(a), key=milestone_order):
            cb = b.get(name, Cell([], runs_b))
            ca = a.get(name, Cell([], runs_a))
            if cb.reached or ca.reached:
                rows.append((group, name, cb, ca, changed(cb, ca)))
    return rows


def clock(seconds):
    """Game time for people: 45s, 12m05s, 3h07m, 2d04h."""
    if seconds is None:
        return "-"
    s = int(round(seconds))
    if s < 60:
        return f"{s}s"
    if s < 3600:
        return f"{s // 60}m{s % 60:02d}s"
    if s < 86400:
        return f"{s // 3600}h{s % 3600 // 60:02d}m"
    return f"{s // 86400}d{s % 86400 // 3600:02d}h"


def cell_text(cell):
    if not cell.reached:
        return f"never (0/{cell.runs})"
    text = f"{clock(cell.median)} ±{clock(cell.spread / 2)}"
    return text if cell.reached == cell.runs else f"{text} ({cell.reached}/{cell.runs})"


def summary_table(summary):
    """A fixed-width text table: one row per milestone, one column per model."""
    groups = list(summary)
    names = list(next(iter(summary.values()))) if summary else []
    rows = [["milestone"] + groups]
    for name in names:
        rows.append([name] + [cell_text(summary[g][name]) for g in groups])
    return _table(rows) + ("\nmedian over the seeds ±half the spread (max - min); "
                           "(k/n): reached by k of n runs\n")


def write_summary_csv(summary, path):
    with open(path, "w", newline="") as f:
        w = csv.writer(f)
        w.writerow(["milestone", "model", "runs", "reached", "median_seconds", "min_seconds",
                    "max_seconds", "spread_seconds"])
        for group, cells in summary.items():
            for name, c in cells.items():
                w.writerow([name, group, c.runs, c.reached, _num(c.median),
                            _num(c.times[0] if c.times else None),
                            _num(c.times[-1] if c.times else None), _num(c.spread)])


def comparison_table(rows):
    table = [["model", "milestone", "before", "after", "change", ""]]
    for group, name, b, a, marked in rows:
        if b.reached and a.reached:
            delta = a.median - b.median
            change = ("+" if delta >= 0 else "-") + clock(abs(delta))
        else:
            change = "reached" if a.reached else "lost"
        table.append([group, name, cell_text(b), cell_text(a), change, "*" if marked else ""])
    return _table(table) + ("\n*: moved by more than the seeds' spread (the larger of before's "
                            "and after's max - min), or reached by a different share of runs\n")


def write_comparison_csv(rows, path):
    with open(path, "w", newline="") as f:
        w = csv.writer(f)
        w.writerow(["model", "milestone", "before_median", "before_spread", "before_reached",
                    "after_median", "after_spread", "after_reached", "beyond_spread"])
        for group, name, b, a, marked in rows:
            w.writerow([group, name, _num(b.median), _num(b.spread), f"{b.reached}/{b.runs}",
                        _num(a.median), _num(a.spread), f"{a.reached}/{a.runs}",
                        "yes" if marked else "no"])


def _num(x):
    return "" if x is None else f"{x:.0f}"


def _table(rows):
    widths = [max(len(r[i]) for r in rows) for i in range(len(rows[0]))]
    lines = ["  ".join(c.ljust(w) for c, w in zip(r, widths)).rstrip() for r in rows]
    lines.insert(1, "  ".join("-" * w for w in widths))
    return "\n".join(lines) + "\n"

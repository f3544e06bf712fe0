"""The balance lab's pictures (matplotlib, drawn to PNG files without a display)."""
import os
import statistics

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

import labstats  # noqa: E402


def _hours(rows):
    return [r["minute"] / 60 for r in rows]


def _positive(values):
    """Log axes show no zero: a zero is left out of the line."""
    return [v if v > 0 else float("nan") for v in values]


def run_plot(folder, title):
    """timeline.png: the income total and "/S" against game time, on log scales."""
    rows = labstats.read_timeline(os.path.join(folder, "timeline.csv"))
    fig, (top, bottom) = plt.subplots(2, 1, sharex=True, figsize=(10, 7))
    hours = _hours(rows)
    top.plot(hours, _positive([r["income"] for r in rows]), label="income total")
    top.plot(hours, _positive([r["earned"] + r["offline_collected"] for r in rows]),
             label="all income so far (played and offline collected)", linestyle="--")
    top.set_yscale("log")
    top.set_ylabel("income")
    top.legend()
    bottom.plot(hours, _positive([r["per_second"] for r in rows]), color="tab:green",
                label='rate ("/S")')
    closed = [not r["open"] for r in rows]
    if any(closed):
        for ax in (top, bottom):
            ax.fill_between(hours, 0, 1, where=closed, transform=ax.get_xaxis_transform(),
                            step="post", color="grey", alpha=0.15, linewidth=0,
                            label="game closed" if ax is bottom else None)
    bottom.set_yscale("log")
    bottom.set_ylabel('income per second ("/S")')
    bottom.set_xlabel("game time (hours)")
    bottom.legend()
    top.set_title(f"Income and rate, model {title}")
    fig.tight_layout()
    fig.savefig(os.path.join(folder, "timeline.png"), dpi=100)
    plt.close(fig)


def sweep_plots(sweep, summary):
    milestones_plot(os.path.join(sweep, "milestones.png"), summary)
    income_plot(sweep)


def milestones_plot(path, summary):
    """Each milestone's median time per model, the bars spanning the seeds' min to max."""
    groups = list(summary)
    names = [n for n in next(iter(summary.values()))]
    fig, ax = plt.subplots(figsize=(max(10, len(names) * 0.35), 6))
    width = 0.8 / max(len(groups), 1)
    for k, group in enumerate(groups):
        xs, ys, low, high = [], [], [], []
        for i, name in enumerate(names):
            c = summary[group][name]
            if not c.reached:
                continue
            xs.append(i + (k - (len(groups) - 1) / 2) * width)
            median = c.median / 3600
            ys.append(median)
            low.append(median - c.times[0] / 3600)
            high.append(c.times[-1] / 3600 - median)
        ax.errorbar(xs, _positive(ys), yerr=[low, high], fmt="o", markersize=4, capsize=2,
                    label=group)
    ax.set_yscale("log")
    ax.set_xticks(range(len(names)))
    ax.set_xticklabels(names, rotation=75, fontsize=7)
    ax.set_ylabel("game time reached (hours; median, bar: min to max over seeds)")
    ax.set_xlabel("milestone")
    ax.set_title("Milestones per player model")
    ax.legend(title="model")
    fig.tight_layout()
    fig.savefig(path, dpi=100)
    plt.close(fig)


def income_plot(sweep):
    """The median income total per model against game time, with "/S" beneath."""
    by_group = {}
    runs = labstats.finished_runs(sweep)
    durations = sorted({d for _, _, d, _ in runs})
    for model, _, duration, folder in runs:
        group = labstats.group_name(model, duration, durations)
        by_group.setdefault(group, []).append(
            labstats.read_timeline(os.path.join(folder, "timeline.csv")))
    fig, (top, bottom) = plt.subplots(2, 1, sharex=True, figsize=(10, 7))
    for group, timelines in sorted(by_group.items()):
        length = min(len(t) for t in timelines)
        hours = _hours(timelines[0][:length])
        for ax, key in ((top, "income"), (bottom, "per_second")):
            median = [statistics.median(t[i][key] for t in timelines) for i in range(length)]
            ax.plot(hours, _positive(median), label=group)
    top.set_yscale("log")
    top.set_ylabel("income total (median over seeds)")
    top.set_title("Income and rate per player model")
    top.legend(title="model")
    bottom.set_yscale("log")
    bottom.set_ylabel('income per second ("/S")')
    bottom.set_xlabel("game time (hours)")
    fig.tight_layout()
    fig.savefig(os.path.join(sweep, "income.png"), dpi=100)
    plt.close(fig)


def comparison_plot(out, rows):
    """comparison.png: each milestone's median before and after, marked changes in red."""
    rows = [r for r in rows if r[2].reached and r[3].reached]
    fig, ax = plt.subplots(figsize=(max(10, len(rows) * 0.3), 6))
    xs = range(len(rows))
    ax.scatter(xs, [r[2].median / 3600 for r in rows], marker="o", label="before", color="grey")
    ax.scatter(xs, [r[3].median / 3600 for r in rows], marker="x", label="after",
               color=["red" if r[4] else "tab:blue" for r in rows])
    ax.set_yscale("log")
    ax.set_xticks(list(xs))
    ax.set_xticklabels([f"{r[0]}: {r[1]}" for r in rows], rotation=80, fontsize=6)
    ax.set_ylabel("game time reached (hours, median over seeds)")
    ax.set_xlabel("model: milestone (red: moved beyond the seeds' spread)")
    ax.set_title("Milestones before and after")
    ax.legend()
    fig.tight_layout()
    fig.savefig(os.path.join(out, "comparison.png"), dpi=100)
    plt.close(fig)

"""The summary and the comparison of sweeps, on small fixtures."""
import argparse
import os
import shlex
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import lab  # noqa: E402
import labstats  # noqa: E402


def write_run(sweep, model, seed, duration, milestones, minutes=3):
    folder = os.path.join(sweep, "runs", labstats.run_name(model, seed, duration))
    os.makedirs(folder)
    with open(os.path.join(folder, "milestones.csv"), "w") as f:
        f.write("milestone,kind,seconds\n")
        for name, seconds in milestones.items():
            f.write(f"{name},{name.split(' ')[0]},{seconds}\n")
    with open(os.path.join(folder, "timeline.csv"), "w") as f:
        f.write("minute,open,income,per_second,parts,skulls,levels,deliveryman,releases,"
                "research,boost_minutes,multiplier,earned,offline_collected\n")
        for m in range(1, minutes + 1):
            f.write(f"{m},1,{10 ** m * seed},{m},0,0,0,0,0,0,0.0,1,{10 ** m},0\n")
    return folder


def cells(times, runs=None):
    return labstats.Cell(times, len(times) if runs is None else runs)


class SummaryTest(unittest.TestCase):
    def test_median_and_spread_per_model_over_the_seeds_that_reached_it(self):
        runs = [
            ("saver", 1, "1d", {"release 2": 100, "release 3": 900}),
            ("saver", 2, "1d", {"release 2": 160}),
            ("saver", 3, "1d", {"release 2": 130, "release 3": 700}),
            ("payback", 1, "1d", {"release 2": 50}),
        ]
        s = labstats.summarize(runs)
        self.assertEqual(list(s), ["payback", "saver"])
        self.assertEqual((s["saver"]["release 2"].median, s["saver"]["release 2"].spread),
                         (130, 60))
        self.assertEqual((s["saver"]["release 3"].median, s["saver"]["release 3"].reached,
                          s["saver"]["release 3"].runs), (800, 2, 3))
        self.assertEqual(s["payback"]["release 3"].reached, 0)
        table = labstats.summary_table(s)
        self.assertIn("13m20s ±1m40s (2/3)", table)  # release 3 of the saver
        self.assertIn("never (0/1)", table)

    def test_several_durations_are_columns_of_their_own(self):
        runs = [("saver", 1, "1d", {"release 2": 1}), ("saver", 1, "30d", {"release 2": 1})]
        self.assertEqual(list(labstats.summarize(runs)), ["saver@1d", "saver@30d"])

    def test_milestones_come_in_the_game_order_not_the_alphabet(self):
        names = ["income K", "release 10", "deliveryman tier 2", "research 2.1", "release 2",
                 "research 10.1", "income M", "income aa", "income z", "income a", "income T",
                 "income B", "deliveryman tier 2 walking", "deliveryman tier 10"]
        self.assertEqual(sorted(names, key=labstats.milestone_order),
                         ["release 2", "release 10", "research 2.1", "research 10.1", "income K",
                          "income M", "income B", "income T", "income a", "income z",
                          "income aa", "deliveryman tier 2", "deliveryman tier 2 walking",
                          "deliveryman tier 10"])

    def test_magnitude_letters_count_on_from_the_standard_names(self):
        for letters, magnitude in [("K", 1), ("T", 4), ("a", 5), ("z", 30), ("aa", 31),
                                   ("az", 56), ("ba", 57), ("zz", 706), ("aaa", 707)]:
            self.assertEqual(labstats.magnitude_of(letters), magnitude, letters)


class ComparisonTest(unittest.TestCase):
    def test_a_change_is_marked_only_beyond_the_larger_spread(self):
        before = cells([100, 110, 120])  # median 110, spread 20
        cases = [
            ([120, 130, 140], False),  # moved 20: the spread itself
            ([121, 131, 141], True),   # moved 21: the first beyond
            ([90, 90, 90], False),     # moved -20
            ([89, 89, 89], True),      # moved -21
            ([80, 131, 180], False),   # moved 21 but after's spread is 100
        ]
        for after, marked in cases:
            with self.subTest(after=after):
                self.assertEqual(labstats.changed(before, cells(after)), marked)

    def test_one_seed_marks_any_move(self):
        self.assertFalse(labstats.changed(cells([300]), cells([300])))
        self.assertTrue(labstats.changed(cells([300]), cells([301])))

    def test_a_milestone_reached_by_another_share_of_the_runs_is_marked(self):
        self.assertTrue(labstats.changed(cells([100], 2), cells([100, 100], 2)))
        self.assertTrue(labstats.changed(cells([], 2), cells([100], 2)))
        self.assertFalse(labstats.changed(cells([100], 2), cells([100, 100], 4)))

    def test_the_table_shows_both_sides_and_marks_the_changes(self):
        before = labstats.summarize([("saver", s, "1d", {"release 2": 100 + s, "release 3": 500})
                                     for s in (1, 2)])
        after = labstats.summarize([("saver", s, "1d", {"release 2": 101 + s, "release 4": 900})
                                    for s in (1, 2)])
        rows = {(g, n): (b, a, m) for g, n, b, a, m in labstats.compare(before, after)}
        self.assertFalse(rows[("saver", "release 2")][2])  # moved 1, spread 1
        self.assertTrue(rows[("saver", "release 3")][2])   # lost
        self.assertTrue(rows[("saver", "release 4")][2])   # reached
        table = labstats.comparison_table(labstats.compare(before, after))
        self.assertIn("lost", table)
        self.assertIn("reached", table)


class FilesTest(unittest.TestCase):
    def test_durations_take_a_unit_and_refuse_the_rest(self):
        for text, seconds in [("0", 0), ("90", 90), ("45s", 45), ("30m", 1800), ("1.5h", 5400),
                              ("30d", 2592000)]:
            self.assertEqual(labstats.duration_seconds(text), seconds)
        for text in ["", "-1", "-1d", "inf", "nan", "5x", "d"]:
            with self.subTest(text=text), self.assertRaises(ValueError):
                labstats.duration_seconds(text)

    def test_run_folders_are_found_by_their_names_and_their_milestones(self):
        with tempfile.TemporaryDirectory() as sweep:
            write_run(sweep, "saver", 3, "30d", {"release 2": 5})
            os.makedirs(os.path.join(sweep, "runs", "saver_s4_30d"))  # not finished
            os.makedirs(os.path.join(sweep, "runs", "notes"))
            found = [(m, s, d) for m, s, d, _ in labstats.finished_runs(sweep)]
            self.assertEqual(found, [("saver", 3, "30d")])

    def test_the_plan_lists_every_run_once_as_a_command_of_its_own(self):
        args = argparse.Namespace(models=["saver", "idler"], seeds=[1, 2, 3],
                                  durations=["1d", "2h"])
        with tempfile.TemporaryDirectory() as out:
            runs = lab.plan(args, out, "/bin/runner", "/assets")
            path = lab.write_plan(runs, out)
            with open(path) as f:
                lines = f.read().splitlines()
        self.assertEqual(len(lines), 12)
        self.assertEqual(len({line for line in lines}), 12)
        first = shlex.split(lines[0])
        self.assertEqual(first[:3], ["/bin/runner", "--assets", "/assets"])
        self.assertEqual(first[first.index("--duration") + 1], "86400")
        self.assertEqual(first[-1], os.path.join(os.path.abspath(out), "runs", "saver_s1_1d"))

    def test_the_plan_holds_absolute_paths_to_run_from_any_folder(self):
        args = argparse.Namespace(models=["saver"], seeds=[1], durations=["1h"])
        with tempfile.TemporaryDirectory() as out:
            here = os.getcwd()
            os.chdir(out)
            try:
                command = lab.plan(args, "sweep", "build/runner", "assets")[0][1]
            finally:
                os.chdir(here)
        for path in (command[0], command[command.index("--assets") + 1], command[-1]):
            self.assertTrue(os.path.isabs(path), path)

    def test_seeds_take_ranges_and_lists(self):
        self.assertEqual(lab.seeds_of("1-3,7"), [1, 2, 3, 7])
        for bad in ["", ",", "a"]:
            with self.subTest(bad=bad), self.assertRaises(Exception):
                lab.seeds_of(bad)


class OnlineOfflineTest(unittest.TestCase):
    def test_the_table_gives_the_medians_per_model(self):
        def row(model, seed, online, idle, offline):
            return {"model": model, "seed": str(seed), "played_seconds": "7200",
                    "away_seconds": "28800", "online_earned": str(online),
                    "online_idle_earned": str(idle), "offline_earned": str(offline),
                    "offline_over_online": str(offline / online),
                    "offline_over_idle": str(offline / idle)}
        rows = [row("saver", 1, 100, 50, 10), row("saver", 2, 300, 50, 30),
                row("saver", 3, 200, 50, 20), row("videos", 1, 10, 10, 40)]
        table = lab.onoff_table(rows, ["saver", "idler", "videos"])
        lines = table.splitlines()
        self.assertEqual(lines[2].split(), ["saver", "3", "2h00m,", "8h00m", "200", "50", "20",
                                            "0.1", "0.4"])
        self.assertEqual(lines[3].split()[0], "videos")  # the idler has no rows
        self.assertEqual(lines[3].split()[-2:], ["4", "4"])


class SweepTest(unittest.TestCase):
    """A sweep end to end with a stand-in runner that writes milestones from its seed."""

    RUNNER = ("#!/bin/sh\n"
              "while [ $# -gt 0 ]; do case $1 in --seed) s=$2;; --lab-out) d=$2;; esac;"
              " shift; done\n"
              "[ \"$s\" = \"$FAIL_SEED\" ] && { echo broken >&2; exit 3; }\n"
              "printf 'milestone,kind,seconds\\nrelease 2,release,%s\\n' $((s * 10))"
              " > $d/milestones.csv\n")

    def sweep(self, out, fail_seed=""):
        runner = os.path.join(out, "runner")
        with open(runner, "w") as f:
            f.write(self.RUNNER)
        os.chmod(runner, 0o755)
        os.environ["FAIL_SEED"] = fail_seed
        sweep = os.path.join(out, "sweep")
        try:
            lab.main(["--bin", runner, "sweep", "--models", "saver,payback", "--seeds", "1-3",
                      "--durations", "1h", "--jobs", "2", "--out", sweep, "--no-plots"])
        finally:
            del os.environ["FAIL_SEED"]
        return sweep

    def summary(self, sweep):
        with open(os.path.join(sweep, "summary.csv")) as f:
            return f.read().splitlines()

    def test_a_sweep_runs_every_run_and_sums_them_up(self):
        with tempfile.TemporaryDirectory() as out:
            summary = self.summary(self.sweep(out))
        self.assertEqual(summary[0].split(",")[:5],
                         ["milestone", "model", "runs", "reached", "median_seconds"])
        self.assertIn("release 2,payback,3,3,20,10,30,20", summary)
        self.assertIn("release 2,saver,3,3,20,10,30,20", summary)

    def test_failed_runs_fail_the_sweep_and_the_summary_holds_the_others(self):
        with tempfile.TemporaryDirectory() as out:
            with self.assertRaises(SystemExit) as failed:
                self.sweep(out, fail_seed="2")
            self.assertIn("2 runs failed", str(failed.exception.code))
            summary = self.summary(os.path.join(out, "sweep"))
        self.assertIn("release 2,saver,2,2,20,10,30,20", summary)


if __name__ == "__main__":
    unittest.main()

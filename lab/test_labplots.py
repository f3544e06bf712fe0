"""The lab's pictures are drawn from a run's and a sweep's files (matplotlib, no display)."""
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import labplots  # noqa: E402
import labstats  # noqa: E402
from test_labstats import write_run  # noqa: E402

PNG = b"\x89PNG\r\n\x1a\n"


def is_png(path):
    with open(path, "rb") as f:
        return f.read(8) == PNG


class PlotsTest(unittest.TestCase):
    def test_a_run_and_a_sweep_and_a_comparison_make_their_pictures(self):
        with tempfile.TemporaryDirectory() as sweep:
            folder = write_run(sweep, "saver", 1, "1h", {"release 2": 60, "income K": 120})
            write_run(sweep, "payback", 1, "1h", {"release 2": 90})
            labplots.run_plot(folder, "saver, seed 1")
            self.assertTrue(is_png(os.path.join(folder, "timeline.png")))
            runs = [(m, s, d, labstats.read_milestones(os.path.join(f, "milestones.csv")))
                    for m, s, d, f in labstats.finished_runs(sweep)]
            summary = labstats.summarize(runs)
            labplots.sweep_plots(sweep, summary)
            labplots.comparison_plot(sweep, labstats.compare(summary, summary))
            for name in ("milestones.png", "income.png", "comparison.png"):
                self.assertTrue(is_png(os.path.join(sweep, name)), name)


if __name__ == "__main__":
    unittest.main()

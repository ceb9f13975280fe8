"""How the benchmark scripts report a figure, as bench/goal_report.h does for the C++ ones: a
human line with the figure, its value, its goal and its anchor, and one JSON line appended to
the file named by BELLWORT_BENCH_RESULTS. A missed goal makes exit_code() 1."""

import json
import os


class GoalReport:
    def __init__(self):
        self.missed = False

    def record(self, figure, value, unit, goal, limit, anchor=""):
        """goal is "<", "<=" or ">=" (a figure that must reach its limit)."""
        met = {"<": value < limit, "<=": value <= limit, ">=": value >= limit}[goal]
        print("%-40s %12.3f %-8s goal %s %g%s  %s" % (
            figure, value, unit, goal, limit, "  against " + anchor if anchor else "",
            "met" if met else "MISSED"), flush=True)
        self.missed |= not met
        self._append(figure, value, unit, goal, limit, anchor, met)

    def fail(self, figure, why):
        print("%-40s FAILED: %s" % (figure, why), flush=True)
        self.missed = True
        self._append(figure, 0, "", "<=", 0, why, False)

    def exit_code(self):
        return 1 if self.missed else 0

    @staticmethod
    def _append(figure, value, unit, goal, limit, anchor, met):
        path = os.environ.get("BELLWORT_BENCH_RESULTS")
        if not path:
            return
        with open(path, "a") as out:
            out.write(json.dumps({"figure": figure, "value": value, "unit": unit, "goal": goal,
                                  "limit": limit, "anchor": anchor, "met": met}) + "\n")

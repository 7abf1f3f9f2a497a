#!/usr/bin/env python3
"""Runs the scene benchmark and prints each scene call's time as a ratio of
the point-source call of the same nuclide in the same run, with the core
count and the kernel evaluations per dose point.

    python3 bench/scene_ratios.py build/release/bench/scene_benchmark

Target: a converged drum result at 1e-3 within 2,000 point calls; the grid
is reported per dose point (its ratio is per point too).
Exits 1 when the target is missed or a call failed, 0 otherwise.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from decay_ratios import measure  # noqa: E402

# (call, floor, points per call, target ratio per point or None)
PAIRS = [("Scene/Drum/Cs137", "Point/Cs137", 1, 2000.0),
         ("Scene/Drum/Cs137/last", "Point/Cs137", 1, 2000.0),
         ("Scene/Drum/Co60", "Point/Co60", 1, 2000.0),
         ("Scene/DrumGrid20x20/Cs137", "Point/Cs137", 400, None)]


def main(argv=None):
    report, times, errors, repetitions = measure(
        __doc__.splitlines()[0], "build/release/bench/scene_benchmark", argv)
    context = report.get("context", {})
    counters = {b.get("run_name", b["name"]): b for b in report["benchmarks"]
                if "evaluations_per_point" in b and b.get("run_type") != "aggregate"}
    print("scene benchmark: %s cores (%d seen by Python), load %s, median of %d"
          % (context.get("num_cpus"), os.cpu_count(), context.get("load_avg"), repetitions))
    print("%-28s %-12s %12s %10s %12s %10s %s" % ("call", "floor", "us/point", "floor us",
                                                  "ratio/point", "evals/pt", "target"))
    missed = 0
    for call, floor, points, target in PAIRS:
        if call in errors or floor in errors:
            print("%-28s %s" % (call, errors.get(call, errors.get(floor))))
            missed += 1
            continue
        per_point = times[call] / points
        ratio = per_point / times[floor]
        evaluations = counters.get(call, {}).get("evaluations_per_point", float("nan"))
        verdict = ""
        if target is not None:
            verdict = "%.0fx %s" % (target, "met" if ratio <= target else "MISSED")
            missed += ratio > target
        print("%-28s %-12s %12.1f %10.3f %12.1f %10.0f %s" % (call, floor, per_point,
                                                             times[floor], ratio, evaluations,
                                                             verdict))
    return 1 if missed else 0


if __name__ == "__main__":
    sys.exit(main())

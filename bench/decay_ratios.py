#!/usr/bin/env python3
"""Runs the decay benchmark and prints each DECAY call's time as a ratio of
its floor measured in the same run, with the machine's core count.

    python3 bench/decay_ratios.py build/release/bench/decay_benchmark

Build it from a Release configuration with -DRPCALC_BUILD_BENCHMARKS=ON.
Targets: U-238 and Pu-239 at 1000 points within 5 times their exp floor,
Au-170 and Au-172 within 8 times, every call at 10 points within 2 times the
floor that only writes the result matrix, both for a call that follows one
for the same parent (its tree stays prepared) and for one that follows
another parent (/fresh: it prepares the tree); the other rows are for
information.
Exits 1 when a target is missed or a call failed, 0 otherwise.
"""

import argparse
import json
import os
import subprocess
import sys

# (call, floor, target ratio or None)
PAIRS = [("DECAY/U238/1000", "Floor/Exp/U238/1000", 5.0),
         ("DECAY/Pu239/1000", "Floor/Exp/Pu239/1000", 5.0),
         ("DECAY/Au170/1000", "Floor/Exp/Au170/1000", 8.0),
         ("DECAY/Au172/1000", "Floor/Exp/Au172/1000", 8.0),
         ("DECAY/Th232/1000", "Floor/Exp/Th232/1000", None),
         ("DECAY/Co60/1000", "Floor/Exp/Co60/1000", None),
         ("DECAY/Ra226/1000", "Floor/Exp/Ra226/1000", None)]
PAIRS += [("DECAY/%s/10" % p, "Floor/MatrixWrite", 2.0)
          for p in ("U238", "Pu239", "Au170", "Au172", "Th232", "Co60")]
# The same calls after one for another parent, which prepare the tree anew.
PAIRS += [("DECAY/%s/1000/fresh" % p, "Floor/Exp/%s/1000" % p, t)
          for p, t in (("U238", 5.0), ("Pu239", 5.0), ("Au170", 8.0), ("Au172", 8.0))]
PAIRS += [("DECAY/%s/10/fresh" % p, "Floor/MatrixWrite", 2.0)
          for p in ("U238", "Pu239", "Au170", "Au172", "Th232", "Co60")]
# The core's evaluation of all the points at once against the same one
# point after another, and each against the exp floor (for information).
PAIRS += [("Evaluate/%s/1000/times" % p, "Evaluate/%s/1000" % p, None)
          for p in ("U238", "Pu239", "Au170", "Au172", "Th232", "Co60", "Ra226")]
PAIRS += [("Evaluate/%s/1000%s" % (p, s), "Floor/Exp/%s/1000" % p, None)
          for p in ("U238", "Pu239", "Ra226") for s in ("", "/times")]
# The tree preparation alone, a fixed cost of every call (for information).
PAIRS += [("Prepare/%s" % p, "Floor/MatrixWrite", None)
          for p in ("U238", "Pu239", "Au170", "Au172", "Th232", "Co60")]


def run(binary, repetitions, min_time):
    # Repetitions of all benchmarks in random order, so that a call and its
    # floor see the same spells of a busy machine.
    command = [binary, "--benchmark_format=json", "--benchmark_repetitions=%d" % repetitions,
               "--benchmark_min_time=%g" % min_time, "--benchmark_enable_random_interleaving=true"]
    out = subprocess.run(command, check=True, capture_output=True, text=True).stdout
    return json.loads(out)


def medians(report):
    """{name: (real time in microseconds, error text or None)}: the median of
    the repetitions (the single run when there are no aggregates)."""
    times, errors = {}, {}
    for b in report["benchmarks"]:
        name = b.get("run_name", b["name"])
        if b.get("error_occurred"):
            errors[name] = b.get("error_message", "error")
            continue
        if b.get("run_type") == "aggregate" and b.get("aggregate_name") != "median":
            continue
        scale = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}[b.get("time_unit", "ns")]
        if b.get("run_type") == "aggregate" or name not in times:
            times[name] = b["real_time"] * scale
    return times, errors


def measure(description, default_benchmark, argv):
    """Parses the command line of a ratios script, runs its benchmark and
    returns (report, times, errors, repetitions)."""
    parser = argparse.ArgumentParser(description=description)
    parser.add_argument("benchmark", nargs="?", default=default_benchmark)
    parser.add_argument("--repetitions", type=int, default=5)
    parser.add_argument("--min-time", type=float, default=0.2, help="seconds per repetition")
    args = parser.parse_args(argv)
    report = run(args.benchmark, args.repetitions, args.min_time)
    times, errors = medians(report)
    return report, times, errors, args.repetitions


def main(argv=None):
    report, times, errors, repetitions = measure(
        __doc__.splitlines()[0], "build/release/bench/decay_benchmark", argv)
    context = report.get("context", {})
    print("decay benchmark: %s cores (%d seen by Python), %s MHz, load %s, Google Benchmark built as %s, "
          "median of %d" % (context.get("num_cpus"), os.cpu_count(), context.get("mhz_per_cpu"),
                            context.get("load_avg"), context.get("library_build_type"),
                            repetitions))
    print("%-28s %-22s %11s %11s %8s %7s" % ("call", "floor", "call us", "floor us", "ratio",
                                             "target"))
    missed = 0
    for call, floor, target in PAIRS:
        if call in errors:
            print("%-28s %-22s %s" % (call, floor, errors[call]))
            missed += 1
            continue
        ratio = times[call] / times[floor]
        verdict = ""
        if target is not None:
            verdict = "%5.1fx %s" % (target, "met" if ratio <= target else "MISSED")
            missed += ratio > target
        print("%-28s %-22s %11.1f %11.2f %8.2f %s" % (call, floor, times[call], times[floor],
                                                      ratio, verdict))
    return 1 if missed else 0


if __name__ == "__main__":
    sys.exit(main())

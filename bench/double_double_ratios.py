#!/usr/bin/env python3
"""Runs the double-double benchmark and prints the time of exp_negative over
each set of arguments as a ratio of std::exp over the same arguments in the
same run, with the machine's core count.

    python3 bench/double_double_ratios.py build/release/bench/double_double_benchmark

Build it from a Release configuration with -DRPCALC_BUILD_BENCHMARKS=ON.
The ratios are for information; exits 1 only when a benchmark failed.
"""

import os
import sys

from decay_ratios import measure

SETS = ("Spread", "Moderate")


def main(argv=None):
    report, times, errors, repetitions = measure(
        __doc__.splitlines()[0], "build/release/bench/double_double_benchmark", argv)
    context = report.get("context", {})
    print("double-double benchmark: %s cores (%d seen by Python), %s MHz, load %s, "
          "median of %d" % (context.get("num_cpus"), os.cpu_count(), context.get("mhz_per_cpu"),
                            context.get("load_avg"), repetitions))
    print("%-22s %-16s %10s %10s %7s %9s" % ("call", "floor", "call us", "floor us", "ratio",
                                            "ns/call"))
    failed = 0
    for name in SETS:
        call, floor = "ExpNegative/" + name, "Floor/Exp/" + name
        if call in errors or floor in errors:
            print("%-22s %s" % (call, errors.get(call, errors.get(floor))))
            failed += 1
            continue
        arguments = next(b["arguments"] for b in report["benchmarks"] if b["name"] == call)
        print("%-22s %-16s %10.2f %10.2f %7.2f %9.1f" % (call, floor, times[call], times[floor],
                                                       times[call] / times[floor],
                                                       1e3 * times[call] / arguments))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())

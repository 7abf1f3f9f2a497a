#!/usr/bin/env python3
"""Times the Python package's Inventory.decay against the C call it wraps
(rpcalc_decay through ctypes with every buffer made beforehand), and
against the peer package's vectorised NumPy path, in one process, and
prints the ratios with the machine's core count.

    PYTHONPATH=python python3 bench/python_decay_ratios.py [--peer ../shared/peers]

Targets: Inventory.decay within 1.3 times the C call at 1000 times and at
most 20 us above it at 10 times (U-238, Cs-137, Co-60); faster than the
peer's vectorised path at 1000 times (U-238, Pu-239). The peer is only
timed, never used for a result. Exits 1 when a target is missed.
"""

import argparse
import ctypes
import os
import random
import statistics
import sys
import time

import numpy

import rpcalc
from rpcalc import capi, stateless

PARENTS = ["U-238", "Pu-239", "Cs-137", "Co-60", "Ra-226"]
POINTS = [10, 1000]


def grid(points):
    return numpy.logspace(0, 12, points) if points > 1 else numpy.array([1e6])


def c_call(parent, times):
    """A function making the bare ctypes call with ready buffers."""
    lib = stateless.library()
    key = rpcalc.nuclide(parent)
    initial = stateless.amounts_array([(key, 1.0, "g")])
    time_array = (ctypes.c_double * len(times))(*times)
    workspace = lib.workspace()
    capacity = 512
    members = (capi.CMember * capacity)()
    cells = (capi.CQuantities * (capacity * len(times)))()
    count = ctypes.c_size_t(0)
    byref = ctypes.byref(count)

    def call():
        status = lib.rpcalc_decay(initial, 1, time_array, len(times), 0.0, workspace,
                                  lib.workspace_size, members, capacity, byref, cells,
                                  capacity * len(times))
        assert status == 0, status
    return call


def python_call(parent, times):
    inventory = rpcalc.Inventory({parent: "1 g"})
    return lambda: inventory.decay(times)


def peer_call(parent, times):
    import radioactivedecay as rd
    data = rd.DEFAULTDATA
    sd = data.scipy_data
    inventory = rd.Inventory({parent: 1.0}, "g")
    index = data.nuclide_dict[parent]
    column = sd.matrix_c[:, index].toarray().ravel()
    reached = numpy.nonzero(column)[0]
    c = sd.matrix_c[reached, :][:, reached].toarray()
    c_inv = sd.matrix_c_inv[reached, :][:, reached].toarray()
    lam = sd.decay_consts[reached]
    n0 = numpy.zeros(len(reached))
    n0[list(reached).index(index)] = inventory.numbers()[parent]
    t = numpy.asarray(times)

    def call():
        y = c_inv @ n0
        return (numpy.exp(-numpy.outer(t, lam)) * y) @ c.T
    return call


def timed(function, seconds):
    """Median per-call time (us) of batches filling about `seconds`."""
    function()
    start = time.perf_counter()
    function()
    once = max(time.perf_counter() - start, 1e-7)
    batch = max(1, int(0.02 / once))
    samples = []
    deadline = time.perf_counter() + seconds
    while time.perf_counter() < deadline or len(samples) < 5:
        start = time.perf_counter()
        for _ in range(batch):
            function()
        samples.append((time.perf_counter() - start) / batch * 1e6)
    return statistics.median(samples)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--peer", help="folder holding the peer package radioactivedecay")
    parser.add_argument("--seconds", type=float, default=0.5, help="time per measurement")
    parser.add_argument("--rounds", type=int, default=3, help="rounds in random order")
    args = parser.parse_args()
    if args.peer:
        sys.path.insert(0, args.peer)
    cases = []
    for parent in PARENTS:
        for points in POINTS:
            times = grid(points)  # a NumPy array, as a NumPy user has them
            cases.append((parent, points, "c", c_call(parent, times)))
            cases.append((parent, points, "python", python_call(parent, times)))
            if args.peer and points == 1000:
                try:
                    cases.append((parent, points, "peer", peer_call(parent, times)))
                except Exception as error:  # a parent the peer's data lacks
                    print(f"peer: {parent}: {error}", file=sys.stderr)
    results = {}
    for _ in range(args.rounds):
        random.shuffle(cases)
        for parent, points, kind, function in cases:
            results.setdefault((parent, points, kind), []).append(timed(function, args.seconds))
    median = {k: statistics.median(v) for k, v in results.items()}
    print(f"cores: {os.cpu_count()}, affinity: {len(os.sched_getaffinity(0))}")
    print(f"{'parent':8} {'points':>6} {'C us':>9} {'Python us':>10} {'ratio':>6} {'extra us':>9}"
          f" {'peer us':>9} {'peer/Py':>8}")
    missed = []
    for parent in PARENTS:
        for points in POINTS:
            c, py = median[(parent, points, "c")], median[(parent, points, "python")]
            peer = median.get((parent, points, "peer"))
            line = f"{parent:8} {points:6d} {c:9.1f} {py:10.1f} {py / c:6.2f} {py - c:9.1f}"
            line += f" {peer:9.1f} {peer / py:8.2f}" if peer else ""
            print(line)
            if parent in ("U-238", "Cs-137", "Co-60"):
                if points == 1000 and py / c > 1.3:
                    missed.append(f"{parent} at 1000: {py / c:.2f} x the C call")
                if points == 10 and py - c > 20:
                    missed.append(f"{parent} at 10: {py - c:.1f} us above the C call")
            if peer and parent in ("U-238", "Pu-239") and peer <= py:
                missed.append(f"{parent} at 1000: the peer's vectorised path is faster")
    for text in missed:
        print("MISSED " + text)
    return 1 if missed else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""DECAY against the peer (../shared/peers/radioactivedecay) in one run: for
every radioactive parent that both know, the time of one DECAY call at
--points points from 1 s to 1e12 s (t = 0 first), with the tree prepared by a
call before (as DECAY/<parent>/1000 of the decay benchmark) and prepared in
the call (after a call for another parent: /fresh), and the time of the
peer's fastest path for the same times: its matrix form, vectorised with
NumPy over all times at once, N(t) = (exp(-outer(t, lambda)) * (C^-1 N0)) C^T
on the rows and columns of C that the parent reaches, timed with those
sub-matrices formed beforehand ("peer eval") and with their forming
("peer"). Each time is the least of --repeats.

    python3 bench/decay_peer.py --library build/release/librpcalc.so

Prints the ratio peer / DECAY per parent (above 1: DECAY is faster), the
parents named with --show, the distribution over all parents, and the core
count. The peer is a benchmark only; nothing of it is used elsewhere.
"""

import argparse
import ctypes
import math
import os
import pathlib
import statistics
import sys
import time

ROOT = pathlib.Path(__file__).resolve().parent.parent
PEERS = ROOT.parent / "shared" / "peers"
MATRIX_CELLS = 1001 * 301
STATES = {"": 0, "m": 1, "n": 2}


def grid(points):
    """The times DECAY writes: 0, then 1 s to 1e12 s, each point the previous one
    times the ratio."""
    ratio = (1e12 / 1.0) ** (1.0 / (points - 2))
    times = [0.0, 1.0]
    while len(times) < points:
        times.append(times[-1] * ratio)
    return times


def least_time(call, repeats):
    best = math.inf
    for _ in range(repeats):
        start = time.perf_counter()
        call()
        best = min(best, time.perf_counter() - start)
    return best


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--library", default="build/release/librpcalc.so")
    parser.add_argument("--points", type=int, default=1000)
    parser.add_argument("--repeats", type=int, default=7)
    parser.add_argument("--parents", help="comma-separated names (default: every parent)")
    parser.add_argument("--show", default="U-238,Pu-239,Ra-226,Th-232,Co-60,Cs-137,Am-241,Au-172")
    parser.add_argument("--below", type=float,
                        help="also show every parent whose peer / DECAY fresh is below this")
    args = parser.parse_args(argv)

    sys.path.insert(0, str(PEERS))
    import numpy as np
    import radioactivedecay as rd

    library = ctypes.CDLL(str(pathlib.Path(args.library).resolve()))
    library.DECAY.argtypes = [ctypes.POINTER(ctypes.c_double), ctypes.c_int, ctypes.c_int,
                              ctypes.c_int, ctypes.c_double, ctypes.c_double, ctypes.c_double,
                              ctypes.c_int, ctypes.c_int]
    library.DECAY.restype = ctypes.c_int
    result = (ctypes.c_double * MATRIX_CELLS)()

    data = rd.DEFAULTDATA
    sd = data.scipy_data
    c_matrix = sd.matrix_c.tocsc()
    c_inverse = sd.matrix_c_inv.tocsc()
    index = {name: i for i, name in enumerate(data.nuclides)}
    times = np.array(grid(args.points))
    names = args.parents.split(",") if args.parents else list(data.nuclides)

    rows = []
    for name in names:
        i = index.get(name)
        if i is None or sd.decay_consts[i] == 0.0:
            continue
        nuclide = rd.Nuclide(name)
        key = (nuclide.Z, nuclide.A, STATES[nuclide.state])
        # The peer: the nuclides the parent reaches (column i of C).
        reach = np.sort(c_matrix[:, i].nonzero()[0])
        c = c_matrix[reach][:, reach].toarray()
        y = c_inverse[reach][:, [i]].toarray().ravel()  # C^-1 N0 for N0 = e_i
        lam = sd.decay_consts[reach]

        def peer():
            return (np.exp(-np.outer(times, lam)) * y) @ c.T

        def peer_whole():
            r = np.sort(c_matrix[:, i].nonzero()[0])
            cc = c_matrix[r][:, r].toarray()
            yy = c_inverse[r][:, [i]].toarray().ravel()
            return (np.exp(-np.outer(times, sd.decay_consts[r])) * yy) @ cc.T

        def ours():
            library.RESETMEM()
            return library.DECAY(result, *key, 1.0, 1.0, 1e12, args.points, 1)

        if ours() < 1:
            continue  # not a parent DECAY takes (or a failure code)
        ours_s = least_time(ours, args.repeats)
        fresh_s = math.inf
        for _ in range(args.repeats):
            library.RESETMEM()
            library.DECAY(result, 27, 60, 0, 1.0, 1.0, 1e12, args.points, 1)
            fresh_s = min(fresh_s, least_time(ours, 1))
        peer_s = least_time(peer, args.repeats)
        whole_s = least_time(peer_whole, args.repeats)
        rows.append((name, len(reach), ours_s, fresh_s, peer_s, whole_s))

    print("DECAY at %d points against the peer's vectorised path: %d parents, %d cores, "
          "load %s" % (args.points, len(rows), os.cpu_count(),
                       " ".join("%.1f" % v for v in os.getloadavg())))
    print("%-10s %7s %9s %9s %9s %9s %10s %10s" % (
        "parent", "members", "DECAY us", "fresh us", "eval us", "peer us", "eval/DECAY",
        "peer/fresh"))
    shown = set(args.show.split(","))
    for name, members, ours_s, fresh_s, peer_s, whole_s in rows:
        if name in shown or args.parents or (args.below and whole_s / fresh_s < args.below):
            print("%-10s %7d %9.1f %9.1f %9.1f %9.1f %10.2f %10.2f" % (
                name, members, 1e6 * ours_s, 1e6 * fresh_s, 1e6 * peer_s, 1e6 * whole_s,
                peer_s / ours_s, whole_s / fresh_s))
    for label, pick in (("peer eval / DECAY", lambda r: r[4] / r[2]),
                        ("peer / DECAY fresh", lambda r: r[5] / r[3])):
        ratios = sorted(pick(r) for r in rows)
        if not ratios:
            continue
        print("%s over all parents: least %.2f, 10 %% %.2f, median %.2f, most %.2f; at least 2: "
              "%d of %d" % (label, ratios[0], ratios[len(ratios) // 10], statistics.median(ratios),
                            ratios[-1], sum(r >= 2.0 for r in ratios), len(ratios)))
        least = sorted(rows, key=pick)[:6]
        print("  least: " + ", ".join("%s %.2f (%d members)" % (r[0], pick(r), r[1])
                                      for r in least))
    return 0


if __name__ == "__main__":
    sys.exit(main())

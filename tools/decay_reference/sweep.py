"""Checks DECAY against the reference for many parents and prints the figures.

    python3 -m decay_reference.sweep --library build/gcc/librpcalc.so --all -j 8

(run from tools/, or with tools/ on PYTHONPATH). --all checks every parent
DECAY accepts, --sample the parents of SAMPLE, --parents a comma-separated
list of names or Z:A:state keys (U-238,Pa-234m,92:238:0). Both grids are run
for each parent: 1 s to 1e12 s, and 1e-3 to 1e3 of the parent's half-life,
each with --points points (t = 0 first). Exit status 1 when any check fails.
"""

import argparse
import collections
import multiprocessing
import os
import sys
import time

from .compare import MODES, Outcome, check, check_mixture, fixed_grid, half_life_grid
from .library import Library
from .tables import Tables, nuclide_name, parse_name

# Parents of the quick check: trees with members of exactly equal half-lives
# (Sm-136, Os-171, Pt-183, S-48, Ir-172), deep series (U-238, Th-232, Pu-239),
# sums that cancel (Mo-100, whose Ru-100 at 1e12 s is 3e-15 g, and the parents
# whose Bateman sums cancel most in the full sweep: Ag-94m, Ag-94, Fr-200,
# At-196, Eu-135), a tree that reaches the free neutron (He-5), large trees
# (Au-170, Au-172), U-238 and Th-232 whose branches add up to more than 100 %,
# one whose mass leaves through fission (Cf-252, skipped as -8), and At-220,
# whose Po-212 and Pb-208 a cancelling coefficient once turned into 0.
SAMPLE = ("Sm-136 Os-171 Pt-183 S-48 Ir-172 U-238 Th-232 Pu-239 Mo-100 Ag-94m Ag-94 Fr-200 "
          "At-196 Eu-135 He-5 H-3 Au-170 Au-172 Cs-137 Co-60 Ra-226 Cf-252 At-220").split()

# One inventory built from several parents (overlapping trees, amounts over
# nine decades), checked in the sample run: stored masses and activities add
# up across parents.
MIXTURE = [("U-238", 1.0), ("Th-232", 2.0), ("Ra-226", 1e-6), ("Cs-137", 0.5), ("Co-60", 1e-9),
           ("Pt-183", 0.25)]

_worker = {}


def _start_worker(library_path, convention, points):
    _worker["library"] = Library(library_path)
    _worker["tables"] = Tables()
    _worker["convention"] = convention
    _worker["grids"] = (fixed_grid(points), half_life_grid(points))


def _check_parent(key):
    outcomes = []
    for grid in _worker["grids"]:
        started = time.time()
        try:
            outcome = check(_worker["library"], _worker["tables"], key, grid,
                            _worker["convention"])
        except ArithmeticError as error:
            outcome = Outcome(key, "reference")
            outcome.failures.append(("reference", "%s: %s" % (nuclide_name(key), error)))
        outcome.seconds = time.time() - started
        outcomes.append(outcome)
    return outcomes


def _check_mixture(points):
    library, tables = Library(_worker["library_path"]), Tables()
    parents = [(parse_name(n), g) for n, g in MIXTURE]
    outcomes = []
    for grid_of in (fixed_grid(points), half_life_grid(points)):
        outcomes.append(check_mixture(library, tables, parents, grid_of(tables, parents[0][0])))
    return outcomes


def run(library_path, parents, jobs, convention="chain", points=26, show=10, out=sys.stdout,
        mixture=False):
    """Checks every parent (and the mixture); prints the figures; returns the
    number of failures."""
    started = time.time()
    _worker["library_path"] = library_path
    args = (library_path, convention, points)
    if jobs > 1:
        with multiprocessing.Pool(jobs, _start_worker, args) as pool:
            results = pool.map(_check_parent, parents, chunksize=1)
    else:
        _start_worker(*args)
        results = [_check_parent(key) for key in parents]
    outcomes = [o for r in results for o in r]
    if mixture:
        outcomes += _check_mixture(points)

    cells = collections.Counter()
    failures = collections.Counter()
    examples = collections.defaultdict(list)
    worst = []
    skipped = collections.Counter()
    for o in outcomes:
        cells.update(o.cells)
        if o.skipped:
            skipped["-8" if o.status == -8 else "%d, tree beyond the store" % o.status] += 1
        for kind, text in o.failures:
            failures[kind] += 1
            if len(examples[kind]) < show:
                examples[kind].append(text)
        worst.extend(o.worst)
    worst.sort(reverse=True)
    slowest = max(outcomes, key=lambda o: o.seconds)

    p = lambda *a: print(*a, file=out)
    p("decay reference: %d parents x 2 grids of %d points, %s convention, %d jobs, %.0f s"
      % (len(parents), points, convention, jobs, time.time() - started))
    p("cells checked: " + ", ".join("%s %d" % (MODES[m], cells[m]) for m in sorted(cells))
      + (" (a mixture of %d parents included)" % len(MIXTURE) if mixture else ""))
    p("parent-grid pairs checked: %d of %d; mass cells above 1e-15 g: %d"
      % (sum(1 for o in outcomes if o.cells and not o.skipped), len(outcomes),
         sum(o.above_1e15 for o in outcomes)))
    p("largest share of the tolerance per mode: " + ", ".join(
        "%s %.3g" % (MODES[m], max((o.worst_share.get(m, 0.0) for o in outcomes), default=0.0))
        for m in sorted(MODES)))
    p("skipped: " + (", ".join("%s: %d" % kv for kv in sorted(skipped.items())) or "none"))
    p("reference precision: up to %d digits; slowest %s on %s, %.1f s"
      % (max(o.digits for o in outcomes), nuclide_name(slowest.parent), slowest.grid,
         slowest.seconds))
    p("worst mass cells (share of the tolerance 1e-10 x ref + 1e-24 g; relative error):")
    for used, relative, text in worst[:show]:
        p("  %.3g  %.3g  %s" % (used, relative, text))
    by_relative = sorted(worst, key=lambda w: w[1], reverse=True)
    p("worst relative mass cells (reference above 1e-24 g):")
    for used, relative, text in by_relative[:show]:
        p("  %.3g  %s" % (relative, text))
    p("most cancellation-prone parents (sum of |terms| / |sum| of a cell above 1e-24):")
    for o in sorted(outcomes, key=lambda o: o.cancellation, reverse=True)[:show]:
        p("  %.3g  %s on %s" % (o.cancellation, nuclide_name(o.parent), o.grid))
    total = sum(failures.values())
    p("failures: %d" % total + (" (" + ", ".join("%s %d" % kv for kv in
                                                 sorted(failures.items())) + ")" if total else ""))
    for kind in sorted(examples):
        p("  %s:" % kind)
        for text in examples[kind]:
            p("    " + text)
    return total


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--library", default=os.environ.get("RPCALC_LIB"),
                        help="path of the shared library (default: $RPCALC_LIB)")
    which = parser.add_mutually_exclusive_group(required=True)
    which.add_argument("--all", action="store_true", help="every radioactive parent")
    which.add_argument("--sample", action="store_true", help="the parents of SAMPLE")
    which.add_argument("--parents", help="comma-separated names, e.g. U-238,Pa-234m")
    parser.add_argument("-j", "--jobs", type=int, default=1)
    parser.add_argument("--points", type=int, default=26)
    parser.add_argument("--show", type=int, default=10, help="examples per kind")
    parser.add_argument("--convention", choices=("chain", "tree"), default="chain",
                        help="chain: each nuclide's amount carries the fraction products "
                        "of the chains through it (the chain builder's model); tree: only "
                        "the fractions of the path to it")
    args = parser.parse_args(argv)
    if not args.library:
        parser.error("no --library and no RPCALC_LIB")
    tables = Tables()
    if args.all:
        parents = tables.radioactive_parents()
    elif args.sample:
        parents = [parse_name(n) for n in SAMPLE]
    else:
        parents = [parse_name(n.replace(":", ",")) for n in args.parents.split(",")]
    failures = run(args.library, parents, args.jobs, args.convention, args.points, args.show,
                   mixture=args.sample or args.all)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

"""DECAY of one parent on one grid, checked cell by cell against the reference.

The reference value of nuclide X at point w, per gram of parent, is

    mass_X(t_w) = M_X / M_parent * T_X * N_X(t_w) / H

with N_X the tree amount of bateman.py (parent-amount equivalents), T_X the
sum of the fraction products of every path from X to a stable end (each chain
carries the product of all its fractions, so the chains give X its tree amount
times T_X), and H the sum of the masses at the first point (the first point's
normalisation; at t = 0 it is T_parent). M_X / M_parent turns a
parent-amount equivalent into the true mass of X. The times are the ones
DECAY wrote into column 0, taken as exact doubles.

Accepted: |value - reference| <= 1e-10 * reference + 1e-24 g (per gram of
parent) in mass mode; activity, dose rate and ingestion dose are the
reference mass times the nuclide's own factor, with the same relative bound
and the absolute bound carried through that factor.
"""

import math
from dataclasses import dataclass, field

from mpmath import mp, mpf

from .bateman import Evaluator, tree_terms
from .library import cell
from .tables import nuclide_name, zas_code
from .tree import TreeError, build_tree, path_weight_sums

RELATIVE_TOLERANCE = 1e-10
ABSOLUTE_TOLERANCE_G = 1e-24
# Amounts above this are listed by DECAY, those below never are.
LISTING_THRESHOLD_G = 1e-25
ATOMIC_MASS_UNIT_G = 1.660540187e-24
# ZAS codes from here on (Z of 100 or more, the fission sink) are not stored.
FIRST_UNSTORED_CODE = 1000000
STORE_CAPACITY = 300
BALANCE_TOLERANCE = 1e-6
BALANCE_REFERENCE_TIME_S = 1e11
# Working precisions (decimal digits): the reference is computed at two of
# them and accepted when they agree far below the tolerance.
FIRST_DIGITS = 50
EXTRA_DIGITS = 30
MAX_DIGITS = 400
MODES = {1: "mass", 2: "activity", 3: "dose rate", 4: "ingestion"}
WORST_KEPT = 10


@dataclass
class Grid:
    name: str
    t_min_s: float
    t_max_s: float
    points: int


def fixed_grid(points):
    return lambda tables, key: Grid("1 s .. 1e12 s", 1.0, 1e12, points)


def half_life_grid(points):
    def grid(tables, key):
        half_life = tables.rows[tables.head(key)].mean_life_s * math.log(2.0)
        return Grid("1e-3 .. 1e3 half-lives", 1e-3 * half_life, 1e3 * half_life, points)

    return grid


@dataclass
class Outcome:
    """Figures of one parent on one grid."""

    parent: tuple
    grid: str
    status: int = 0
    skipped: bool = False  # DECAY returned -8
    cells: dict = field(default_factory=dict)  # mode -> cells checked
    failures: list = field(default_factory=list)  # (kind, text)
    # (tolerance used, relative error, text), largest first
    worst: list = field(default_factory=list)
    digits: int = 0
    cancellation: float = 1.0  # largest sum of |terms| / |sum| of the reference
    # mode -> largest share of the tolerance used by a cell
    worst_share: dict = field(default_factory=dict)
    above_1e15: int = 0  # mass cells whose reference exceeds 1e-15 g
    seconds: float = 0.0


class Reference:
    """The reference masses of one parent's tree at given times."""

    def __init__(self, tree, convention="chain"):
        self.tree = tree
        self.convention = convention
        self.cancellation = 1.0

    def _solve(self, times):
        """(masses, conserved amounts) per key and time, normalised."""
        tree = self.tree
        terms = tree_terms(tree)
        weight = path_weight_sums(tree) if self.convention == "chain" else None
        parent_mass = mpf(tree.nodes[tree.parent].mass_u)
        evaluate = Evaluator()
        conserved, masses = {}, {}
        for key in tree.order:
            scale = weight[key] if weight is not None else mpf(1)
            sums = [evaluate(terms[key], t) for t in times]
            conserved[key] = [scale * v for v, _ in sums]
            # Cancellation: sum of |terms| over |sum|, for cells that count.
            for v, magnitude in sums:
                if abs(v) > mpf("1e-24"):
                    self.cancellation = max(self.cancellation, float(magnitude / abs(v)))
            to_mass = mpf(tree.nodes[key].mass_u) / parent_mass
            masses[key] = [v * to_mass for v in conserved[key]]
        first = sum((m[0] for m in masses.values() if m[0] > LISTING_THRESHOLD_G), mpf(0))
        first_conserved = sum((c[0] for c in conserved.values()), mpf(0))
        return ({key: [v / first for v in m] for key, m in masses.items()},
                {key: [v / first_conserved for v in c] for key, c in conserved.items()})

    def masses(self, times):
        """{key: [mass per gram of parent at each time]} as mpf, computed at
        two precisions until they agree within 1e-34 g + 1e-20 relative. The
        conserved amounts (parent-amount equivalents, summing to 1 at the
        first point) are kept in self.conserved."""
        digits = FIRST_DIGITS
        while True:
            with mp.workdps(digits):
                low, _ = self._solve(times)
            with mp.workdps(digits + EXTRA_DIGITS):
                high, self.conserved = self._solve(times)
                agreed = all(abs(a - b) <= mpf("1e-34") + mpf("1e-20") * abs(b)
                             for key in high for a, b in zip(low[key], high[key]))
            if agreed:
                self.digits = digits + EXTRA_DIGITS
                return high
            if digits >= MAX_DIGITS:
                raise ArithmeticError("reference did not settle at %d digits" % digits)
            digits += 50


def grid_times(grid):
    """The logarithmic grid's points, each the previous one times the ratio."""
    ratio = (grid.t_max_s / grid.t_min_s) ** (1.0 / (grid.points - 2))
    times = [0.0, grid.t_min_s]
    while len(times) < grid.points:
        times.append(times[-1] * ratio)
    return times


def _storable(key):
    return zas_code(key) < FIRST_UNSTORED_CODE


def _factor(node, mode, dose_rate_per_bq):
    """Quantity of the mode per gram of the nuclide, as mpf."""
    if mode == 1:
        return mpf(1)
    if node.mass_u == 0.0:
        return mpf(0)
    bq_per_g = mpf(node.decay_constant) / (mpf(node.mass_u) * mpf(ATOMIC_MASS_UNIT_G))
    if mode == 2:
        return bq_per_g
    if mode == 3:
        return bq_per_g * mpf(dose_rate_per_bq)
    return bq_per_g * mpf(node.ingestion_sv_per_bq)


def _result_failed(status, cells):
    """DECAY's positive failure codes leave row 0 empty; a count does not."""
    return status < 0 or (status > 0 and cells[cell(0, 1)] == 0.0)


def check(library, tables, key, grid_of, convention="chain"):
    """Outcome of DECAY for 1 g of key on the grid grid_of(tables, key)."""
    grid = grid_of(tables, key)
    out = Outcome(key, grid.name)
    try:
        reference = Reference(build_tree(tables, key), convention)
    except TreeError as error:
        status, _ = library.decay(key, 1.0, grid.t_min_s, grid.t_max_s, grid.points, 1)
        out.status = status
        if status != 98:
            out.failures.append(("tree", "%s: %s, DECAY returned %d" %
                                 (nuclide_name(key), error, status)))
        return out
    tree = reference.tree
    storable = [k for k in tree.order if _storable(k)]

    status, cells = library.decay(key, 1.0, grid.t_min_s, grid.t_max_s, grid.points, 1)
    out.status = status
    times = [cells[cell(w, 0)] for w in range(1, grid.points + 1)]
    if status == -8:
        # The result is all zeros: the balance is judged on the grid's times
        # formed here.
        out.skipped = True
        _check_balance(out, reference, grid_times(grid), grid, expected_failure=True)
        return out
    if _result_failed(status, cells):
        kind = "refused %d" % status
        if status in (12, 93) and len(storable) > STORE_CAPACITY:
            kind = "refused %d, tree beyond the store" % status
            out.skipped = True
        out.failures.append((kind, "%s on %s: DECAY returned %d (tree of %d nuclides)" %
                             (nuclide_name(key), grid.name, status, len(tree.order))))
        return out
    formed = grid_times(grid)
    if any(abs(a - b) > 4e-16 * abs(b) for a, b in zip(times, formed)) or times[0] != 0.0:
        out.failures.append(("grid", "%s on %s: times %r, not the grid's %r" %
                             (nuclide_name(key), grid.name, times[:4], formed[:4])))
        return out

    masses = reference.masses(times)
    out.digits = reference.digits
    out.cancellation = reference.cancellation
    _check_balance(out, reference, times, grid, expected_failure=False, masses=masses)
    codes = [int(cells[cell(0, j)]) for j in range(1, status + 1)]
    by_code = {zas_code(k): k for k in tree.order}
    _check_listing(out, codes, by_code, masses, storable)

    for mode in MODES:
        if mode != 1:
            status_m, cells = library.decay(key, 1.0, grid.t_min_s, grid.t_max_s, grid.points,
                                            mode)
            if status_m != status:
                out.failures.append(("modes differ", "%s: mode %d returned %d, mode 1 %d" %
                                     (nuclide_name(key), mode, status_m, status)))
                continue
            if [cells[cell(w, 0)] for w in range(1, grid.points + 1)] != times:
                out.failures.append(("times differ", "%s: mode %d has other times than mode 1"
                                     % (nuclide_name(key), mode)))
        _check_cells(out, library, tree, mode, cells, codes, by_code, masses, times)
    out.worst.sort(reverse=True)
    del out.worst[WORST_KEPT:]
    return out


def _check_listing(out, codes, by_code, masses, storable):
    name = nuclide_name(out.parent)
    if len(set(codes)) != len(codes):
        out.failures.append(("duplicate", "%s: a code listed twice in %r" % (name, codes)))
    for code in codes:
        if code not in by_code:
            out.failures.append(("unknown", "%s: %d is not in the tree" % (name, code)))
    listed = set(codes)
    for key in storable:
        biggest = max(masses[key])
        if zas_code(key) not in listed and biggest > ABSOLUTE_TOLERANCE_G:
            out.failures.append(("missing", "%s: %s not listed, reaches %s g" %
                                 (name, nuclide_name(key), mp.nstr(biggest, 6))))


def _check_cells(out, library, tree, mode, cells, codes, by_code, masses, times):
    name = nuclide_name(out.parent)
    checked = 0
    for j, code in enumerate(codes, start=1):
        key = by_code.get(code)
        if key is None:
            continue
        node = tree.nodes[key]
        if key[0] == 0 and mode != 1:
            # The free neutron has no key of the queries: its cells hold -2.
            for w in range(1, len(times) + 1):
                if cells[cell(w, j)] != -2.0:
                    out.failures.append(("neutron", "%s: neutron cell %r in mode %d" %
                                         (name, cells[cell(w, j)], mode)))
            continue
        factor = _factor(node, mode, library.dose_rate_per_bq(key) if mode == 3 else 0.0)
        for w in range(1, len(times) + 1):
            value = cells[cell(w, j)]
            checked += 1
            where = "%s -> %s at t=%r s, %s" % (name, nuclide_name(key), times[w - 1],
                                                MODES[mode])
            if not math.isfinite(value):
                out.failures.append(("not finite", "%s: %r" % (where, value)))
                continue
            if value < 0.0:
                out.failures.append(("negative", "%s: %r" % (where, value)))
            expected = masses[key][w - 1] * factor
            error = abs(mpf(value) - expected)
            bound = RELATIVE_TOLERANCE * expected + ABSOLUTE_TOLERANCE_G * factor
            used = float(error / bound) if bound > 0 else (0.0 if error == 0 else math.inf)
            relative = float(error / expected) if expected > 0 else (0.0 if error == 0
                                                                     else math.inf)
            text = "%s: %r, reference %s" % (where, value, mp.nstr(expected, 17))
            if used > 1.0:
                out.failures.append(("%s cell" % MODES[mode], text))
            out.worst_share[mode] = max(out.worst_share.get(mode, 0.0), used)
            if mode == 1 and masses[key][w - 1] > mpf("1e-15"):
                out.above_1e15 += 1
            if mode == 1 and masses[key][w - 1] > ABSOLUTE_TOLERANCE_G:
                out.worst.append((used, relative, text))
    out.cells[mode] = out.cells.get(mode, 0) + checked


def _check_balance(out, reference, times, grid, expected_failure, masses=None):
    """Whether -8 is returned exactly where the conserved amount that leaves
    the store (fission, Z of 100 or more) trips the balance check; cases
    within a factor of two of the threshold are not judged."""
    tree = reference.tree
    unstored = [k for k in tree.order if not _storable(k)]
    if not unstored:
        if expected_failure:
            out.failures.append(("balance", "%s on %s: -8 but nothing leaves the store" %
                                 (nuclide_name(out.parent), grid.name)))
        return
    if masses is None:
        reference.masses(times)
    lost = sum(reference.conserved[k][-1] for k in unstored)
    factor = 1.0 if grid.t_max_s == 0 else min(1.0, BALANCE_REFERENCE_TIME_S / grid.t_max_s)
    deviation = float(lost) * factor
    name = nuclide_name(out.parent)
    if expected_failure and deviation < 0.5 * BALANCE_TOLERANCE:
        out.failures.append(("balance", "%s on %s: -8 with %.3g leaving the store" %
                             (name, grid.name, deviation)))
    if not expected_failure and deviation > 2 * BALANCE_TOLERANCE:
        out.failures.append(("balance", "%s on %s: %.3g leaves the store, no -8" %
                             (name, grid.name, deviation)))


def check_mixture(library, tables, parents, grid, name="mixture"):
    """Outcome of DECAY for several (key, grams) parents added one after the
    other to one inventory: each stored nuclide holds the sum of what every
    parent's reference gives it, in mass and in activity."""
    out = Outcome(parents[0][0], "%s on %s" % (name, grid.name))
    references = [(Reference(build_tree(tables, key)), grams) for key, grams in parents]
    nodes = {}
    for reference, _ in references:
        nodes.update(reference.tree.nodes)
    for mode in (1, 2):
        library.decay(parents[0][0], 1.0, grid.t_min_s, grid.t_max_s, grid.points, 0)
        for key, grams in parents:
            status, cells = library.decay(key, grams, grid.t_min_s, grid.t_max_s, grid.points,
                                          mode, reset=False)
        if _result_failed(status, cells):
            out.failures.append(("refused %d" % status, "%s: DECAY returned %d" % (name, status)))
            return out
        times = [cells[cell(w, 0)] for w in range(1, grid.points + 1)]
        expected = {}
        for reference, grams in references:
            for key, masses in reference.masses(times).items():
                total = expected.setdefault(key, [mpf(0)] * len(times))
                for w, m in enumerate(masses):
                    total[w] += grams * m
        amount = sum(grams for _, grams in parents)
        codes = [int(cells[cell(0, j)]) for j in range(1, status + 1)]
        by_code = {zas_code(k): k for k in expected}
        checked = 0
        for j, code in enumerate(codes, start=1):
            key = by_code.get(code)
            if key is None:
                out.failures.append(("unknown", "%s: %d is not in any tree" % (name, code)))
                continue
            if key[0] == 0 and mode != 1:
                continue
            factor = _factor(nodes[key], mode, 0.0)
            for w in range(1, len(times) + 1):
                value = cells[cell(w, j)]
                want = expected[key][w - 1] * factor
                bound = RELATIVE_TOLERANCE * want + ABSOLUTE_TOLERANCE_G * amount * factor
                checked += 1
                if not abs(mpf(value) - want) <= bound:
                    out.failures.append(("%s cell" % MODES[mode],
                                         "%s -> %s at t=%r s, %s: %r, reference %s" %
                                         (name, nuclide_name(key), times[w - 1], MODES[mode],
                                          value, mp.nstr(want, 17))))
        for key, masses in expected.items():
            if (_storable(key) and zas_code(key) not in codes
                    and max(masses) > ABSOLUTE_TOLERANCE_G * amount):
                out.failures.append(("missing", "%s: %s not listed" % (name, nuclide_name(key))))
        out.cells[mode] = checked
    return out

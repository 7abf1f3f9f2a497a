"""Tests of the decay reference itself: closed forms, a matrix exponential,
the classical per-path Bateman sums, the chain weighting and normalisation,
and that the comparison catches faults of the size it is meant to catch."""

import math
import unittest

from mpmath import exp, expm, matrix, mp, mpf

from decay_reference.bateman import Evaluator, tree_terms
from decay_reference.compare import (ABSOLUTE_TOLERANCE_G, ATOMIC_MASS_UNIT_G, Reference, check,
                                     check_mixture, grid_times, half_life_grid)
from decay_reference.library import COLUMNS, ROWS, cell
from decay_reference.tables import Tables, parse_name, zas_code
from decay_reference.tree import Node, Tree, _topological_order, build_tree, fraction

TABLES = Tables()


def synthetic_tree(parent, nuclides):
    """A tree from {key: (decay constant, mass, [(daughter, percent)])}."""
    nodes = {k: Node(k, lam, mass, 0.0, list(branches))
             for k, (lam, mass, branches) in nuclides.items()}
    return Tree(parent, nodes, _topological_order(parent, nodes))


def amounts(tree, t, digits=50):
    with mp.workdps(digits):
        terms = tree_terms(tree)
        evaluate = Evaluator()
        return {k: evaluate(terms[k], t)[0] for k in tree.order}


def relative_gap(a, b, floor="1e-60"):
    return abs(a - b) / (abs(b) + mpf(floor))


P, D, E, S = (1, 4, 0), (2, 4, 0), (3, 4, 0), (4, 4, 0)


class MatrixExponential:
    """The amounts against expm of the tree's rate matrix at more digits."""

    def assert_matches_matrix_exponential(self, tree, t, digits=120, within="1e-30"):
        got = amounts(tree, t, digits=60)
        with mp.workdps(digits):
            position = {k: i for i, k in enumerate(tree.order)}
            rates = matrix(len(position), len(position))
            for key in tree.order:
                node = tree.nodes[key]
                lam = mpf(node.decay_constant)
                rates[position[key], position[key]] = -lam
                for daughter, percent in node.branches:
                    rates[position[daughter], position[key]] += fraction(percent) * lam
            solution = expm(rates * mpf(t))
            for key in tree.order:
                expected = solution[position[key], position[tree.parent]]
                self.assertLess(relative_gap(got[key], expected, "1e-50"), mpf(within),
                                "%r at t=%r" % (key, t))


class ClosedForms(unittest.TestCase, MatrixExponential):
    def test_one_step_chain(self):
        lam = 1e-3
        tree = synthetic_tree(P, {P: (lam, 4.0, [(S, 100.0)]), S: (0.0, 4.0, [])})
        for t in (0.0, 1.0, 1000.0, 1e6):
            with mp.workdps(50):
                got = amounts(tree, t)
                self.assertLess(relative_gap(got[P], exp(-mpf(lam) * t)), mpf("1e-45"))
                self.assertLess(abs(got[S] - (1 - exp(-mpf(lam) * t))), mpf("1e-45"))

    def test_two_steps_with_equal_constants(self):
        # P and D decay with the same constant: D = lam t e^(-lam t),
        # S = 1 - (1 + lam t) e^(-lam t).
        lam = 2.5e-4
        tree = synthetic_tree(P, {P: (lam, 4.0, [(D, 100.0)]), D: (lam, 4.0, [(S, 100.0)]),
                                  S: (0.0, 4.0, [])})
        for t in (1.0, 4000.0, 1e7):
            with mp.workdps(50):
                x = mpf(lam) * t
                got = amounts(tree, t)
                self.assertLess(relative_gap(got[D], x * exp(-x)), mpf("1e-45"))
                self.assertLess(abs(got[S] - (1 - (1 + x) * exp(-x))), mpf("1e-45"))

    def test_equal_constants_apart_on_a_path(self):
        # P (a) -> D (b) -> E (a) -> S: the confluent pair is not adjacent.
        a, b = 1e-2, 3e-5
        tree = synthetic_tree(P, {P: (a, 4.0, [(D, 100.0)]), D: (b, 4.0, [(E, 100.0)]),
                                  E: (a, 4.0, [(S, 100.0)]), S: (0.0, 4.0, [])})
        for t in (10.0, 1e4, 1e6):
            self.assert_matches_matrix_exponential(tree, t)


class StoredTrees(unittest.TestCase, MatrixExponential):
    def test_trees_with_equal_half_lives_match_matrix_exponential(self):
        # Small trees only: the rate matrices are stiff, and the exponential
        # needs far more digits than the terms do.
        for name in ("Sm-136", "Hf-188", "Ar-30", "S-48", "Pt-183"):
            tree = build_tree(TABLES, parse_name(name))
            terms = amounts(tree, 1.0)
            self.assertTrue(any(k > 0 for v in tree_terms(tree).values() for _, k in v),
                            name + " has no member of equal half-life")
            self.assertTrue(terms)
            for t in (1.0, 390.0, 1e5):
                self.assert_matches_matrix_exponential(tree, t)

    def test_node_solution_matches_per_path_bateman_sums(self):
        # The classical form: for every path, the product of its fractions and
        # of lambda_1..lambda_(n-1) times sum_j e^(-lambda_j t) / prod_(m != j)
        # (lambda_m - lambda_j), summed over the paths that reach a nuclide.
        for name in ("U-238", "Th-232", "Np-237", "Pu-241"):
            tree = build_tree(TABLES, parse_name(name))
            for t in (1.0, 3.2e7, 1e12, 1e17):
                got = amounts(tree, t, digits=80)
                with mp.workdps(80):
                    expected = {k: mpf(0) for k in tree.order}
                    stack = [([tree.parent], mpf(1))]
                    while stack:
                        path, weight = stack.pop()
                        lams = [mpf(tree.nodes[k].decay_constant) for k in path]
                        total = mpf(0)
                        for j, lj in enumerate(lams):
                            denominator = mpf(1)
                            for m, lm in enumerate(lams):
                                if m != j:
                                    denominator *= lm - lj
                            total += exp(-lj * t) / denominator
                        product = mpf(1)
                        for lam in lams[:-1]:
                            product *= lam
                        expected[path[-1]] += weight * product * total
                        for daughter, percent in tree.nodes[path[-1]].branches:
                            stack.append((path + [daughter], weight * fraction(percent)))
                    for key in tree.order:
                        self.assertLess(abs(got[key] - expected[key]),
                                        mpf("1e-40") + mpf("1e-40") * abs(expected[key]),
                                        "%s: %r at t=%r" % (name, key, t))


class ChainWeighting(unittest.TestCase):
    def test_masses_carry_own_mass_path_weights_and_first_point_ratio(self):
        # P branches 60 % to D1 (stable) and 40.0001 % to D2, which branches
        # 99.9 % to S: the fractions add up to 1.000001 and 0.999.
        D1, D2 = D, E
        tree = synthetic_tree(P, {P: (1e-3, 10.0, [(D1, 60.0), (D2, 40.0001)]),
                                  D1: (0.0, 6.0, []), D2: (2e-3, 8.0, [(S, 99.9)]),
                                  S: (0.0, 7.0, [])})
        times = [0.0, 500.0, 5000.0]
        reference = Reference(tree)
        masses = reference.masses(times)
        plain = [amounts(tree, t) for t in times]
        with mp.workdps(50):
            t_d2 = fraction(99.9)
            t_p = fraction(60.0) + fraction(40.0001) * t_d2
            self.assertEqual(masses[P][0], 1)
            self.assertEqual(masses[D2][0], 0)
            for w in range(len(times)):
                self.assertLess(relative_gap(masses[P][w], plain[w][P]), mpf("1e-40"))
                self.assertLess(relative_gap(masses[D1][w], mpf(6) / 10 * plain[w][D1] / t_p),
                                mpf("1e-40"))
                self.assertLess(relative_gap(masses[D2][w],
                                             mpf(8) / 10 * t_d2 * plain[w][D2] / t_p),
                                mpf("1e-40"))
                self.assertLess(relative_gap(masses[S][w], mpf(7) / 10 * plain[w][S] / t_p),
                                mpf("1e-40"))


class LiteralChains(unittest.TestCase):
    def test_chain_sums_match_the_weighted_tree(self):
        # The chain builder's model written out: every path from the parent
        # to a stable end is one chain carrying the product of all its
        # fractions, and each member receives that product times its Bateman
        # sum. Normalised by the parent's t = 0 amount and turned into true
        # masses, this must be the reference.
        for name in ("U-238", "Th-232", "Pa-234m"):
            tree = build_tree(TABLES, parse_name(name))
            times = [0.0, 1e5, 1e12, 1e17]
            masses = Reference(tree).masses(times)
            with mp.workdps(60):
                chains = []
                stack = [([tree.parent], mpf(1))]
                while stack:
                    path, weight = stack.pop()
                    branches = tree.nodes[path[-1]].branches
                    if not branches:
                        chains.append((path, weight))
                    for daughter, percent in branches:
                        stack.append((path + [daughter], weight * fraction(percent)))
                for w, t in enumerate(times):
                    amount = {k: mpf(0) for k in tree.order}
                    for path, weight in chains:
                        lams = [mpf(tree.nodes[k].decay_constant) for k in path]
                        for n in range(1, len(path) + 1):
                            total = mpf(0)
                            for j in range(n):
                                denominator = mpf(1)
                                for m in range(n):
                                    if m != j:
                                        denominator *= lams[m] - lams[j]
                                total += exp(-lams[j] * t) / denominator
                            for lam in lams[:n - 1]:
                                total *= lam
                            amount[path[n - 1]] += weight * total
                    parent_at_zero = sum(weight for _, weight in chains)
                    parent_mass = mpf(tree.nodes[tree.parent].mass_u)
                    for key in tree.order:
                        want = (amount[key] / parent_at_zero * mpf(tree.nodes[key].mass_u)
                                / parent_mass)
                        self.assertLess(abs(masses[key][w] - want),
                                        mpf("1e-40") + mpf("1e-35") * abs(want),
                                        "%s: %r at t=%r" % (name, key, t))


class FakeLibrary:
    """Answers DECAY with the reference rounded to doubles, accumulating
    parents in one inventory as DECAY does, then applies a fault to the
    matrix of the chosen mode (None: every mode)."""

    DOSE_PER_BQ = 3.0e-14

    def __init__(self, fault=None, fault_mode=1, time_skew=1.0):
        self.fault, self.fault_mode, self.time_skew = fault, fault_mode, time_skew
        self.store = {}  # key -> [mass at each point], in order of listing
        self.nodes = {}

    def dose_rate_per_bq(self, key):
        return self.DOSE_PER_BQ

    def decay(self, key, amount_g, t_min_s, t_max_s, points, mode, reset=True):
        from decay_reference.compare import Grid
        if reset or mode == 0:
            self.store = {}
        cells = [0.0] * (ROWS * COLUMNS)
        if mode == 0:
            return 0, cells
        times = grid_times(Grid("", t_min_s, t_max_s, points))
        tree = build_tree(TABLES, key)
        self.nodes.update(tree.nodes)
        solved_at = [t * self.time_skew for t in times]
        for k, masses in Reference(tree).masses(solved_at).items():
            if zas_code(k) < 1000000 and (k in self.store or max(masses) > 1e-25):
                total = self.store.setdefault(k, [mpf(0)] * points)
                for w, m in enumerate(masses):
                    total[w] += amount_g * m
        listed = list(self.store)
        for w, t in enumerate(times, start=1):
            cells[cell(w, 0)] = t
        for j, k in enumerate(listed, start=1):
            cells[cell(0, j)] = zas_code(k)
            node = self.nodes[k]
            bq = node.decay_constant / (node.mass_u * ATOMIC_MASS_UNIT_G)
            factor = {1: 1.0, 2: bq, 3: bq * self.DOSE_PER_BQ,
                      4: bq * node.ingestion_sv_per_bq}[mode]
            for w in range(1, points + 1):
                cells[cell(w, j)] = float(self.store[k][w - 1]) * factor
        if self.fault and self.fault_mode in (mode, None):
            self.fault(cells, listed)
        return len(listed), cells


class ComparisonCatchesFaults(unittest.TestCase):
    KEY = parse_name("Ra-226")
    GRID = staticmethod(half_life_grid(12))

    def failures(self, fault=None, mode=1):
        outcome = check(FakeLibrary(fault, mode), TABLES, self.KEY, self.GRID)
        return sorted({kind for kind, _ in outcome.failures}), outcome

    def column(self, listed, name):
        return listed.index(parse_name(name)) + 1

    def test_exact_answers_pass(self):
        kinds, outcome = self.failures()
        self.assertEqual(kinds, [])
        self.assertEqual(set(outcome.cells), {1, 2, 3, 4})

    def scale_cell(self, factor, name="Pb-210", w=8):
        def fault(cells, listed):
            cells[cell(w, self.column(listed, name))] *= factor
        return fault

    def test_relative_error_above_the_bound_fails(self):
        self.assertEqual(self.failures(self.scale_cell(1 + 3e-10))[0], ["mass cell"])
        self.assertEqual(self.failures(self.scale_cell(1 + 3e-10), mode=2)[0],
                         ["activity cell"])
        self.assertEqual(self.failures(self.scale_cell(1 - 3e-10), mode=3)[0],
                         ["dose rate cell"])
        self.assertEqual(self.failures(self.scale_cell(1 + 3e-10), mode=4)[0],
                         ["ingestion cell"])

    def test_relative_error_within_the_bound_passes(self):
        self.assertEqual(self.failures(self.scale_cell(1 + 3e-11))[0], [])

    def test_parent_mass_equivalent_daughters_fail(self):
        # The fault of an engine that ignores the change of atomic mass.
        ratio = TABLES.rows[TABLES.head(self.KEY)].mass_u / TABLES.rows[
            TABLES.head(parse_name("Pb-206"))].mass_u
        self.assertIn("mass cell", self.failures(self.scale_cell(ratio, "Pb-206", 10))[0])

    def test_absolute_floor(self):
        def tiny(value):
            def fault(cells, listed):
                cells[cell(1, self.column(listed, "Rn-222"))] = value
            return fault
        self.assertEqual(self.failures(tiny(0.5 * ABSOLUTE_TOLERANCE_G))[0], [])
        self.assertEqual(self.failures(tiny(3 * ABSOLUTE_TOLERANCE_G))[0], ["mass cell"])
        self.assertEqual(self.failures(tiny(-0.5 * ABSOLUTE_TOLERANCE_G))[0], ["negative"])
        self.assertEqual(self.failures(tiny(math.nan))[0], ["not finite"])

    def test_unlisted_nuclide_fails(self):
        def drop_last(cells, listed):
            j = len(listed)
            for w in range(ROWS):
                cells[cell(w, j)] = 0.0
            cells[cell(0, j)] = 0.0
        # The fake's count still names the dropped column: it reads as an
        # unknown code 0 and the nuclide as missing.
        self.assertEqual(self.failures(drop_last)[0], ["missing", "unknown"])

    @staticmethod
    def shift_times(cells, listed):
        for w in range(2, 13):
            cells[cell(w, 0)] *= 1 + 1e-9

    def test_cells_solved_for_other_times_fail(self):
        outcome = check(FakeLibrary(time_skew=1 + 1e-9), TABLES, self.KEY, self.GRID)
        self.assertEqual(sorted({kind for kind, _ in outcome.failures}),
                         ["activity cell", "dose rate cell", "ingestion cell", "mass cell"])

    def test_a_time_column_off_the_grid_fails(self):
        self.assertEqual(self.failures(self.shift_times, mode=None)[0], ["grid"])

    def test_time_columns_of_the_modes_agree(self):
        self.assertIn("times differ", self.failures(self.shift_times, mode=2)[0])


if __name__ == "__main__":
    unittest.main()


class MixtureComparison(unittest.TestCase):
    PARENTS = [(parse_name("U-238"), 1.0), (parse_name("Ra-226"), 1e-6),
               (parse_name("Co-60"), 0.5)]

    def failures(self, fault=None, mode=1):
        grid = half_life_grid(10)(TABLES, parse_name("Ra-226"))
        outcome = check_mixture(FakeLibrary(fault, mode), TABLES, self.PARENTS, grid)
        return sorted({kind for kind, _ in outcome.failures}), outcome

    def test_sums_over_parents_pass(self):
        kinds, outcome = self.failures()
        self.assertEqual(kinds, [])
        self.assertEqual(set(outcome.cells), {1, 2})

    def test_a_shared_nuclide_off_by_more_than_the_bound_fails(self):
        def fault(cells, listed):
            cells[cell(7, listed.index(parse_name("Rn-222")) + 1)] *= 1 + 3e-10
        self.assertEqual(self.failures(fault)[0], ["mass cell"])
        self.assertEqual(self.failures(fault, mode=2)[0], ["activity cell"])

    def test_only_the_last_parent_counted_fails(self):
        # An inventory that forgets earlier parents: U-238's members miss.
        def forget(cells, listed):
            for j, k in enumerate(listed, start=1):
                if k != parse_name("Co-60") and k != parse_name("Ni-60"):
                    for w in range(1, 11):
                        cells[cell(w, j)] = 0.0
        self.assertIn("mass cell", self.failures(forget)[0])

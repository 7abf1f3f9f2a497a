"""The amounts of every nuclide of a tree, as sums of t^k exp(-mu t) terms.

Each nuclide X obeys dN_X/dt = -lambda_X N_X + sum over branches P -> X of
fraction * lambda_P * N_P, with N_parent(0) = 1 and every other N_X(0) = 0.
Solving node after node in the tree's order gives N_X exactly as a finite sum
of terms a * t^k * exp(-mu t), where mu runs over the decay constants of X and
its ancestors; a decay constant met twice on one path (exactly equal stored
doubles) yields the confluent terms with k > 0. The amounts are "parent
amount equivalents": an atom of X counts as one atom of the parent.

All arithmetic is mpmath at the caller's working precision (mp.dps).
"""

from math import factorial

from mpmath import exp, mpf

from .tree import fraction


def _add(terms, key, value):
    terms[key] = terms.get(key, 0) + value


def _solve_node(source, lam):
    """Solution y of y' = -lam y + source(t), y(0) = 0, where source is a
    term dict {(mu, k): a} meaning sum a t^k exp(-mu t)."""
    out = {}
    at_zero = mpf(0)  # value of the particular solution at t = 0
    x = mpf(lam)
    for (mu, k), a in source.items():
        if mu == lam:
            # (d/dt + lam) [t^(k+1) / (k+1) e^(-lam t)] = t^k e^(-lam t)
            _add(out, (mu, k + 1), a / (k + 1))
            continue
        d = x - mpf(mu)
        # (d/dt + lam) [e^(-mu t) sum_i (-1)^(k-i) k!/i! t^i / d^(k-i+1)] = t^k e^(-mu t)
        for i in range(k + 1):
            c = a * ((-1) ** (k - i) * factorial(k) // factorial(i)) / d ** (k - i + 1)
            _add(out, (mu, i), c)
            if i == 0:
                at_zero += c
    _add(out, (lam, 0), -at_zero)
    return out


def tree_terms(tree):
    """{key: {(mu, k): a}}: the amount of each nuclide per unit initial amount
    of the parent, with every branch weighted by its own stored fraction."""
    parent = tree.nodes[tree.parent]
    terms = {tree.parent: {(parent.decay_constant, 0): mpf(1)}}
    feeds = {key: [] for key in tree.order}
    for key in tree.order:
        for daughter, percent in tree.nodes[key].branches:
            feeds[daughter].append((key, percent))
    for key in tree.order:
        if key == tree.parent:
            continue
        source = {}
        for feeder, percent in feeds[key]:
            rate = fraction(percent) * mpf(tree.nodes[feeder].decay_constant)
            for term, a in terms[feeder].items():
                _add(source, term, rate * a)
        terms[key] = _solve_node(source, tree.nodes[key].decay_constant)
    return terms


class Evaluator:
    """Sums a nuclide's terms at a time; exp(-mu t) is formed once per (mu, t)."""

    def __init__(self):
        self._exp = {}

    def __call__(self, terms, t):
        """(value, sum of |term|) of the terms at time t (a double)."""
        tt = mpf(t)
        value = mpf(0)
        magnitude = mpf(0)
        for (mu, k), a in terms.items():
            e = self._exp.get((mu, t))
            if e is None:
                e = exp(-mpf(mu) * tt)
                self._exp[(mu, t)] = e
            v = a * e * tt**k if k else a * e
            value += v
            magnitude += abs(v)
        return value, magnitude

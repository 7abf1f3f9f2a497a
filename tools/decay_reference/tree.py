"""A parent's decay tree, taken from the stored rows.

Nuclides are nodes; each stored branch row is an edge with its stored
branch percent. A nuclide reached along several
paths is one node, so the tree is a directed acyclic graph.
"""

from dataclasses import dataclass, field

from mpmath import mpf

from .tables import FISSION_DZ, FISSION_SINK_KEY


class TreeError(Exception):
    """The stored data give no solvable tree (missing daughter or a loop)."""


@dataclass
class Node:
    key: tuple
    decay_constant: float  # stored double; 0 for a stable nuclide or the fission sink
    mass_u: float
    ingestion_sv_per_bq: float
    # (daughter key, branch percent as stored) per branch row, in row order;
    # the fraction percent / 100 is formed at the working precision
    branches: list = field(default_factory=list)


@dataclass
class Tree:
    parent: tuple
    nodes: dict  # key -> Node
    order: list  # keys, every nuclide after all nuclides that feed it


def _daughter_key(nuclide, row):
    if nuclide.Z + row.dZ >= FISSION_DZ:
        return FISSION_SINK_KEY
    return (nuclide.Z + row.dZ, nuclide.A + row.dA, nuclide.state + row.dstate)


def build_tree(tables, parent):
    """The tree of parent; raises TreeError where the builder would fail."""
    if tables.head(parent) is None:
        raise TreeError("no nuclide %r" % (parent,))
    nodes = {}
    pending = [parent]
    while pending:
        key = pending.pop()
        if key in nodes:
            continue
        head = tables.rows[tables.head(key)]
        node = Node(key, head.decay_constant, head.mass_u, head.ingestion_sv_per_bq)
        nodes[key] = node
        if head.mean_life_s == 0.0:
            continue
        for row in tables.branch_rows(key):
            daughter = _daughter_key(head, row)
            if tables.head(daughter) is None:
                raise TreeError("daughter %r of %r has no table entry" % (daughter, key))
            node.branches.append((daughter, row.branch_percent))
            pending.append(daughter)
    return Tree(parent, nodes, _topological_order(parent, nodes))


def _topological_order(parent, nodes):
    order, state = [], {}
    # Iterative depth-first search; 1 = on the stack, 2 = done.
    stack = [(parent, iter(nodes[parent].branches))]
    state[parent] = 1
    while stack:
        key, it = stack[-1]
        advanced = False
        for daughter, _ in it:
            s = state.get(daughter)
            if s == 1:
                raise TreeError("decay loop through %r" % (daughter,))
            if s is None:
                state[daughter] = 1
                stack.append((daughter, iter(nodes[daughter].branches)))
                advanced = True
                break
        if not advanced:
            state[key] = 2
            order.append(key)
            stack.pop()
    order.reverse()
    return order


def fraction(percent):
    """A branch fraction at the working precision."""
    return mpf(percent) / 100


def path_weight_sums(tree):
    """T[key]: sum over every path from key to a stable end of the product of
    the fractions along it (1 for a stable nuclide). A chain of the chain
    builder carries the product of all its fractions, so the amount that the
    chains give a nuclide is its tree amount times its own T."""
    total = {}
    for key in reversed(tree.order):
        node = tree.nodes[key]
        if not node.branches:
            total[key] = mpf(1)
        else:
            total[key] = sum((fraction(p) * total[d] for d, p in node.branches), mpf(0))
    return total

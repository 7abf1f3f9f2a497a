"""The sizes of the largest decay trees of the tables, for the decay core's
workspace (src/decay/tree/workspace.h): its arrays are sized from these, not
from a worst case.

A tree is what the core's preparation builds from a parent: every nuclide its
branches reach, each once (the fission sink and stable members included), a
branch per branch row of each radioactive member. Its terms are counted as
the core forms them: the parent has one (its own rate, power 0); a member
gets, from each term (mu, k) of each member branching into it, the terms
(mu, 0..k), or (lambda, k + 1) where mu is its own rate lambda, and one of its
own rate, power 0. The core drops coefficients that come out negligible, so
it forms at most this many."""

from __future__ import annotations

import dataclasses

from .layout import Tables, daughter_entry, index_position


@dataclasses.dataclass
class TreeSizes:
    members: int = 0        # most members of one tree
    branches: int = 0       # most branches between members of one tree
    generations: int = 0    # longest path from a parent, in members
    terms: int = 0          # most terms of all members of one tree together
    member_terms: int = 0   # most terms of one member
    power: int = 0          # highest power of t of a confluent term


def _tree(t: Tables, parent_row: int) -> TreeSizes:
    rows = t.rows
    members = [parent_row]
    member_of = {parent_row: 0}
    into: list[list[int]] = [[]]
    branches = 0
    for i in range(len(rows)):
        if i == len(members):
            break
        r = members[i]
        A, Z, state, _, mean_life = rows[r][:5]
        if mean_life == 0.0:
            continue
        entry = t.index[index_position(Z, A, state)]
        for b in range(entry // 10, entry // 10 + entry % 10):
            d = daughter_entry(t, rows[b]) // 10
            if d not in member_of:
                member_of[d] = len(members)
                members.append(d)
                into.append([])
            into[member_of[d]].append(i)
            branches += 1
    rate = [rows[r][5] if rows[r][4] != 0.0 else 0.0 for r in members]
    # Members in an order with every branching member before its daughters.
    order, placed, pending = [], set(), [len(set(p)) for p in into]
    children: list[set[int]] = [set() for _ in members]
    for d, parents in enumerate(into):
        for p in parents:
            children[p].add(d)
    ready = [i for i, n in enumerate(pending) if n == 0]
    while ready:
        i = ready.pop()
        order.append(i)
        placed.add(i)
        for d in children[i]:
            pending[d] -= 1
            if pending[d] == 0:
                ready.append(d)
    terms: list[set[tuple[float, int]]] = [set() for _ in members]
    depth = [0] * len(members)
    sizes = TreeSizes(members=len(members), branches=branches)
    for i in order:
        own = rate[i]
        if i == 0:
            terms[i] = {(own, 0)}
            depth[i] = 1
        else:
            for p in into[i]:
                depth[i] = max(depth[i], depth[p] + 1)
                for mu, k in terms[p]:
                    if mu == own:
                        terms[i].add((own, k + 1))
                    else:
                        terms[i].update((mu, j) for j in range(k + 1))
            terms[i].add((own, 0))
        sizes.member_terms = max(sizes.member_terms, len(terms[i]))
        sizes.power = max([sizes.power] + [k for _, k in terms[i]])
    sizes.generations = max(depth)
    sizes.terms = sum(len(s) for s in terms)
    return sizes


def largest_trees(t: Tables) -> TreeSizes:
    """The largest of each size over every radioactive parent's tree."""
    largest = TreeSizes()
    for row in sorted(t.head_rows.values()):
        if t.rows[row][4] == 0.0:
            continue
        one = _tree(t, row)
        for field in dataclasses.fields(TreeSizes):
            setattr(largest, field.name,
                    max(getattr(largest, field.name), getattr(one, field.name)))
    return largest

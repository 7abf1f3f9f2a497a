"""A nuclide's decay data from the library's stateless functions: its
constants, and its decay branches with their daughters, so that a host can
follow a decay tree without deriving a daughter from a decay-mode code."""
from dataclasses import dataclass
from typing import Optional

from . import capi, stateless, units, vocabulary
from .nuclides import Nuclide, nuclide


@dataclass(frozen=True)
class Branch:
    """One decay branch: the daughter (None for a fission), the decay mode
    code (rpcalc.DECAY_MODE_NAMES) and the fraction of the decays (0..1)."""

    daughter: Optional[Nuclide]
    mode: int
    fraction: float

    @property
    def is_fission(self):
        return self.daughter is None

    @property
    def mode_name(self):
        """The mode in the library's symbols: "β−", "α", "EC/β+", "IT", "SF"."""
        return vocabulary.mode_name(self.mode, capi.RPCALC_MODE_SYMBOL)

    @property
    def mode_ascii(self):
        """The mode in ASCII: "beta-", "alpha", "EC/beta+"."""
        return vocabulary.mode_name(self.mode, capi.RPCALC_MODE_ASCII)

    @property
    def mode_words(self):
        """The mode in words: "beta- decay", "alpha decay"."""
        return vocabulary.mode_name(self.mode, capi.RPCALC_MODE_WORDS)

    @property
    def daughter_name(self):
        """The daughter's name ("Ba-137m"); for a fission, the mode's name."""
        return self.mode_name if self.daughter is None else self.daughter.name

    def __str__(self):
        return f"{self.mode_name} {self.fraction:.6g} -> {self.daughter_name}"


def decay_branches(which, lib=None):
    """The nuclide's decay branches in the order of the data; [] for a
    nuclide that does not decay. NuclideNotFound for one the tables lack."""
    target = nuclide(which)
    return [Branch(Nuclide(*daughter) if daughter is not None else None, mode, fraction)
            for daughter, mode, fraction in stateless.branches(stateless.library(lib), target)]


def progeny(which, lib=None):
    """The names of the nuclide's direct daughters in the order of its
    branches ("Ba-137m", "Ba-137" for Cs-137); a fission branch by its
    mode's name. [] for a nuclide that does not decay."""
    return [branch.daughter_name for branch in decay_branches(which, lib)]


@dataclass(frozen=True)
class ChainStep:
    """One branch of a decay chain: parent, Branch, and the generation of
    the parent (0 for the chain's first nuclide; the longest path to it)."""

    parent: Nuclide
    branch: Branch
    generation: int


def decay_chain(which, lib=None):
    """Every branch of the nuclide's decay tree, from the library's branch
    data: [ChainStep], each parent's branches together, parents by
    generation (the longest path from the first nuclide, so every branch
    goes to a later generation); fission branches included, with no
    daughter."""
    first = nuclide(which)
    found = {}
    order = [first]
    pending = [first]
    while pending:
        parent = pending.pop()
        if parent in found:
            continue
        found[parent] = decay_branches(parent, lib)
        for branch in found[parent]:
            if branch.daughter is not None and branch.daughter not in found:
                pending.append(branch.daughter)
                order.append(branch.daughter)
    # Longest path from the first nuclide: relax edges until nothing moves
    # (the trees hold no cycle; a bound on the passes guards against one).
    generation = {first: 0}
    for _ in range(len(found) + 1):
        moved = False
        for parent, listed in found.items():
            if parent not in generation:
                continue
            for branch in listed:
                if branch.daughter is None:
                    continue
                if generation.get(branch.daughter, -1) < generation[parent] + 1:
                    generation[branch.daughter] = generation[parent] + 1
                    moved = True
        if not moved:
            break
    else:
        raise ValueError(f"the decay tree of {first} has a cycle")
    rank = {key: position for position, key in enumerate(order)}
    parents = sorted(found, key=lambda key: (generation[key], rank[key]))
    return [ChainStep(parent, branch, generation[parent])
            for parent in parents for branch in found[parent]]


def readable_half_life(which, lib=None, digits=4):
    """The half-life with the library's display unit that keeps it at 1 or
    more ("30.08 y" for Cs-137, "5.271 y" for Co-60); "stable" for a nuclide
    that does not decay."""
    seconds = nuclide_data(which, lib).half_life_s
    return units.readable(seconds, capi.RPCALC_VALUE_TIME, digits) if seconds > 0 else "stable"


@dataclass(frozen=True)
class NuclideData:
    """half_life_s and decay_constant_per_s (both 0 for a nuclide that does
    not decay), atomic_mass_u, ingestion_sv_per_bq (0 where none is given)
    and the number of decay branches."""

    half_life_s: float
    decay_constant_per_s: float
    atomic_mass_u: float
    ingestion_sv_per_bq: float
    branch_count: int


def nuclide_data(which, lib=None):
    """The nuclide's data; NuclideNotFound for one the tables lack."""
    target = nuclide(which)
    return NuclideData(*stateless.nuclide_info(stateless.library(lib), target))

"""A nuclide's decay data from the library's stateless functions: its
constants, and its decay branches with their daughters, so that a host can
follow a decay tree without deriving a daughter from a decay-mode code."""
from dataclasses import dataclass
from typing import Optional

from . import stateless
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


def decay_branches(which, lib=None):
    """The nuclide's decay branches in the order of the data; [] for a
    nuclide that does not decay. NuclideNotFound for one the tables lack."""
    target = nuclide(which)
    return [Branch(Nuclide(*daughter) if daughter is not None else None, mode, fraction)
            for daughter, mode, fraction in stateless.branches(stateless.library(lib), target)]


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

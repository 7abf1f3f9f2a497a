"""Python binding of the rpcalc radiological protection library.

Three layers:

- rpcalc.Inventory: a mixture ({"Cs-137": "1 g", "Sr-90": "2 GBq"}) decayed
  to any times, with every member of its decay trees, and its photon
  spectrum, on the library's stateless functions (no shared store; any
  thread). Results are NumPy arrays when NumPy is installed, with
  to_dataframe() (pandas) and plot() (matplotlib).
- rpcalc.intake(): the committed dose of an intake from the ICRP
  coefficients (workers ICRP 68, the public ICRP 72), with ALI and DAC for
  workers; rpcalc.intake_coefficients() lists what the tables hold, and
  Inventory(...).intake_dose(t, ...) takes in a decayed mixture
  (rpcalc.internal_dose).
- rpcalc.raw: every export with its exact C signature, results and error
  codes unchanged (raw.library() loads the library once).
- the friendly functions below: nuclides by name ('Co-60', 'Tc-99m',
  'Am-242m'), lists, tuples and small dataclasses back, and RpcalcError
  subclasses for the library's error codes. Those that use a store of the
  library (the accumulated inventory of decay(), the energy floor, the
  shield, the buildup table) share it with every caller in the process.

    >>> import rpcalc
    >>> rpcalc.half_life("Co-60") / (365.25 * 86400)   # years
    >>> [line.energy_ev for line in rpcalc.gamma_lines("Co-60")]

The library is found through RPCALC_LIBRARY, the copy inside the package
(pip install ./python builds it), the installed location or the project's
build trees (rpcalc._library).
"""
from . import internal_dose, raw, stateless
from ._version import __version__
from ._library import LibraryNotFound, find_library
from .api import (
    DECAY_ENERGY_KINDS,
    DECAY_MODE_NAMES,
    DECAY_QUANTITIES,
    DecayMode,
    DecayResult,
    Line,
    accumulate_decay,
    activity,
    air_absorption,
    attenuation,
    buildup,
    decay,
    decay_energy,
    decay_modes,
    dose_rate,
    dose_rate_per_bq,
    energy_absorption,
    energy_floor,
    gamma_lines,
    group_equal,
    half_life,
    ingestion_dose,
    inventory_gamma_lines,
    inventory_photon_lines,
    load_buildup_table,
    load_shield,
    load_taylor_coefficients,
    mass,
    mean_free_paths,
    mixture_attenuation,
    mixture_energy_absorption,
    photon_lines,
    photons_per_decay,
    reset_inventory,
    set_energy_floor,
    shield_attenuation,
    shield_energy_absorption,
    shield_line_sum,
    sort_index,
    tissue_absorption,
    tissue_kerma_rate,
    tissue_kerma_rate_per_bq,
    version,
    xray_lines,
)
from .errors import (
    EnergyOutOfRange,
    InvalidArgument,
    InventoryError,
    NoBuildupTable,
    NoShieldLoaded,
    NuclideNotFound,
    RpcalcError,
)
from .decay_data import (Branch, ChainStep, NuclideData, decay_branches, decay_chain,
                         nuclide_data, progeny, readable_half_life)
from .chain import plot_chain
from .internal_dose import (IntakeDose, IntakeNotAvailable, IntakeOption, InventoryIntake,
                            intake, intake_coefficients)
from .inventory import Inventory
from .thresholds import BelowThreshold
from .nuclides import Nuclide, nuclide
from .results import FissionShare, InventoryResult, Spectrum

__all__ = [name for name in dir() if not name.startswith("_")]

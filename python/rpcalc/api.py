"""The friendly layer: nuclides by name, Python values back, exceptions for
the library's error codes.

Every function takes an optional lib (a raw.RawLibrary); the default library
is found and loaded on first use (see rpcalc._library).

Some functions work on stores that the library keeps for the whole process:
the energy floor, the accumulated decay inventory, the shield and the
buildup table. There is one of each, shared by every caller and thread (and
by other code in the process that uses the library); their docstrings say
so. Calls to them are serialised (raw.store_lock). rpcalc.Inventory works
without any store.
"""
import math
import warnings
from collections.abc import Mapping
from dataclasses import dataclass, field

from . import raw
from .errors import NuclideNotFound, error_for
from .inventory import Inventory
from . import vocabulary
from .nuclides import Nuclide, element_row, nuclide
from .quoting import quoted

# Decay mode codes and their names in words, from the library.
DECAY_MODE_NAMES = vocabulary.DECAY_MODE_NAMES

DECAY_ENERGY_KINDS = {"electrons": 0, "photons": 1, "heavy": 2, "total": 3}

# DECAY's output modes; mode 3 is the soft-tissue kerma rate of GETSV (Gy/h).
DECAY_QUANTITIES = {"mass": 1, "activity": 2, "tissue_kerma_rate": 3, "ingestion_dose": 4}

# The positive DECAY codes that are failures, not nuclide counts.
_DECAY_FAILURES = (12, 93, 98)


@dataclass(frozen=True)
class DecayMode:
    code: int
    name: str
    percent: float


@dataclass(frozen=True)
class Line:
    """One photon line: energy in eV, intensity in photons per decay (or, for
    an inventory spectrum, weighted by the nuclide's share of the activity)."""

    energy_ev: float
    intensity: float


@dataclass(frozen=True)
class DecayResult:
    """The accumulated inventory as DECAY returns it.

    values[w][j] is the quantity of nuclides[j] at times[w], in g (mass), Bq
    (activity), Gy/h at 1 m (tissue_kerma_rate: soft-tissue kerma, every
    line, the GETSV quantity, which DECAY labels Sv/h) or Sv (ingestion_dose)."""

    quantity: str
    times: list
    nuclides: list
    values: list = field(repr=False)

    def of(self, which):
        """The values of one nuclide over the times."""
        wanted = nuclide(which)
        try:
            j = self.nuclides.index(wanted)
        except ValueError:
            raise KeyError(f"{wanted} is not in the inventory") from None
        return [row[j] for row in self.values]


def _lib(lib):
    return lib if lib is not None else raw.library()


def _key(value, lib):
    """The nuclide's key; NuclideNotFound when the tables do not have it."""
    target = nuclide(value)
    if lib.HALFLIFE(*target.key) == -2.0:
        raise NuclideNotFound("HALFLIFE", -2, target)
    return target


def _checked(export, result, subject=None):
    """A double result that is physical when not negative."""
    if result < 0:
        # A mixture or shield sum carries a component's code weighted.
        code = int(result) if float(result).is_integer() else result
        raise error_for(export, code, subject)
    return result


# ---- frame -----------------------------------------------------------------

def version(lib=None):
    """The interface version (101)."""
    return _lib(lib).GETVERSION()


def energy_floor(lib=None):
    """The photon energy floor in eV (one process-wide setting, shared by
    every caller)."""
    return _lib(lib).GETENERGYMIN()


def set_energy_floor(floor_ev, lib=None):
    """Sets the photon energy floor (eV): line lists, shield sums and dose
    estimates keep only lines strictly above it. A negative floor is 0.
    The floor is one process-wide setting: it changes the results of every
    caller of those functions."""
    _lib(lib).SETENERGYMIN(int(floor_ev))


# ---- nuclide properties ----------------------------------------------------

def half_life(which, lib=None):
    """Half-life in s; 0 for a stable nuclide."""
    lib = _lib(lib)
    target = nuclide(which)
    return _checked("HALFLIFE", lib.HALFLIFE(*target.key), target)


def activity(which, mass_g, lib=None):
    """Activity in Bq of mass_g grams."""
    lib = _lib(lib)
    target = _key(which, lib)
    return lib.GETBEQ(*target.key, float(mass_g))


def mass(which, activity_bq, lib=None):
    """Mass in g of activity_bq becquerel."""
    lib = _lib(lib)
    target = _key(which, lib)
    return lib.GETMASS(*target.key, float(activity_bq))


def ingestion_dose(which, mass_g, lib=None):
    """Committed effective dose in Sv from ingesting mass_g grams."""
    lib = _lib(lib)
    target = _key(which, lib)
    return lib.GETTOXIC(*target.key, float(mass_g))


def decay_modes(which, lib=None):
    """The decay modes in the order of the data."""
    lib = _lib(lib)
    target = nuclide(which)
    codes = raw.ints(raw.DECAY_MODE_ARRAY + 2)
    percents = raw.doubles(raw.DECAY_MODE_ARRAY + 2)
    count = lib.GETDECAYMODE(codes, percents, *target.key)
    if count < 0:
        raise error_for("GETDECAYMODE", count, target)
    return [DecayMode(codes[i], DECAY_MODE_NAMES.get(codes[i], f"mode {codes[i]}"), percents[i])
            for i in range(1, count + 1)]


def decay_energy(which, kind="total", lib=None):
    """Mean energy per decay in eV: kind 'electrons', 'photons', 'heavy' or
    'total'."""
    lib = _lib(lib)
    target = nuclide(which)
    if kind not in DECAY_ENERGY_KINDS:
        raise ValueError(f"kind is one of {', '.join(DECAY_ENERGY_KINDS)}, not {quoted(kind)}")
    return _checked("GETDECAYENG",
                    lib.GETDECAYENG(*target.key, DECAY_ENERGY_KINDS[kind]), target)


# ---- photon lines ----------------------------------------------------------

def _lines(export, key, lib, subject):
    energies = raw.doubles(raw.LINE_ARRAY)
    intensities = raw.doubles(raw.LINE_ARRAY)
    count = getattr(lib, export)(energies, intensities, *key)
    if count < 0:
        raise error_for(export, count, subject)
    return [Line(energies[i], intensities[i]) for i in range(1, count + 1)]


def gamma_lines(which, lib=None):
    """The nuclide's gamma lines above the energy floor (the one floor of
    the process, set_energy_floor), ascending in energy."""
    target = nuclide(which)
    return _lines("GETGAMMA", target.key, _lib(lib), target)


def xray_lines(which, lib=None):
    """The nuclide's x-ray and annihilation lines above the energy floor
    (the process-wide one)."""
    target = nuclide(which)
    return _lines("GETXRAYS", target.key, _lib(lib), target)


def photon_lines(which, lib=None):
    """Gamma lines, then x-ray lines."""
    target = nuclide(which)
    return _lines("GETPHOTONS", target.key, _lib(lib), target)


def inventory_gamma_lines(lib=None):
    """The gamma spectrum of the accumulated inventory at its last time,
    descending in energy, equal energies merged. NuclideNotFound (-2) when
    the inventory is empty or holds a code that names no nuclide.

    The accumulated inventory is one store shared by every caller of
    decay(), reset_inventory() and these spectra (rpcalc.Inventory has its
    own, per object)."""
    return _lines("GETGAMMA", (0, 0, 0), _lib(lib), "the inventory")


def inventory_photon_lines(lib=None):
    """The gamma and x-ray spectrum of the accumulated inventory (the one
    inventory shared by every caller, see inventory_gamma_lines)."""
    return _lines("GETPHOTONS", (0, 0, 0), _lib(lib), "the inventory")


# ---- decay -----------------------------------------------------------------

def reset_inventory(lib=None):
    """Empties the accumulated inventory and forgets its settings. There is
    one such inventory, shared by every caller of decay() in the process."""
    _lib(lib).RESETMEM()


def decay(parent, mass_g=None, t_max_s=None, points=10, t_min_s=0.0, quantity="activity",
          lib=None, **options):
    """The stateless decay of a mixture: decay({"Cs-137": "1 g"}, times) is
    Inventory(parent).decay(times), an InventoryResult (options: unit,
    time_unit, energy_floor_ev); no shared store, the same answer on every
    call.

    decay(nuclide, mass_g, t_max_s, ...) with one nuclide is the old form
    that adds to the library's shared store: it still works but warns
    (DeprecationWarning); its new name is accumulate_decay()."""
    if isinstance(parent, (Mapping, Inventory)):
        return _decay_mixture(parent, mass_g, t_max_s, points, t_min_s, quantity, lib, options)
    warnings.warn("rpcalc.decay(nuclide, mass_g, t_max_s, ...) adds to the shared store (run "
                  "twice, the amounts double); call rpcalc.accumulate_decay() for that, or "
                  "rpcalc.decay({nuclide: amount}, times) for the stateless decay",
                  DeprecationWarning, stacklevel=2)
    return accumulate_decay(parent, mass_g, t_max_s, points, t_min_s, quantity, lib, **options)


def accumulate_decay(parent, mass_g=None, t_max_s=None, points=10, t_min_s=0.0,
                     quantity="activity", lib=None, **options):
    """Decays mass_g grams of parent and adds it to the accumulated
    inventory (the DECAY export); returns the whole inventory (DecayResult).

    The accumulated inventory is one store shared by every caller in the
    process: a second call adds to what the first left (run a cell twice
    and the amounts double) until reset_inventory(). rpcalc.Inventory
    decays a mixture without any shared store.

    The grid has points times: 0, then t_min_s growing logarithmically to
    t_max_s, or linear steps to t_max_s when t_min_s is 0. Later calls must
    use the same grid and quantity until reset_inventory()."""
    if isinstance(parent, (Mapping, Inventory)):
        raise TypeError("accumulate_decay() takes one nuclide; a mixture decays with "
                        "rpcalc.decay({nuclide: amount}, times)")
    if options:
        raise TypeError(f"accumulate_decay() takes no {', '.join(options)}")
    if mass_g is None or t_max_s is None:
        raise TypeError("accumulate_decay() needs mass_g and t_max_s")
    lib = _lib(lib)
    target = nuclide(parent)
    if quantity not in DECAY_QUANTITIES:
        raise ValueError(f"quantity is one of {', '.join(DECAY_QUANTITIES)}, not {quoted(quantity)}")
    matrix = raw.decay_matrix()
    count = lib.DECAY(matrix, *target.key, float(mass_g), float(t_min_s), float(t_max_s),
                      int(points), DECAY_QUANTITIES[quantity])
    columns = raw.DECAY_COLUMNS
    # A failing 12, 93 or 98 leaves the matrix all 0; a count leaves a code
    # in the last written column.
    if count < 0 or (count in _DECAY_FAILURES and matrix[count] == 0):
        raise error_for("DECAY", count, target)
    nuclides = [Nuclide.from_zas(matrix[j]) for j in range(1, count + 1)]
    times = [matrix[w * columns] for w in range(1, int(points) + 1)]
    values = [[matrix[w * columns + j] for j in range(1, count + 1)]
              for w in range(1, int(points) + 1)]
    return DecayResult(quantity, times, nuclides, values)


def _decay_mixture(mixture, times, t_max_s, points, t_min_s, quantity, lib, options):
    """decay(mapping, times, ...): the stateless decay of a mixture."""
    times = options.pop("times", times)
    unit = options.pop("unit", None)
    if t_max_s is not None or (points, t_min_s, quantity) != (10, 0.0, "activity"):
        raise TypeError("decay() of a mixture takes times (and unit, time_unit, "
                        "energy_floor_ev), not t_max_s, points, t_min_s or quantity")
    if times is None:
        raise TypeError("decay() of a mixture needs its times")
    inventory = mixture if isinstance(mixture, Inventory) else Inventory(mixture, unit=unit,
                                                                         lib=lib)
    return inventory.decay(times, **options)


# ---- list utilities ----------------------------------------------------------

def sort_index(values, lib=None):
    """0-based positions of values in ascending order (equal values in a
    reproducible order)."""
    lib = _lib(lib)
    n = len(values)
    array = raw.doubles(n + 1, [0.0, *values])
    index = raw.ints(n + 1)
    status = lib.GETIDXTAB(array, index, n)
    if status != 0:
        raise error_for("GETIDXTAB", status)
    return [index[i] - 1 for i in range(1, n + 1)]


def group_equal(values, lib=None):
    """Groups equal neighbours: a list of (first position, size) per group,
    positions 0-based."""
    lib = _lib(lib)
    n = len(values)
    array = raw.doubles(n + 1, [0.0, *values])
    heads = raw.ints(n + 1)
    distances = raw.ints(n + 1)
    groups = lib.LISTCONSOL(array, heads, distances, n)
    starts = [heads[i] - 1 for i in range(1, groups + 1)]
    ends = starts[1:] + [n]
    return [(start, end - start) for start, end in zip(starts, ends)]


# ---- coefficients ------------------------------------------------------------

def tissue_absorption(energy_ev, lib=None):
    """Soft-tissue mass energy-absorption coefficient (cm^2/g)."""
    return _checked("GETABSORB", _lib(lib).GETABSORB(float(energy_ev)), f"{energy_ev} eV")


def air_absorption(energy_ev, lib=None):
    """Dry-air mass energy-absorption coefficient (cm^2/g)."""
    return _checked("GETEXPOSURE", _lib(lib).GETEXPOSURE(float(energy_ev)), f"{energy_ev} eV")


def attenuation(material, energy_ev, lib=None):
    """Mass attenuation coefficient (cm^2/g) of a material row (1..92 by Z,
    120..154 compounds and mixtures) or element symbol ('Pb')."""
    row = element_row(material)
    return _checked("GETELEM_ATTEN", _lib(lib).GETELEM_ATTEN(row, float(energy_ev)),
                    f"row {row} at {energy_ev} eV")


def energy_absorption(material, energy_ev, lib=None):
    """Mass energy-absorption coefficient (cm^2/g) of a material row."""
    row = element_row(material)
    return _checked("GETELEM_ATTEN_ENG", _lib(lib).GETELEM_ATTEN_ENG(row, float(energy_ev)),
                    f"row {row} at {energy_ev} eV")


def _mixture(export, single, components, energy_ev, lib):
    lib = _lib(lib)
    rows = [element_row(material) for material, _ in components]
    weights = [float(weight) for _, weight in components]
    if not rows:
        raise ValueError("a mixture needs at least one component")
    # The list ends at the first energy not above 0; arrays at least as long
    # as the most components the export reads keep every read inside them.
    size = max(len(rows) + 1, raw.MIXTURE_ARRAY)
    result = getattr(lib, export)(raw.ints(size, rows),
                                  raw.doubles(size, [float(energy_ev)] * len(rows)),
                                  raw.doubles(size, weights))
    if result < 0 or math.isnan(result):
        # Name the component that failed.
        for row in rows:
            _checked(single, getattr(lib, single)(row, float(energy_ev)),
                     f"row {row} at {energy_ev} eV")
        _checked(export, result, f"the mixture at {energy_ev} eV")
    return result


def mixture_attenuation(components, energy_ev, lib=None):
    """Sum of weight * mu/rho over components [(material, weight), ...]."""
    return _mixture("GETMAT_ATTEN", "GETELEM_ATTEN", components, energy_ev, lib)


def mixture_energy_absorption(components, energy_ev, lib=None):
    """Sum of weight * mu_en/rho over components [(material, weight), ...]."""
    return _mixture("GETMAT_ATTEN_ENG", "GETELEM_ATTEN_ENG", components, energy_ev, lib)


# ---- shield ------------------------------------------------------------------

def load_shield(density_g_cm3, thickness_cm, components, lib=None):
    """Defines the shield slab: density, thickness and [(material, mass
    fraction), ...] (at most 99 components). Returns the component count.
    There is one shield per process, shared by every caller of the shield
    functions below."""
    lib = _lib(lib)
    rows = [float(element_row(material)) for material, _ in components]
    fractions = [float(fraction) for _, fraction in components]
    size = len(rows) + 2
    status = lib.LOAD_SHIELD(raw.doubles(size, [float(density_g_cm3), *rows]),
                             raw.doubles(size, [float(thickness_cm), *fractions]))
    if status < 0:
        raise error_for("LOAD_SHIELD", status)
    return status - 1


def shield_attenuation(energy_ev, lib=None):
    """The shield's linear attenuation coefficient (1/cm), of the one
    shield that load_shield() defined for the whole process."""
    return _checked("PHOTONATTEN", _lib(lib).PHOTONATTEN(float(energy_ev)), f"{energy_ev} eV")


def shield_energy_absorption(energy_ev, lib=None):
    """The shield's mass energy-absorption coefficient (cm^2/g), of the
    process-wide shield."""
    return _checked("PHOTONENGABS", _lib(lib).PHOTONENGABS(float(energy_ev)),
                    f"{energy_ev} eV")


def mean_free_paths(energy_ev, lib=None):
    """The thickness of the process-wide shield in mean free paths at
    energy_ev."""
    return _checked("GETMFP", _lib(lib).GETMFP(float(energy_ev)), f"{energy_ev} eV")


def shield_line_sum(which, lib=None):
    """Sum over the nuclide's lines above the energy floor of the shield's
    mu/rho (the floor and the shield are the process-wide ones)."""
    lib = _lib(lib)
    target = _key(which, lib)
    return _checked("GETATTEN", lib.GETATTEN(*target.key), target)


# ---- buildup -----------------------------------------------------------------

def load_buildup_table(energies, depths, factors, lib=None):
    """Loads the buildup table: energies ascending, depths (mean free paths)
    descending, factors[i][j] at depths[i] and energies[j]. The table is a
    store of the process, shared by every caller; a failure leaves no table
    loaded."""
    lib = _lib(lib)
    if len(factors) != len(depths) or any(len(row) != len(energies) for row in factors):
        raise ValueError("factors must have one row per depth and one value per energy")
    columns = raw.BUILDUP_ROW
    # Rows for every depth and a spare one: a dimension the layout cannot
    # hold is passed as it is, and the library refuses it with its code.
    matrix = raw.doubles(columns * (len(depths) + 2))
    if len(energies) < columns and len(depths) < columns:
        for j, energy in enumerate(energies, start=1):
            matrix[j] = float(energy)
        for i, (depth, row) in enumerate(zip(depths, factors), start=1):
            matrix[i * columns] = float(depth)
            for j, factor in enumerate(row, start=1):
                matrix[i * columns + j] = float(factor)
    status = lib.LOAD_BUILDUPT(matrix, len(depths), len(energies))
    if status != 0:
        raise error_for("LOAD_BUILDUPT", status)


def buildup(energy, depth_mfp, lib=None):
    """The buildup factor at energy (units of the loaded table) and depth,
    from the one table load_buildup_table() loaded for the process."""
    return _checked("GETBUILDUP", _lib(lib).GETBUILDUP(float(energy), float(depth_mfp)),
                    f"energy {energy}, depth {depth_mfp}")


def load_taylor_coefficients(slot, first, second, third, fourth, lib=None):
    """Stores four coefficient lists of equal length in slot 0..100 of the
    Taylor store (one store per process)."""
    lib = _lib(lib)
    lists = [list(map(float, values)) for values in (first, second, third, fourth)]
    count = len(lists[0])
    if any(len(values) != count for values in lists):
        raise ValueError("the four coefficient lists must have equal length")
    # Element 0 of the first array gives the count - 1 further elements to
    # copy; element 0 of the second array is the slot.
    heads = [float(count - 1), float(slot), 0.0, 0.0]
    arrays = [raw.doubles(count + 2, [head, *values]) for head, values in zip(heads, lists)]
    status = lib.LOAD_TAYLORS(*arrays)
    if status != 0:
        raise error_for("LOAD_TAYLORS", status)


# ---- dose --------------------------------------------------------------------

def dose_rate(which, activity_bq, distances_m=1.0, layers=(), *, quantity="h*10", **choices):
    """The dose rate of activity_bq of the nuclide at distances_m (1 m by
    default) without shield: H*(10) in Sv/h, with the short-lived progeny in
    equilibrium and the library's default cut-off (10 keV), as
    `rpcalc dose` gives it. quantity= and the other keyword arguments are
    those of rpcalc.shielding.dose_rate (layers, progeny, cutoff_ev, ...);
    the rate is per hour in the quantity's unit."""
    from . import shielding
    return shielding.dose_rate(which, activity_bq, distances_m, layers, quantity=quantity,
                               **choices)


def dose_rate_per_bq(which, *, quantity="h*10", **choices):
    """dose_rate of 1 Bq at 1 m: the rate constant (Sv/h per Bq for
    H*(10))."""
    return dose_rate(which, 1.0, 1.0, quantity=quantity, **choices)


def tissue_kerma_rate_per_bq(which, lib=None):
    """Soft-tissue kerma rate at 1 m (Gy/h) per becquerel of the nuclide's
    own photons above the process-wide energy floor: GETDOSE's number (which
    that export labels Sv/h)."""
    lib = _lib(lib)
    target = _key(which, lib)
    return _checked("GETDOSE", lib.GETDOSE(*target.key), target)


def tissue_kerma_rate(which, activity_bq, lib=None):
    """Soft-tissue kerma rate at 1 m (Gy/h) of activity_bq becquerel of the
    nuclide alone, every line above the process-wide energy floor: GETSV's
    number (which that export labels Sv/h). Not H*(10): see dose_rate."""
    lib = _lib(lib)
    target = _key(which, lib)
    return _checked("GETSV", lib.GETSV(*target.key, float(activity_bq)), target)


def photons_per_decay(which, lib=None):
    """Photons per decay above the energy floor (the process-wide one)."""
    lib = _lib(lib)
    target = _key(which, lib)
    return _checked("GETMCNPWT", lib.GETMCNPWT(*target.key), target)

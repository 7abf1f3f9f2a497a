"""Result objects of rpcalc.Inventory: the decay of a mixture over times,
and its photon spectrum at one time.

Their arrays are NumPy arrays when NumPy is installed and plain lists
otherwise (lists of rows for the tables: values[t][n]); to_dataframe()
needs pandas and plot() matplotlib, both optional.
"""
import importlib
import sys
from dataclasses import dataclass

from . import capi, units
from .quoting import quoted

# name -> (field of the C quantities, unit, axis label, data frame column)
QUANTITIES = {
    "atoms": ("atoms", "atoms", "atoms", "atoms"),
    "mass": ("grams", "g", "mass (g)", "mass_g"),
    "activity": ("becquerels", "Bq", "activity (Bq)", "activity_bq"),
    # H*(10) of each member's own lines (library's default cut-off), no shield
    "dose_rate": (None, "Sv/h", "H*(10) rate at 1 m (Sv/h)", "dose_rate_sv_per_h"),
    # soft-tissue kerma of every line above the energy floor: the GETSV quantity
    "tissue_kerma_rate": ("rate_per_h", "Gy/h", "soft-tissue kerma rate at 1 m (Gy/h)",
                          "tissue_kerma_rate_gy_per_h"),
    "ingestion_dose": ("ingestion_sv", "Sv", "committed ingestion dose (Sv)",
                       "ingestion_dose_sv"),
}
FISSION = "fission"


def optional(module):
    """The module, or None when it is not installed (or hidden)."""
    # An imported module, or a None entry that hides one, answers at once:
    # results are built on every decay call.
    known = sys.modules.get(module, _NOT_LOADED)
    if known is not _NOT_LOADED:
        return known
    try:
        return importlib.import_module(module)
    except ImportError:
        return None


_NOT_LOADED = object()


def _required(module, purpose):
    found = optional(module)
    if found is None:
        raise ImportError(f"{purpose} needs {module}, which is not installed "
                          f"(on Debian: apt install python3-{module})")
    return found


def _quantity(name):
    if name not in QUANTITIES:
        raise ValueError(f"quantity is one of {', '.join(QUANTITIES)}, not {quoted(name)}")
    return QUANTITIES[name]


# The value kind of rpcalc_parse_value each convertible quantity's unit is of.
_KINDS = {"mass": capi.RPCALC_VALUE_MASS, "activity": capi.RPCALC_VALUE_ACTIVITY,
          "ingestion_dose": capi.RPCALC_VALUE_DOSE}


def _divisor(quantity, unit):
    """The factor that turns a quantity's values into unit, or None."""
    if unit is None:
        return None
    kind = _KINDS.get(quantity)
    if kind is None:
        raise ValueError(f"the {quantity} table is in {QUANTITIES[quantity][1]} only")
    return units.factor(unit, kind, f"the unit of {quantity}")


def _scaled(values, divisor):
    if divisor is None:
        return values
    if hasattr(values, "shape"):
        return values / divisor
    if values and isinstance(values[0], list):
        return [[v / divisor for v in row] for row in values]
    return [v / divisor for v in values]


def _symbol(unit):
    """The library's printed symbol of a unit name ("µg" for "ug")."""
    from . import vocabulary
    return vocabulary.unit_symbol(unit)


def _column(table, j):
    return [row[j] for row in table]


@dataclass(frozen=True)
class FissionShare:
    """The atoms that left the mixture through fission by each time, and
    their mass before fission (g)."""

    atoms: object
    mass: object


class InventoryResult:
    """A mixture decayed to the given times.

    times (s), nuclides (names: the initial nuclides first, then the rest of
    their decay trees, stable ones included) and, per quantity, a table
    values[t][n]: atoms, mass (g), activity (Bq), dose_rate (H*(10) at 1 m
    without shield from the member's own lines above the library's default
    cut-off, Sv/h), tissue_kerma_rate (soft-tissue kerma at 1 m of every line
    above the energy floor, Gy/h: the GETSV quantity) and ingestion_dose
    (Sv). fission is None, or a FissionShare when a member
    of the trees can fission.
    """

    def __init__(self, times, keys, tables, fission, energy_floor_ev, names=None,
                 time_unit="s"):
        numpy = optional("numpy")
        self.keys = list(keys)  # rpcalc.Nuclide of each column
        self.energy_floor_ev = energy_floor_ev
        # The unit the times were asked in: to_dataframe() and plot() use it.
        self.time_unit = time_unit
        if numpy is not None:
            self.times = numpy.asarray(times, dtype=float)
            # names: the keys' names as an array already made (never changed).
            self.nuclides = (names if names is not None else
                             numpy.array([key.name for key in self.keys], dtype=str))
        else:
            self.times = list(times)
            self.nuclides = [key.name for key in self.keys]
        self._tables = tables
        self.fission = fission

    def __getitem__(self, quantity):
        _quantity(quantity)
        return self._tables[quantity]

    atoms = property(lambda self: self._tables["atoms"])
    mass = property(lambda self: self._tables["mass"])
    activity = property(lambda self: self._tables["activity"])
    dose_rate = property(lambda self: self._tables["dose_rate"])
    tissue_kerma_rate = property(lambda self: self._tables["tissue_kerma_rate"])
    ingestion_dose = property(lambda self: self._tables["ingestion_dose"])

    def activities(self, unit="Bq"):
        """The activity table in unit: any activity unit the library reads
        ("Bq", "kBq", "GBq", "Ci", "mCi", "uCi", "dpm")."""
        return self.table("activity", unit)

    def masses(self, unit="g"):
        """The mass table in unit: any mass unit the library reads ("g",
        "mg", "ug" or "µg", "ng", "kg")."""
        return self.table("mass", unit)

    def table(self, quantity="activity", unit=None):
        """A quantity's table values[t][n], in unit when given (a unit of
        the quantity's kind that the library reads)."""
        _quantity(quantity)
        return _scaled(self._tables[quantity], _divisor(quantity, unit))

    def times_in(self, unit=None):
        """The times in unit (by default the unit they were asked in)."""
        size = units.time_factor(unit or self.time_unit)
        if hasattr(self.times, "shape"):
            return self.times / size
        return [t / size for t in self.times]

    def _index(self, nuclide):
        from .nuclides import nuclide as parse
        wanted = parse(nuclide)
        try:
            return self.keys.index(wanted)
        except ValueError:
            raise KeyError(f"{wanted} is not a member of this inventory") from None

    def of(self, nuclide, quantity="activity", unit=None):
        """One nuclide's values over the times (in unit when given)."""
        _quantity(quantity)
        j = self._index(nuclide)
        table = self._tables[quantity]
        column = table[:, j] if hasattr(table, "shape") else _column(table, j)
        return _scaled(column, _divisor(quantity, unit))

    def total(self, quantity="activity", unit=None):
        """The sum over the nuclides at each time (the fission share not
        included), in unit when given."""
        _quantity(quantity)
        table = self._tables[quantity]
        if hasattr(table, "sum"):
            summed = table.sum(axis=1)
        else:
            summed = [sum(row) for row in table]
        return _scaled(summed, _divisor(quantity, unit))

    def __repr__(self):
        return (f"<InventoryResult: {len(self.keys)} nuclides at {len(self.times)} times"
                f"{', with fission' if self.fission is not None else ''}>")

    def to_dataframe(self, quantity=None, *, time_unit=None, unit=None):
        """A pandas DataFrame; times in time_unit (by default the unit the
        decay was asked in), in a column or index named time_<unit>
        (time_s, time_d, time_y, ...).

        quantity None: one row per time and nuclide, columns time_<unit>,
        nuclide and every quantity with its unit (mass_g, activity_bq, ...);
        the fission share, when there is one, as rows of nuclide 'fission'
        (its atoms and mass; the other quantities 0).
        quantity 'activity' (or another): times as the index, one column per
        nuclide, the values in unit when given ("Ci", "ug", ...)."""
        pandas = _required("pandas", "to_dataframe()")
        time_unit = time_unit or self.time_unit
        times = [float(t) for t in self.times_in(time_unit)]
        time_column = f"time_{time_unit}"
        names = [key.name for key in self.keys]
        if quantity is not None:
            table = self.table(quantity, unit)
            rows = table.tolist() if hasattr(table, "tolist") else table
            frame = pandas.DataFrame(rows, columns=names,
                                     index=pandas.Index(times, name=time_column))
            frame.columns.name = "nuclide"
            return frame
        if unit is not None:
            raise ValueError("unit= goes with one quantity: to_dataframe('activity', unit='Ci')")
        records = {time_column: [], "nuclide": []}
        for name in QUANTITIES:
            records[QUANTITIES[name][3]] = []
        for j, name in enumerate(names):
            records[time_column].extend(times)
            records["nuclide"].extend([name] * len(times))
            for quantity_name, (_, _, _, column) in QUANTITIES.items():
                records[column].extend(float(v) for v in _column(self._tables[quantity_name], j))
        if self.fission is not None:
            records[time_column].extend(times)
            records["nuclide"].extend([FISSION] * len(times))
            shares = {"atoms": self.fission.atoms, "mass": self.fission.mass}
            for quantity_name, (_, _, _, column) in QUANTITIES.items():
                share = shares.get(quantity_name, [0.0] * len(times))
                records[column].extend(float(v) for v in share)
        return pandas.DataFrame(records)

    def plot(self, quantity="activity", *, time_axis="log", value_axis="log", total=True,
             nuclides=None, top=10, time_unit=None, unit=None, ymin=None, ymax=None, ax=None):
        """Draws each nuclide's curve (the top largest, or the nuclides
        named) and the total over time on a matplotlib Axes; returns it.
        time_axis and value_axis: 'log' or 'linear'; time_unit one of the
        time units ('s', 'd', 'y', ...; by default the unit the decay was
        asked in); unit the values' unit ("Ci", "ug", ...); ymin and ymax
        the value axis' limits (in that unit). On a log time axis the time 0
        is left out."""
        _required("matplotlib", "plot()")
        pyplot = importlib.import_module("matplotlib.pyplot")
        _, library_unit, label, _ = _quantity(quantity)
        time_unit = time_unit or self.time_unit
        if unit is not None:
            label = f"{label.split(' (')[0]} ({_symbol(unit)})"
        for axis in (time_axis, value_axis):
            if axis not in ("log", "linear"):
                raise ValueError(f"an axis is 'log' or 'linear', not {quoted(axis)}")
        times = [float(t) for t in self.times_in(time_unit)]
        keep = [w for w, t in enumerate(times) if t > 0 or time_axis == "linear"]
        shown_times = [times[w] for w in keep]
        table = self.table(quantity, unit)
        if nuclides is not None:
            chosen = [self._index(name) for name in nuclides]
        else:
            peaks = [max((abs(float(v)) for v in _column(table, j)), default=0.0)
                     for j in range(len(self.keys))]
            chosen = [j for j in sorted(range(len(self.keys)), key=lambda j: -peaks[j])
                      if peaks[j] > 0][:top]
        if ax is None:
            _, ax = pyplot.subplots()
        for j in chosen:
            values = _column(table, j)
            ax.plot(shown_times, [float(values[w]) for w in keep], label=self.keys[j].name)
        if total:
            sums = self.total(quantity, unit)
            ax.plot(shown_times, [float(sums[w]) for w in keep], color="black", linewidth=2,
                    label="total")
        ax.set_xscale(time_axis)
        ax.set_yscale(value_axis)
        ax.set_xlabel(f"time ({_symbol(time_unit)})")
        ax.set_ylabel(label)
        if ymin is not None or ymax is not None:
            ax.set_ylim(bottom=ymin, top=ymax)
        if chosen or total:
            ax.legend(fontsize="small")
        return ax


class Spectrum:
    """The photon lines of a mixture at one time: energies (eV, ascending),
    per_decay (photons per decay of the whole inventory) and photons_per_s,
    lines of equal energy merged; total_activity in Bq."""

    def __init__(self, time_s, lines, total_activity, kinds, energy_floor_ev):
        numpy = optional("numpy")
        columns = list(zip(*lines)) if lines else [(), (), ()]
        make = (lambda values: numpy.asarray(values, dtype=float)) if numpy is not None else list
        self.time_s = time_s
        self.energies = make(columns[0])
        self.per_decay = make(columns[1])
        self.photons_per_s = make(columns[2])
        self.total_activity = total_activity
        self.kinds = kinds
        self.energy_floor_ev = energy_floor_ev

    def __len__(self):
        return len(self.energies)

    def __repr__(self):
        return f"<Spectrum at {self.time_s} s: {len(self)} lines, {self.total_activity:g} Bq>"

    def to_dataframe(self):
        """A pandas DataFrame: energy_ev, per_decay, photons_per_s."""
        pandas = _required("pandas", "to_dataframe()")
        return pandas.DataFrame({"energy_ev": list(map(float, self.energies)),
                                 "per_decay": list(map(float, self.per_decay)),
                                 "photons_per_s": list(map(float, self.photons_per_s))})

    def plot(self, *, quantity="photons_per_s", energy_unit="keV", value_axis="log", ax=None):
        """Draws the lines as vertical bars on a matplotlib Axes; returns it."""
        _required("matplotlib", "plot()")
        pyplot = importlib.import_module("matplotlib.pyplot")
        if quantity not in ("photons_per_s", "per_decay"):
            raise ValueError(f"quantity is 'photons_per_s' or 'per_decay', not {quoted(quantity)}")
        scale = {"eV": 1.0, "keV": 1e3, "MeV": 1e6}.get(energy_unit)
        if scale is None:
            raise ValueError(f"energy_unit is 'eV', 'keV' or 'MeV', not {quoted(energy_unit)}")
        values = [float(v) for v in getattr(self, quantity)]
        energies = [float(e) / scale for e in self.energies]
        if ax is None:
            _, ax = pyplot.subplots()
        bottom = min((v for v in values if v > 0), default=1.0) / 10 if value_axis == "log" else 0
        ax.vlines(energies, bottom, values)
        ax.set_yscale(value_axis)
        ax.set_xlabel(f"energy ({energy_unit})")
        ax.set_ylabel("photons per second" if quantity == "photons_per_s"
                      else "photons per decay")
        return ax

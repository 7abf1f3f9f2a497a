"""rpcalc.Inventory: a mixture of nuclides decayed to any times, and its
photon spectrum, through the library's stateless functions: no shared
store, safe on any number of threads, the same answer on every call."""
from collections.abc import Mapping

from . import internal_dose, stateless, thresholds, units
from .nuclides import Nuclide, nuclide
from .errors import InvalidArgument
from .quoting import quoted
from .results import QUANTITIES, FissionShare, InventoryResult, Spectrum, optional


def _times(times, time_unit, checked=False):
    """The times in s: a NumPy array when NumPy is there and the times are
    plain numbers (converted at once, not checked: the library refuses a
    time that is not finite or is negative, and _checked_times then names
    it), else a list (texts like '30 y' are read one by one)."""
    if isinstance(times, (str, int, float)) or not hasattr(times, "__iter__"):
        times = [times]
    numpy = optional("numpy")
    if numpy is not None and not checked:
        array = numpy.asarray(times)
        if array.ndim == 1 and array.dtype.kind in "iuf":
            # This call's own array (the library needs it writable, and the
            # result keeps it).
            factor = units.time_factor(time_unit)
            if factor == 1.0:
                return numpy.array(array, dtype=numpy.float64)
            return array.astype(numpy.float64) * factor
    # Anything else goes through the checks of one value at a time, which
    # name the value at fault.
    return [units.seconds(value, time_unit) for value in times]


class Inventory:
    """A mixture at time 0: Inventory({"Cs-137": "1 g", "Sr-90": "2 GBq"}).

    Amounts are texts with a unit (g, mg, ug, kg, Bq, kBq, MBq, GBq, TBq,
    Ci, mCi, uCi, atoms, ...) or numbers with unit= (Inventory({"Co-60": 1},
    unit="mg")). Nuclides are names ('Co-60', 'Tc-99m', 'Am-242m', '60Co'),
    rpcalc.Nuclide values or (Z, A, state) tuples; a nuclide named twice
    (as 'Co-60' and '60Co') counts with the sum. The object never changes:
    decay() and spectrum() compute from the initial amounts every time.
    """

    def __init__(self, amounts, unit=None, lib=None):
        if isinstance(amounts, Inventory):
            self._amounts = amounts._amounts
            self._lib = lib if lib is not None else amounts._lib
            return
        if not isinstance(amounts, Mapping):
            raise TypeError("an inventory is a mapping of nuclide to amount, like "
                            f"{{'Cs-137': '1 g'}}, not {type(amounts).__name__}")
        if not amounts:
            raise ValueError("an inventory needs at least one nuclide")
        parsed = []
        for name, value in amounts.items():
            key = nuclide(name)
            number, kind = units.amount(value, unit, what=f"the amount of {key}")
            if number < 0:
                raise ValueError(f"the amount of {key} is negative: {quoted(value)}")
            parsed.append((key, number, kind))
        self._amounts = tuple(parsed)
        self._lib = lib

    @property
    def amounts(self):
        """[(Nuclide, value, unit)] with unit 'atoms', 'g' or 'Bq'."""
        return list(self._amounts)

    def __repr__(self):
        listed = ", ".join(f"'{key}': '{value:g} {kind}'" for key, value, kind in self._amounts)
        return f"Inventory({{{listed}}})"

    def _stateless(self):
        return stateless.library(self._lib)

    def _initial(self):
        """The amounts as the library's array, made once (it only reads it)."""
        initial = self.__dict__.get("_initial_array")
        if initial is None:
            initial = stateless.amounts_array(self._amounts)
            self._initial_array = initial
        return initial

    def decay(self, times, *, time_unit="s", energy_floor_ev=0.0):
        """The mixture at each of times (numbers in time_unit, or texts like
        '30 y'; any finite times >= 0 in any order): an InventoryResult with
        every member of every decay tree. energy_floor_ev: lines at or below
        it do not count in the dose rate."""
        seconds = _times(times, time_unit)
        floor = float(energy_floor_ev)
        functions = self._stateless()
        layout = self.__dict__.get("_layout")
        try:
            members, cells = stateless.decay(
                functions, self._initial(), seconds, floor, subject=self,
                numpy=optional("numpy"), capacity=len(layout.members) if layout else 64)
        except InvalidArgument:
            if isinstance(seconds, list):
                raise
            # The times were converted at once, unchecked: the checks of one
            # value at a time name the one at fault.
            _times(times, time_unit, checked=True)
            raise
        if layout is None or layout.members != members:
            layout = _Layout(members, functions)
            self._layout = layout
        return _result(seconds, layout, cells, floor, time_unit)

    def spectrum(self, time=0.0, *, time_unit="s", kinds="all", energy_floor_ev=0.0):
        """The photon lines of the mixture at time (a number in time_unit or
        a text like '10 y'): a Spectrum of every line above energy_floor_ev,
        kinds 'gamma', 'xray' or 'all', lines of equal energy merged, in
        ascending energy, with no limit on their number."""
        (seconds,) = _times([time], time_unit)
        floor = float(energy_floor_ev)
        lines, count, total = stateless.spectrum(self._stateless(), self._amounts, seconds,
                                                 floor, kinds, subject=self)
        listed = [(line.energy_ev, line.per_decay, line.photons_per_s) for line in lines[:count]]
        return Spectrum(seconds, listed, total, kinds, floor)


    def intake_dose(self, time=0.0, *, route, type=None, types=None, group="worker",
                    amad_um=None, limit_sv=None, time_unit="s"):
        """The committed dose of taking in the whole mixture as it is at time
        (a number in time_unit or a text like '30 d'): an
        rpcalc.internal_dose.InventoryIntake listing every member with
        activity then. route "inhalation" or "ingestion"; group "worker"
        (default), "adult", "15y", "10y", "5y", "1y", "3mo"; type the
        absorption type or gas class of every nuclide given (required for
        inhalation: the caller's choice), types {nuclide: type or (type,
        form)} for some of them; a member of a decay tree takes its parent's
        type unless its own nuclide is among those given (add it with an
        amount of 0 to choose). A coefficient includes the progeny formed in
        the body: short-lived members without one of their own are listed
        "in parent", any other member without one "no coefficient" with the
        reason; none is dropped."""
        (seconds,) = _times([time], time_unit)
        return internal_dose.inventory_intake(self._amounts, seconds, route=route, type=type,
                                              types=types, group=group, amad_um=amad_um,
                                              limit_sv=limit_sv, lib=self._lib)


    def time_below(self, threshold, *, quantity="h*10", cutoff_ev=None, output="activity"):
        """The earliest time after which the mixture's total stays below a
        threshold: the library's search of `rpcalc decay --until`
        (rpcalc_time_below). threshold is a text the library reads: an
        activity ('1 MBq'), a radioactive mass ('1 mg': the members that
        decay), a dose rate at 1 m in vacuum ('1 uSv/h': each member's own
        lines in quantity, H*(10) by default, above cutoff_ev, the default
        cut-off unless given), or a fraction of the initial total ('1%',
        '0.001') of output ('activity', 'mass', 'dose_rate' or
        'ingestion_dose'). A BelowThreshold: outcome 'from_start', 'found' or
        'not_reached', the time, the totals and the member that keeps the
        total above the threshold last."""
        return thresholds.time_below(self._stateless(), self._initial(), len(self._amounts),
                                     threshold, quantity=quantity, cutoff_ev=cutoff_ev,
                                     output=output, subject=self)


class _Layout:
    """Where each member of a decay result goes: the same for every call of
    one inventory, so kept with it."""

    def __init__(self, members, functions):
        self.members = members
        self.nuclide_rows = [m for m, (kind, _) in enumerate(members)
                             if kind == stateless.MEMBER_NUCLIDE]
        self.fission_rows = [m for m, (kind, _) in enumerate(members)
                             if kind == stateless.MEMBER_FISSION]
        self.keys = [Nuclide(*members[m][1]) for m in self.nuclide_rows]
        # The nuclides' rows as a slice where they follow each other (the
        # fission share, when there is one, comes last), else as a list.
        rows = self.nuclide_rows
        self.nuclide_slice = rows
        if not rows:
            self.nuclide_slice = slice(0, 0)
        elif rows == list(range(rows[0], rows[-1] + 1)):
            self.nuclide_slice = slice(rows[0], rows[-1] + 1)
        # Each nuclide member's own H*(10) rate per Bq (no shield, default
        # cut-off), for its dose-rate column.
        self.rates_per_bq = stateless.own_rates_per_bq(functions,
                                                       [key.key for key in self.keys])
        numpy = optional("numpy")
        self.names = [key.name for key in self.keys]
        if numpy is not None:
            self.names = numpy.array(self.names, dtype=str)
            self.rates_per_bq = numpy.asarray(self.rates_per_bq, dtype=float)
            for shared in (self.names, self.rates_per_bq):  # shared by every result
                shared.flags.writeable = False


_FIELDS = {name: QUANTITIES[name][0] for name in QUANTITIES if QUANTITIES[name][0]}
_POSITION = {field: i for i, field in enumerate(stateless.QUANTITY_FIELDS)}


class _Tables(dict):
    """A result's tables, each a NumPy view (time by nuclide) of its cells
    made when first asked for, without a copy; the dose rates made from the
    activities: each member's own rate per Bq."""

    def __init__(self, cube, rates_per_bq):
        super().__init__()
        self.cube = cube  # (nuclides, times, quantities)
        self.rates_per_bq = rates_per_bq

    def __missing__(self, name):
        if name == "dose_rate":
            table = self["activity"] * self.rates_per_bq
        elif name in _FIELDS:
            table = self.cube[:, :, _POSITION[_FIELDS[name]]].T
        else:
            raise KeyError(name)
        self[name] = table
        return table


def _result(seconds, layout, cells, floor, time_unit="s"):
    """An InventoryResult from the members' layout and the member-major cells."""
    count = len(seconds)
    members, nuclide_rows, fission_rows = layout.members, layout.nuclide_rows, layout.fission_rows
    keys = layout.keys
    fields = _FIELDS
    numpy = optional("numpy")
    if numpy is not None:
        # cells: this call's own array (members, times, quantities).
        tables = _Tables(cells[layout.nuclide_slice], layout.rates_per_bq)
        position = _POSITION
        fission = None
        if fission_rows:
            row = fission_rows[0]
            fission = FissionShare(cells[row, :, position["atoms"]],
                                   cells[row, :, position["grams"]])
        return InventoryResult(seconds, keys, tables, fission, floor, layout.names, time_unit)
    tables = {name: [[getattr(cells[m * count + t], field) for m in nuclide_rows]
                     for t in range(count)] for name, field in fields.items()}
    tables["dose_rate"] = [[activity * rate for activity, rate in zip(row, layout.rates_per_bq)]
                           for row in tables["activity"]]
    fission = None
    if fission_rows:
        row = fission_rows[0]
        fission = FissionShare([cells[row * count + t].atoms for t in range(count)],
                               [cells[row * count + t].grams for t in range(count)])
    return InventoryResult(seconds, keys, tables, fission, floor, time_unit=time_unit)

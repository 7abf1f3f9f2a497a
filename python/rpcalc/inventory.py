"""rpcalc.Inventory: a mixture of nuclides decayed to any times, and its
photon spectrum, through the library's stateless functions: no shared
store, safe on any number of threads, the same answer on every call."""
from collections.abc import Mapping

from . import stateless, units
from .nuclides import Nuclide, nuclide
from .results import QUANTITIES, FissionShare, InventoryResult, Spectrum, optional


def _times(times, time_unit):
    if isinstance(times, (str, int, float)) or not hasattr(times, "__iter__"):
        times = [times]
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
                raise ValueError(f"the amount of {key} is negative: {value!r}")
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

    def decay(self, times, *, time_unit="s", energy_floor_ev=0.0):
        """The mixture at each of times (numbers in time_unit, or texts like
        '30 y'; any finite times >= 0 in any order): an InventoryResult with
        every member of every decay tree. energy_floor_ev: lines at or below
        it do not count in the dose rate."""
        seconds = _times(times, time_unit)
        floor = float(energy_floor_ev)
        functions = self._stateless()
        members, cells = stateless.decay(functions, self._amounts, seconds, floor, subject=self)
        keys = [key for kind, key in members if kind == stateless.MEMBER_NUCLIDE]
        return _result(seconds, members, cells, floor, stateless.own_rates_per_bq(functions, keys))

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


def _result(seconds, members, cells, floor, rates_per_bq):
    """An InventoryResult from the members, the member-major cells and each
    nuclide member's H*(10) rate per Bq."""
    count = len(seconds)
    nuclide_rows = [m for m, (kind, _) in enumerate(members) if kind == stateless.MEMBER_NUCLIDE]
    fission_rows = [m for m, (kind, _) in enumerate(members) if kind == stateless.MEMBER_FISSION]
    keys = [Nuclide(*members[m][1]) for m in nuclide_rows]
    fields = {name: QUANTITIES[name][0] for name in QUANTITIES if QUANTITIES[name][0]}
    numpy = optional("numpy")
    if numpy is not None:
        width = len(stateless.QUANTITY_FIELDS)
        if members and count:
            cube = numpy.frombuffer(cells, dtype=numpy.float64,
                                    count=len(members) * count * width)
            cube = cube.reshape(len(members), count, width)
        else:
            cube = numpy.zeros((len(members), count, width))
        position = {field: i for i, field in enumerate(stateless.QUANTITY_FIELDS)}
        tables = {name: numpy.ascontiguousarray(cube[nuclide_rows, :, position[field]].T)
                  for name, field in fields.items()}
        tables["dose_rate"] = tables["activity"] * numpy.asarray(rates_per_bq, dtype=float)
        fission = None
        if fission_rows:
            row = fission_rows[0]
            fission = FissionShare(cube[row, :, position["atoms"]].copy(),
                                   cube[row, :, position["grams"]].copy())
        return InventoryResult(seconds, keys, tables, fission, floor)
    tables = {name: [[getattr(cells[m * count + t], field) for m in nuclide_rows]
                     for t in range(count)] for name, field in fields.items()}
    tables["dose_rate"] = [[activity * rate for activity, rate in zip(row, rates_per_bq)]
                           for row in tables["activity"]]
    fission = None
    if fission_rows:
        row = fission_rows[0]
        fission = FissionShare([cells[row * count + t].atoms for t in range(count)],
                               [cells[row * count + t].grams for t in range(count)])
    return InventoryResult(seconds, keys, tables, fission, floor)

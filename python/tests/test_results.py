"""Inventory and its result objects, on a stand-in for the library's
stateless functions (a Python model that fills the C arrays as the library
does), so that the layout, the retry on a small capacity, the NumPy, pandas
and matplotlib paths and the plain-list path are checked apart from the
physics (tested against the real library in test_inventory.py)."""
import ctypes
import math

import pytest

import rpcalc
from rpcalc import stateless
from rpcalc.results import optional

AMU_G = 1.66053906660e-24


class FakeStateless:
    """Each initial nuclide (Z, A) decays with lambda = Z * 1e-3 /s into a
    stable (Z + 1, A); nuclides with Z >= 98 also fission, a tenth of their
    decays, which makes a fission entry. Amounts are taken as atoms."""

    workspace_size = 16

    def __init__(self):
        self.missing = []
        self.decay_calls = []
        self.lines = []
        self.status = 0

    def workspace(self):
        return (ctypes.c_char * self.workspace_size)()

    def strerror(self, status):
        return {-5: "the nuclide is not in the built-in tables",
                -9: "a time is negative, NaN or infinite"}.get(status, "unknown status")

    def check(self, function, status, subject=None):
        return stateless.StatelessLibrary.check(self, function, status, subject)

    def require(self, *names):
        return stateless.StatelessLibrary.require(self, *names)

    def _members(self, initial, count):
        keys = [(initial[i].nuclide.z, initial[i].nuclide.a, initial[i].nuclide.state)
                for i in range(count)]
        members = [(0, key) for key in keys] + [(0, (z + 1, a, 0)) for z, a, _ in keys]
        if any(z >= 98 for z, _, _ in keys):
            members.append((1, (0, 0, 0)))
        return keys, members

    def rpcalc_decay(self, initial, count, times, time_count, floor, workspace, size, members,
                     member_capacity, member_count, cells, cell_capacity):
        self.decay_calls.append(member_capacity)
        if self.status:
            return self.status
        keys, listed = self._members(initial, count)
        member_count._obj.value = len(listed)
        if len(listed) > member_capacity or len(listed) * time_count > cell_capacity:
            return stateless.STATUS_CAPACITY
        for m, (kind, (z, a, state)) in enumerate(listed):
            members[m].nuclide = stateless.CNuclide(z, a, state)
            members[m].kind = kind
        # As the library, every field of every member's cells is written
        # (the package hands it memory that is not cleared).
        for c in range(len(listed) * time_count):
            ctypes.memset(ctypes.byref(cells[c]), 0, ctypes.sizeof(cells[c]))
        for i, (z, a, _) in enumerate(keys):
            n0 = initial[i].value
            rate = z * 1e-3
            for t in range(time_count):
                left = n0 * math.exp(-rate * times[t])
                parent = cells[i * time_count + t]
                daughter = cells[(count + i) * time_count + t]
                parent.atoms, parent.grams, parent.becquerels = left, left * a * AMU_G, left * rate
                parent.rate_per_h = 1e-13 * left * rate
                parent.ingestion_sv = 1e-8 * left * rate
                split = 0.9 if z >= 98 else 1.0
                daughter.atoms = split * (n0 - left)
                daughter.grams = daughter.atoms * a * AMU_G
                if z >= 98:
                    share = cells[(len(listed) - 1) * time_count + t]
                    share.atoms += 0.1 * (n0 - left)
                    share.grams += 0.1 * (n0 - left) * a * AMU_G
        return 0

    def rpcalc_dose_options_default(self, options):
        options._obj.cutoff_ev = 10e3

    def rpcalc_dose_rate(self, key, activity, distances, distance_count, layers, layer_count,
                         options, rates, capacity, notes):
        # The stand-in's H*(10) at 1 m: 1e-12 Sv/h per Bq per unit of Z.
        assert options._obj.progeny == 1 and layer_count == 0 and distances._obj.value == 1.0
        rates._obj.value = 1e-12 * key.z * activity
        return 0

    def rpcalc_spectrum(self, initial, count, time_s, floor, flags, workspace, size, lines,
                        capacity, line_count, total):
        line_count._obj.value = len(self.lines)
        if len(self.lines) > capacity:
            return stateless.STATUS_CAPACITY
        activity = sum(initial[i].value for i in range(count))
        total._obj.value = activity
        for line, (energy, per_decay) in zip(lines, self.lines):
            line.energy_ev, line.per_decay, line.photons_per_s = (energy, per_decay,
                                                                  per_decay * activity)
        return 0


class FakeLibrary:
    def __init__(self):
        self._stateless = FakeStateless()


@pytest.fixture
def fake():
    return FakeLibrary()


TIMES = [0.0, 100.0, 1000.0, 10.0]
MIXTURE = {"Co-60": "1e20 atoms", "Cs-137": "3e20 atoms"}


def _table(result, quantity):
    table = result[quantity]
    return table.tolist() if hasattr(table, "tolist") else table


def _check_layout(result):
    assert [str(name) for name in result.nuclides] == ["Co-60", "Cs-137", "Ni-60", "Ba-137"]
    assert [float(t) for t in result.times] == TIMES
    activity = _table(result, "activity")
    assert len(activity) == len(TIMES) and all(len(row) == 4 for row in activity)
    for t, time in enumerate(TIMES):
        for j, (z, atoms) in enumerate([(27, 1e20), (55, 3e20)]):
            rate = z * 1e-3
            assert math.isclose(activity[t][j], atoms * rate * math.exp(-rate * time))
        assert activity[t][2] == activity[t][3] == 0.0
    mass = _table(result, "mass")
    assert math.isclose(mass[2][2], 1e20 * (1 - math.exp(-27.0)) * 60 * AMU_G)
    assert [float(v) for v in result.of("Cs-137", "atoms")] == [row[1]
                                                                for row in _table(result, "atoms")]
    totals = [float(v) for v in result.total("activity")]
    assert totals == pytest.approx([sum(row) for row in activity], rel=1e-15)
    # dose_rate: each member's activity times the library's H*(10) per Bq of
    # its own lines (the stand-in's 1e-12 Sv/h per Z); tissue_kerma_rate: the
    # decay cells' own rate.
    dose = _table(result, "dose_rate")
    kerma = _table(result, "tissue_kerma_rate")
    for t in range(len(TIMES)):
        for j, z in enumerate([27, 55, 28, 56]):
            assert math.isclose(dose[t][j], activity[t][j] * 1e-12 * z, abs_tol=0.0)
        assert math.isclose(kerma[t][0], 1e-13 * activity[t][0])
    assert result.fission is None


def test_the_tables_are_times_by_nuclides(fake):
    result = rpcalc.Inventory(MIXTURE, lib=fake).decay(TIMES)
    _check_layout(result)
    if optional("numpy") is not None:
        import numpy
        assert isinstance(result.times, numpy.ndarray)
        assert isinstance(result.nuclides, numpy.ndarray)
        for quantity in ("atoms", "mass", "activity", "dose_rate", "tissue_kerma_rate",
                         "ingestion_dose"):
            assert isinstance(result[quantity], numpy.ndarray)
            assert result[quantity].shape == (4, 4)
        assert result.activity is result["activity"]


def test_without_numpy_the_tables_are_lists(fake, without_numpy):
    result = rpcalc.Inventory(MIXTURE, lib=fake).decay(TIMES)
    _check_layout(result)
    assert type(result.times) is list and type(result.nuclides) is list
    assert type(result.activity) is list and type(result.activity[0]) is list
    assert type(result.of("Co-60")) is list


def test_many_members_are_fetched_with_the_capacity_the_library_asks_for(fake):
    mixture = {(z, 2 * z + 10, 0): f"{z}e10 atoms" for z in range(20, 60)}
    result = rpcalc.Inventory(mixture, lib=fake).decay([0.0, 1.0])
    assert len(result.nuclides) == 80
    assert fake._stateless.decay_calls == [64, 80]
    assert float(result.of((59, 128, 0), "atoms")[0]) == 59e10


def test_a_fission_entry_becomes_the_fission_share(fake):
    result = rpcalc.Inventory({"Cf-252": "1e20 atoms", "Co-60": "1e20 atoms"},
                              lib=fake).decay(TIMES)
    assert "fission" not in [str(name) for name in result.nuclides]
    assert len(result.nuclides) == 4
    decayed = [1e20 * (1 - math.exp(-0.098 * t)) for t in TIMES]
    assert [float(v) for v in result.fission.atoms] == pytest.approx([0.1 * d for d in decayed])
    assert [float(v) for v in result.fission.mass] == pytest.approx(
        [0.1 * d * 252 * AMU_G for d in decayed])


@pytest.mark.parametrize("status,kind,words", [
    (-5, rpcalc.NuclideNotFound, "not in the built-in tables"),
    (-9, rpcalc.InvalidArgument, "time is negative"),
    (-15, rpcalc.RpcalcError, "unknown status"),
])
def test_library_statuses_become_exceptions(fake, status, kind, words):
    fake._stateless.status = status
    with pytest.raises(kind) as caught:
        rpcalc.Inventory(MIXTURE, lib=fake).decay(TIMES)
    assert type(caught.value) is kind
    assert caught.value.code == status and caught.value.export == "rpcalc_decay"
    assert words in str(caught.value)
    if kind is rpcalc.InvalidArgument:
        assert isinstance(caught.value, ValueError)


def test_decay_of_a_mapping_is_the_inventory_decay(fake):
    result = rpcalc.decay(MIXTURE, TIMES, lib=fake)
    _check_layout(result)
    in_days = rpcalc.decay({"Co-60": 1e20, "Cs-137": 3e20}, [t / 86400 for t in TIMES],
                           lib=fake, unit="atoms", time_unit="d")
    for row, expected in zip(_table(in_days, "activity"), _table(result, "activity")):
        assert row == pytest.approx(expected, rel=1e-12)
    with pytest.raises(TypeError, match="times"):
        rpcalc.decay(MIXTURE, TIMES, 1e9, lib=fake)
    with pytest.raises(TypeError, match="times"):
        rpcalc.decay(MIXTURE, TIMES, points=5, lib=fake)
    with pytest.raises(TypeError, match="needs its times"):
        rpcalc.decay(MIXTURE, lib=fake)


def test_the_inventory_never_changes(fake):
    inventory = rpcalc.Inventory(MIXTURE, lib=fake)
    first = inventory.decay(TIMES)
    second = inventory.decay(TIMES)
    assert _table(first, "atoms") == _table(second, "atoms")
    assert rpcalc.Inventory(inventory).amounts == inventory.amounts


def test_data_frames(fake):
    pandas = pytest.importorskip("pandas")
    result = rpcalc.Inventory({"Cf-252": "1e20 atoms"}, lib=fake).decay(TIMES)
    wide = result.to_dataframe("activity")
    assert isinstance(wide, pandas.DataFrame)
    assert list(wide.columns) == ["Cf-252", "Es-252"]  # the stand-in's daughter is Z + 1
    assert list(wide.index) == TIMES and wide.index.name == "time_s"
    assert wide.loc[100.0, "Cf-252"] == pytest.approx(1e20 * 0.098 * math.exp(-9.8))
    tidy = result.to_dataframe()
    assert list(tidy.columns) == ["time_s", "nuclide", "atoms", "mass_g", "activity_bq",
                                  "dose_rate_sv_per_h", "tissue_kerma_rate_gy_per_h",
                                  "ingestion_dose_sv"]
    assert len(tidy) == 3 * len(TIMES)  # two nuclides and the fission share
    share = tidy[tidy.nuclide == "fission"]
    assert list(share.atoms) == pytest.approx([float(v) for v in result.fission.atoms])
    assert (share.activity_bq == 0).all()
    with pytest.raises(ValueError, match="quantity"):
        result.to_dataframe("heat")


def test_without_pandas_a_data_frame_is_a_clear_error(fake, without_numpy):
    result = rpcalc.Inventory(MIXTURE, lib=fake).decay(TIMES)
    with pytest.raises(ImportError, match="needs pandas"):
        result.to_dataframe()
    with pytest.raises(ImportError, match="needs matplotlib"):
        result.plot()


@pytest.mark.parametrize("time_axis,points", [("log", 3), ("linear", 4)])
def test_plots_draw_each_nuclide_and_the_total(fake, time_axis, points):
    pytest.importorskip("matplotlib")
    import matplotlib.pyplot as pyplot
    result = rpcalc.Inventory(MIXTURE, lib=fake).decay(TIMES)
    ax = result.plot(time_axis=time_axis, time_unit="min")
    try:
        labels = [line.get_label() for line in ax.get_lines()]
        assert labels == ["Cs-137", "Co-60", "total"]  # largest first; the stable ones are 0
        assert ax.get_xscale() == time_axis and ax.get_yscale() == "log"
        assert ax.get_xlabel() == "time (min)" and "Bq" in ax.get_ylabel()
        total = ax.get_lines()[-1]
        assert len(total.get_xdata()) == points  # a log axis leaves out t = 0
        assert list(total.get_xdata()) == [t / 60 for t in TIMES if t > 0 or points == 4]
        assert list(total.get_ydata()) == [float(v) for t, v in zip(TIMES, result.total())
                                           if t > 0 or points == 4]
        only = result.plot("mass", nuclides=["Ni-60"], total=False, value_axis="linear")
        assert [line.get_label() for line in only.get_lines()] == ["Ni-60"]
        with pytest.raises(ValueError):
            result.plot(time_axis="logarithmic")
    finally:
        pyplot.close("all")


def test_spectra(fake):
    fake._stateless.lines = [(float(k), 1e-4 * k) for k in range(1, 1501)]
    spectrum = rpcalc.Inventory({"Co-60": "1e9 atoms"}, lib=fake).spectrum(5.0)
    assert len(spectrum) == 1500  # more lines than the first capacity
    assert float(spectrum.energies[-1]) == 1500.0
    assert float(spectrum.photons_per_s[9]) == pytest.approx(1e-3 * 1e9)
    assert spectrum.total_activity == 1e9 and spectrum.time_s == 5.0
    if optional("pandas") is not None:
        frame = spectrum.to_dataframe()
        assert list(frame.columns) == ["energy_ev", "per_decay", "photons_per_s"]
        assert len(frame) == 1500
    if optional("matplotlib") is not None:
        import matplotlib.pyplot as pyplot
        ax = spectrum.plot(energy_unit="keV")
        assert ax.get_xlabel() == "energy (keV)"
        pyplot.close("all")
    with pytest.raises(ValueError, match="kinds"):
        rpcalc.Inventory({"Co-60": "1 g"}, lib=fake).spectrum(0.0, kinds="beta")


def test_spectra_without_numpy_are_lists(fake, without_numpy):
    fake._stateless.lines = [(1e3, 0.5), (2e3, 0.25)]
    spectrum = rpcalc.Inventory({"Co-60": "4 atoms"}, lib=fake).spectrum("1 d")
    assert spectrum.time_s == 86400.0
    assert spectrum.energies == [1e3, 2e3] and spectrum.photons_per_s == [2.0, 1.0]

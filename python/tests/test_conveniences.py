"""The conveniences a notebook user expects: readable half-lives, named
progeny and decay modes, output units of the tables, the time unit of data
frames and plots, plot limits, the decay-chain diagram, text amounts and
mixtures in rpcalc.shielding, and the legacy store-adding decay under its
own name."""
import math
import warnings

import pytest

import rpcalc
import rpcalc.shielding as sh
from rpcalc import units
from rpcalc.results import optional

YEAR = 365.25 * 86400.0
AVOGADRO = 6.02214076e23
CI = 3.7e10


def _values(table):
    """A table or column as nested lists, with NumPy or without."""
    return table.tolist() if hasattr(table, "tolist") else table


def _close(got, want, rel=1e-12):
    got, want = _values(got), _values(want)
    if isinstance(want, list):
        assert len(got) == len(want)
        for g, w in zip(got, want):
            _close(g, w, rel)
    else:
        assert math.isclose(got, want, rel_tol=rel, abs_tol=0.0), (got, want)


# ---- half-lives ------------------------------------------------------------------

# Evaluated half-lives as the nuclear data tables give them, rounded to four
# digits in the largest unit that keeps them at 1 or more.
@pytest.mark.parametrize("name, text", [
    ("Cs-137", "30.08 y"),
    ("Co-60", "5.271 y"),
    ("Tc-99m", "6.007 h"),
    ("I-131", "8.025 d"),
    ("Rn-220", "55.6 s"),
    ("Ba-137", "stable"),
])
def test_readable_half_lives(name, text):
    assert rpcalc.readable_half_life(name) == text
    assert rpcalc.nuclide(name).half_life("readable") == text


@pytest.mark.parametrize("seconds, text", [
    (0.5, "0.5 s"),          # below the smallest display unit: stays in it
    (59.0, "59 s"),
    (60.0, "1 min"),         # a value of exactly one unit takes it
    (90.0, "1.5 min"),
    (7200.0, "2 h"),
    (86399.0, "24 h"),       # 4 digits, rounded up, still in hours
    (2 * 86400.0, "2 d"),
    (400 * 86400.0, "1.095 y"),
])
def test_readable_times_take_the_largest_unit_kept_at_one_or_more(seconds, text):
    assert units.readable(seconds, "time") == text


@pytest.mark.parametrize("value, kind, text", [
    (1.5e-6, "mass", "1.5 µg"), (2e-3, "mass", "2 mg"), (3.7e10, "activity", "37 GBq"),
    (999.0, "activity", "999 Bq"), (1000.0, "activity", "1 kBq"),
])
def test_readable_masses_and_activities(value, kind, text):
    assert units.readable(value, kind) == text


def test_half_life_in_a_unit():
    cs = rpcalc.nuclide("Cs-137")
    assert math.isclose(cs.half_life("y") * YEAR, cs.half_life(), rel_tol=1e-12)
    assert math.isclose(cs.half_life("d") * 86400.0, cs.half_life(), rel_tol=1e-12)
    assert rpcalc.nuclide("Ba-137").half_life("y") == 0.0
    with pytest.raises(ValueError):
        cs.half_life("furlongs")


# ---- progeny and branches --------------------------------------------------------

@pytest.mark.parametrize("parent, daughters, modes", [
    ("Cs-137", {"Ba-137m", "Ba-137"}, {"β−"}),
    ("Co-60", {"Ni-60"}, {"β−"}),
    ("Am-241", {"Np-237", "SF"}, {"α", "SF"}),  # a spontaneous fission of 4e-12
    ("Tc-99m", {"Tc-99", "Ru-99"}, {"IT", "β−"}),
    ("U-238", {"Th-234", "SF"}, {"α", "SF"}),  # the fission branch by its mode's name
    ("Ba-137", set(), set()),
])
def test_progeny_and_mode_names(parent, daughters, modes):
    assert set(rpcalc.nuclide(parent).progeny()) == daughters
    assert rpcalc.progeny(parent) == rpcalc.nuclide(parent).progeny()
    branches = rpcalc.nuclide(parent).branches()
    # Mode names may carry a qualifier ("β− (to isomer)"): the leading symbol counts.
    assert {branch.mode_name.split(" ")[0] for branch in branches} == modes
    for branch in branches:
        assert branch.daughter_name in daughters
        assert branch.mode_ascii and branch.mode_words
        assert branch.mode_name in str(branch) and branch.daughter_name in str(branch)


def test_mode_names_are_the_librarys():
    (branch,) = rpcalc.nuclide("Co-60").branches()
    assert branch.mode_words == rpcalc.DECAY_MODE_NAMES[branch.mode]
    assert branch.mode_ascii == "beta-"


# ---- the chain -------------------------------------------------------------------

def test_the_radon_chain_from_the_branch_data():
    steps = rpcalc.decay_chain("Rn-222")
    generation = {}
    for step in steps:
        generation.setdefault(step.parent.name, step.generation)
    # The longest paths of the Rn-222 chain, counted by hand from its branches
    # (Rn-222 a Po-218 a Pb-214 b Bi-214 b Po-214 a Pb-210 b Bi-210 b Po-210 a Pb-206).
    assert generation["Rn-222"] == 0
    assert generation["Po-218"] == 1
    assert generation["Bi-214"] == 3
    assert generation["Pb-210"] == 5
    assert generation["Po-210"] == 7
    daughters = {step.branch.daughter_name for step in steps}
    assert "Pb-206" in daughters and "Pb-206" not in generation  # stable: no branch of its own
    for step in steps:
        if step.branch.daughter is not None and step.branch.daughter_name in generation:
            assert generation[step.branch.daughter_name] > step.generation
    # Each parent's branches share its decays out.
    for parent in generation:
        share = sum(s.branch.fraction for s in steps if s.parent.name == parent)
        assert math.isclose(share, 1.0, rel_tol=1e-6), parent


def test_a_stable_nuclide_has_no_chain():
    assert rpcalc.decay_chain("Pb-206") == []


def test_the_chain_diagram():
    pytest.importorskip("matplotlib")
    ax = rpcalc.plot_chain("Cs-137")
    texts = [text.get_text() for text in ax.texts]
    for name, half_life in (("Cs-137", "30.08 y"), ("Ba-137m", rpcalc.readable_half_life(
            "Ba-137m")), ("Ba-137", "stable")):
        assert f"{name}\n{half_life}" in texts
    # One arrow and one label per branch, the fractions below 1 shown.
    branches = rpcalc.decay_chain("Cs-137")
    labels = [text for text in texts if text and "\n" not in text]
    assert sorted(labels) == sorted(["β− 0.05301", "β− (to isomer) 0.947", "IT"])
    assert len(labels) == len(branches)
    fission = rpcalc.plot_chain("Cf-252", half_lives=False)
    assert "SF" in [text.get_text() for text in fission.texts]


def test_without_matplotlib_the_diagram_is_a_clear_error(without_numpy):
    with pytest.raises(ImportError, match="matplotlib"):
        rpcalc.plot_chain("Cs-137")


# ---- output units ----------------------------------------------------------------

def test_activities_and_masses_in_the_unit_asked():
    result = rpcalc.Inventory({"Cs-137": "1 Ci", "Co-60": "1 ug"}).decay([0, 5, 30],
                                                                         time_unit="y")
    activity, mass = _values(result.activity), _values(result.mass)
    _close(result.activities("Ci"), [[v / CI for v in row] for row in activity])
    _close(result.activities("mCi"), [[v / CI * 1e3 for v in row] for row in activity])
    _close(result.activities("dpm"), [[v * 60.0 for v in row] for row in activity])
    _close(result.activities("GBq"), [[v / 1e9 for v in row] for row in activity])
    _close(result.activities(), activity)
    _close(result.masses("ug"), [[v * 1e6 for v in row] for row in mass])
    _close(result.masses("µg"), [[v * 1e6 for v in row] for row in mass])
    _close(result.masses("kg"), [[v / 1e3 for v in row] for row in mass])
    assert math.isclose(_values(result.of("Cs-137", "activity", "Ci"))[0], 1.0, rel_tol=1e-12)
    assert math.isclose(_values(result.of("Co-60", "mass", "ug"))[0], 1.0, rel_tol=1e-12)
    _close(result.total("activity", "Ci"), [sum(row) / CI for row in activity])
    # One Cs-137 half-life later half the curies are left.
    half = rpcalc.Inventory({"Cs-137": "1 Ci"}).decay([rpcalc.nuclide("Cs-137").half_life()])
    assert math.isclose(_values(half.of("Cs-137", "activity", "Ci"))[0], 0.5, rel_tol=1e-9)


@pytest.mark.parametrize("call", [
    lambda r: r.activities("g"),        # a mass unit for activities
    lambda r: r.masses("Bq"),
    lambda r: r.activities("Kelvin"),
    lambda r: r.table("atoms", "g"),    # atoms have no other unit
    lambda r: r.table("dose_rate", "Sv/h"),
])
def test_a_unit_of_another_kind_is_refused(call):
    result = rpcalc.Inventory({"Cs-137": "1 Ci"}).decay([0, 1])
    with pytest.raises(ValueError):
        call(result)


def test_without_numpy_units_convert_lists(without_numpy):
    result = rpcalc.Inventory({"Co-60": "1 Ci"}).decay([0, 1], time_unit="y")
    assert isinstance(result.activities("Ci"), list)
    assert math.isclose(result.activities("Ci")[0][0], 1.0, rel_tol=1e-12)
    assert result.times_in() == [0.0, 1.0]


# ---- time units of data frames and plots -----------------------------------------

def test_the_times_follow_the_unit_asked():
    result = rpcalc.Inventory({"Co-60": "1 GBq"}).decay([0, 1, 10], time_unit="y")
    assert result.time_unit == "y"
    _close(result.times_in(), [0.0, 1.0, 10.0])
    _close(result.times_in("d"), [0.0, 365.25, 3652.5])
    _close(result.times, [0.0, YEAR, 10 * YEAR])


def test_data_frames_in_the_time_unit_asked():
    pytest.importorskip("pandas")
    result = rpcalc.Inventory({"Co-60": "1 GBq"}).decay([0, 1, 10], time_unit="y")
    frame = result.to_dataframe("activity", unit="mCi")
    assert frame.index.name == "time_y"
    assert frame.index.tolist() == [0.0, 1.0, 10.0]
    assert math.isclose(frame["Co-60"].iloc[0], 1e9 / CI * 1e3, rel_tol=1e-12)
    long = result.to_dataframe()
    assert "time_y" in long.columns and "time_s" not in long.columns
    in_days = result.to_dataframe("mass", time_unit="d")
    assert in_days.index.name == "time_d" and in_days.index.tolist()[1] == 365.25
    with pytest.raises(ValueError):
        result.to_dataframe(unit="Ci")  # the long frame holds every quantity


def test_plots_in_the_time_unit_asked_with_limits():
    pytest.importorskip("matplotlib")
    result = rpcalc.Inventory({"Co-60": "1 GBq"}).decay([0, 1, 10], time_unit="y")
    ax = result.plot(unit="Ci", ymin=1e-4, ymax=1.0)
    assert ax.get_xlabel() == "time (y)"
    assert ax.get_ylabel() == "activity (Ci)"
    assert ax.get_ylim() == pytest.approx((1e-4, 1.0))
    (total,) = [line for line in ax.get_lines() if line.get_label() == "total"]
    assert list(total.get_xdata()) == [1.0, 10.0]  # the time 0 left out of a log axis
    assert total.get_ydata()[0] == pytest.approx(_values(result.total("activity", "Ci"))[1])
    in_days = result.plot("mass", unit="ug", time_unit="d", time_axis="linear",
                          value_axis="linear", ymin=0)
    assert in_days.get_xlabel() == "time (d)" and in_days.get_ylabel() == "mass (µg)"
    assert in_days.get_ylim()[0] == 0


# ---- shielding: text amounts and mixtures ----------------------------------------

@pytest.mark.parametrize("text, becquerels", [
    ("10 GBq", 1e10), ("1e10 Bq", 1e10), ("0.5 Ci", 0.5 * CI), ("600 dpm", 10.0),
])
def test_dose_rates_take_text_activities(text, becquerels):
    assert math.isclose(sh.dose_rate("Co-60", text), sh.dose_rate("Co-60", becquerels),
                        rel_tol=1e-12)
    thickness, _ = sh.thickness_for_target("Co-60", text, sh.dose_rate("Co-60", becquerels) / 10,
                                           [("lead", 0.0)])
    assert thickness == pytest.approx(sh.thickness_for_target(
        "Co-60", becquerels, sh.dose_rate("Co-60", becquerels) / 10, [("lead", 0.0)])[0])


def test_a_mixture_is_the_sum_of_its_nuclides():
    mixture = {"Co-60": "10 GBq", "Cs-137": "2 GBq"}
    distances = [1.0, 3.0]
    layers = [("lead", 2.0)]
    rates = sh.dose_rate(mixture, distances_m=distances, layers=layers)
    parts = [sh.dose_rate(name, amount, distances, layers) for name, amount in mixture.items()]
    _close(rates, [a + b for a, b in zip(*parts)], rel=1e-12)
    single = sh.dose_rate(mixture)
    assert math.isclose(single, sh.dose_rate("Co-60", 1e10) + sh.dose_rate("Cs-137", 2e9),
                        rel_tol=1e-12)
    # The notes of a mixture: every rule that applied to any of its nuclides, once.
    shielded = {"Co-60": "1 GBq", "Am-241": "1 GBq"}
    _, notes = sh.dose_rate(shielded, layers=[("lead", 5.0)], with_notes=True)
    each = [sh.dose_rate(n, a, layers=[("lead", 5.0)], with_notes=True)[1]
            for n, a in shielded.items()]
    assert set(notes) == set(each[0]) | set(each[1]) and len(notes) == len(set(notes))
    assert notes  # Am-241's lines behind 5 cm of lead fall past the fitted range


def test_a_mass_in_a_mixture_becomes_its_activity():
    # 1 mg of Cs-137: N = 1e-3 g / 136.907 g/mol * N_A atoms, A = N ln 2 / T.
    atoms = 1e-3 / 136.907089 * AVOGADRO
    becquerels = atoms * math.log(2) / (30.08 * YEAR)
    assert math.isclose(sh.dose_rate({"Cs-137": "1 mg"}), sh.dose_rate("Cs-137", becquerels),
                        rel_tol=1e-3)


@pytest.mark.parametrize("call, kind", [
    (lambda: sh.dose_rate("Co-60", "1 g"), ValueError),               # a mass is no activity
    (lambda: sh.dose_rate("Co-60", "ten GBq"), ValueError),
    (lambda: sh.dose_rate("Co-60"), TypeError),                       # no activity at all
    (lambda: sh.dose_rate({"Co-60": "1 GBq"}, 1e9), TypeError),       # a mixture and an activity
    (lambda: sh.dose_rate({"Co-60": "-1 GBq"}), ValueError),
    (lambda: sh.thickness_for_target({"Co-60": "1 GBq"}, None, 1e-6, [("lead", 0)]), TypeError),
])
def test_amounts_that_are_refused(call, kind):
    with pytest.raises(kind):
        call()


# ---- the legacy store-adding decay -----------------------------------------------

def test_the_store_adding_decay_has_its_own_name():
    grid = dict(points=4)
    with pytest.warns(DeprecationWarning, match="accumulate_decay"):
        old = rpcalc.decay("Co-60", 1.0, 1e8, **grid)
    rpcalc.reset_inventory()
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        new = rpcalc.accumulate_decay("Co-60", 1.0, 1e8, **grid)
        # The stateless form warns of nothing.
        rpcalc.decay({"Co-60": "1 g"}, [0, 1e8])
    assert new.values == old.values and new.nuclides == old.nuclides
    # It still adds to the store: a second call doubles the amounts.
    twice = rpcalc.accumulate_decay("Co-60", 1.0, 1e8, **grid)
    assert math.isclose(twice.of("Co-60")[0], 2 * new.of("Co-60")[0], rel_tol=1e-12)
    with pytest.raises(TypeError, match="rpcalc.decay"):
        rpcalc.accumulate_decay({"Co-60": "1 g"}, 1e8)


def test_numpy_is_optional_for_the_conveniences():
    # Runs under --without-numpy too: every convenience above but plots and
    # frames works on lists.
    result = rpcalc.Inventory({"Cs-137": "1 Ci"}).decay([0.0])
    kind = list if optional("numpy") is None else type(result.activity)
    assert isinstance(result.activities("Ci"), kind)

"""rpcalc lines: the line list against GETGAMMA and GETXRAYS."""
import pytest

KEYS = {"Co-60": (27, 60, 0), "Ba-137m": (56, 137, 1), "Na-22": (11, 22, 0),
        "Am-241": (95, 241, 0), "F-18": (9, 18, 0), "H-3": (1, 3, 0)}


def library_lines(lib, key, gamma=True, xray=True):
    lines = []
    if gamma:
        lines += [(e, i, "gamma") for e, i in lib.lines("GETGAMMA", key)]
    if xray:
        lines += [(e, i, "x-ray") for e, i in lib.lines("GETXRAYS", key)]
    return sorted(lines, key=lambda line: line[0])


def csv_lines(rpcalc, *words):
    result = rpcalc("lines", *words, "--csv")
    assert result.status == 0, result.err
    rows = result.csv_rows()
    assert rows[0] == ["energy_eV", "intensity_per_decay", "kind"]
    return [(float(e), float(i), k) for e, i, k in rows[1:]]


@pytest.mark.parametrize("name", KEYS)
@pytest.mark.parametrize("flag,gamma,xray", [(None, True, True), ("--gamma", True, False),
                                            ("--xray", False, True)])
def test_lines_are_the_librarys(rpcalc, lib, name, flag, gamma, xray):
    words = [name] + ([flag] if flag else [])
    assert csv_lines(rpcalc, *words) == library_lines(lib, KEYS[name], gamma, xray)


@pytest.mark.parametrize("minimum,ev", [("10keV", 1e4), ("1.1732MeV", 1.1732e6), ("500eV", 500)])
def test_minimum_energy_keeps_lines_strictly_above(rpcalc, lib, minimum, ev):
    got = csv_lines(rpcalc, "Co-60", "--min", minimum)
    expected = [line for line in library_lines(lib, KEYS["Co-60"]) if line[0] > ev]
    assert got == expected
    assert got, "the case should keep some lines"


def test_sort_by_intensity(rpcalc, lib):
    got = csv_lines(rpcalc, "Am-241", "--sort", "intensity")
    intensities = [i for _, i, _ in got]
    assert intensities == sorted(intensities, reverse=True)
    assert sorted(got) == sorted(library_lines(lib, KEYS["Am-241"]))


def test_text_summary(rpcalc, lib):
    result = rpcalc("lines", "Co-60", "--gamma")
    assert result.status == 0
    lines = library_lines(lib, KEYS["Co-60"], xray=False)
    total = sum(i for _, i, _ in lines)
    assert result.out.splitlines()[0] == f"Co-60: {len(lines)} lines, {total:.5g} photons per decay"
    assert len(result.out.splitlines()) == 3 + len(lines)
    assert "1.17323 MeV" in result.out


def test_nuclide_without_lines(rpcalc):
    result = rpcalc("lines", "H-3")
    assert result.status == 0
    assert result.out == "H-3: 0 lines, 0 photons per decay\n"


def test_daughters_in_equilibrium(rpcalc, lib):
    import math
    result = rpcalc("lines", "Cs-137", "--daughters", "--csv")
    assert result.status == 0, result.err
    rows = result.csv_rows()
    assert rows[0] == ["nuclide", "energy_eV", "intensity_per_decay", "kind"]
    l_p = math.log(2) / lib.HALFLIFE(55, 137, 0)
    l_d = math.log(2) / lib.HALFLIFE(56, 137, 1)
    branch = [p for code, p in lib.decay_modes((55, 137, 0)) if code == 8][0] / 100
    ratio = branch * l_d / (l_d - l_p)
    expected = [("Cs-137", e, i, k) for e, i, k in library_lines(lib, (55, 137, 0))]
    expected += [("Ba-137m", e, i * ratio, k) for e, i, k in library_lines(lib, (56, 137, 1))]
    got = [(n, float(e), float(i), k) for n, e, i, k in rows[1:]]
    got_sorted, expected_sorted = sorted(got), sorted(expected)
    assert [(n, e, k) for n, e, _, k in got_sorted] == [(n, e, k) for n, e, _, k in expected_sorted]
    # The library's progeny use its stored decay constants, these ln 2 over
    # the half-lives: the same ratio within their rounding.
    for (_, _, i, _), (_, _, j, _) in zip(got_sorted, expected_sorted):
        assert i == pytest.approx(j, rel=1e-9)
    assert [e for _, e, _, _ in got] == sorted(e for _, e, _, _ in got)


@pytest.mark.parametrize("words,members", [
    # one rule with dose and shield: half-lives below the parent's and 100 d
    ([], ["Ra-226", "Rn-222", "Po-218", "Pb-214", "Bi-214", "Tl-210", "Pb-209", "Po-214",
          "At-218", "Rn-218"]),
    (["--progeny-limit", "30y"], None),
])
def test_daughters_are_the_progeny_dose_counts(rpcalc, words, members):
    result = rpcalc("lines", "Ra-226", "--daughters", *words, "--csv")
    assert result.status == 0, result.err
    listed = {row[0] for row in result.csv_rows()[1:]}
    dose = rpcalc("dose", "Ra-226", "--activity", "1GBq", *words).out.splitlines()[0]
    # every nuclide with lines is among the members the dose command names
    for name in listed:
        assert name == "Ra-226" or name in dose, name
    if members is None:
        assert "Pb-210" in listed and "Pb-210" in dose
    else:
        assert "Pb-210" not in listed
        assert listed <= set(members)


def test_a_progeny_limit_needs_daughters(rpcalc):
    result = rpcalc("lines", "Ra-226", "--progeny-limit", "1y")
    assert result.status == 2 and "--daughters" in result.err

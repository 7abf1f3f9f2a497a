"""rpcalc info: each property against the library's own answer."""
import math

import pytest

YEAR = 365.25 * 86400

NUCLIDES = {
    "Co-60": (27, 60, 0),
    "Cs-137": (55, 137, 0),
    "Ba-137m": (56, 137, 1),
    "Tc-99m": (43, 99, 1),
    "Am-241": (95, 241, 0),
    "H-3": (1, 3, 0),
    "Fe-56": (26, 56, 0),
}


def info_values(rpcalc, name):
    result = rpcalc("info", name, "--csv")
    assert result.status == 0, result.err
    rows = result.csv_rows()
    assert rows[0] == ["property", "value", "unit"]
    assert all(len(row) == 3 for row in rows)
    return rows[1:]


def value_of(rows, prop, unit_start=""):
    found = [r for r in rows if r[0] == prop and r[2].startswith(unit_start)]
    assert len(found) == 1, (prop, unit_start, rows)
    return float(found[0][1])


@pytest.mark.parametrize("name", NUCLIDES)
def test_csv_properties_are_the_librarys(rpcalc, lib, name):
    key = NUCLIDES[name]
    rows = info_values(rpcalc, name)
    assert rows[0] == ["nuclide", name, ""]
    assert value_of(rows, "half-life") == lib.HALFLIFE(*key)
    specific = lib.GETBEQ(*key, 1.0)
    assert value_of(rows, "specific activity") == specific
    if specific > 0:
        assert value_of(rows, "ingestion coefficient") == pytest.approx(
            lib.GETTOXIC(*key, 1.0) / specific, rel=1e-14)
    assert value_of(rows, "soft-tissue kerma constant") == lib.GETDOSE(*key)
    assert value_of(rows, "photons per decay") == lib.GETMCNPWT(*key)
    for selector, what in enumerate(["electrons", "photons", "alpha and heavy", "total"]):
        assert value_of(rows, "mean energy per decay", "eV " + what) == lib.GETDECAYENG(*key, selector)
    modes = [r for r in rows if r[0] == "decay modes" and r[1] != ""]
    expected = lib.decay_modes(key)
    assert [float(r[1]) for r in modes] == [p for _, p in expected]


def test_text_reads_well(rpcalc, lib):
    result = rpcalc("info", "Co-60")
    assert result.status == 0
    half_life_y = lib.HALFLIFE(27, 60, 0) / YEAR
    assert f"{half_life_y:.4g} y" in result.out
    assert "\u03b2\u2212 100 % -> Ni-60" in result.out
    # GETDOSE's number is a kerma: Gy, though the export labels it Sv.
    per_gbq_ugy = lib.GETDOSE(27, 60, 0) * 1e9 * 1e6
    assert f"{per_gbq_ugy:.4g} \u00b5Gy/h per GBq, every line, parent alone (the GETSV " \
        "quantity)" in result.out
    assert "soft-tissue kerma constant" in result.out and "Sv/h per Bq" not in result.out
    assert "Cobalt, Z 27, A 60, ground state" in result.out


def test_isomer_and_branching(rpcalc, lib):
    result = rpcalc("info", "cs137")
    assert result.status == 0
    for code, percent in lib.decay_modes((55, 137, 0)):
        assert f"{percent:.6g} %" in result.out
    assert "-> Ba-137m" in result.out  # the branch to the isomer


def test_stable_nuclide(rpcalc):
    result = rpcalc("info", "Fe-56")
    assert result.status == 0
    assert "stable" in result.out
    assert "decay modes                 none" in result.out


def test_dose_rate_constant_with_progeny(rpcalc, lib):
    # GETDOSE's quantity with the progeny counted by default (Cs-137+: Ba-137m)
    rows = info_values(rpcalc, "Cs-137")
    l_p = math.log(2) / lib.HALFLIFE(55, 137, 0)
    l_d = math.log(2) / lib.HALFLIFE(56, 137, 1)
    branch = [p for code, p in lib.decay_modes((55, 137, 0)) if code == 8][0] / 100
    expected = lib.GETSV(55, 137, 0, 1.0) + lib.GETSV(56, 137, 1, branch * l_d / (l_d - l_p))
    assert value_of(rows, "with progeny") == pytest.approx(expected, rel=1e-9)
    # a nuclide whose daughter is stable has no such row, nor has one without progeny
    assert not [r for r in info_values(rpcalc, "Co-60") if r[0] == "with progeny"]
    result = rpcalc("info", "Cs-137", "--no-progeny", "--csv")
    assert result.status == 0 and "with progeny" not in result.out


@pytest.mark.parametrize("name", ["Co-60", "Cs-137", "Ir-192"])
def test_rate_constants_are_those_of_the_dose_command(rpcalc, name):
    rows = info_values(rpcalc, name)
    for prop, quantity, column in [
            ("H*(10) rate constant", "h*10", "unshielded_hstar10_Sv_per_h"),
            ("air-kerma rate constant", "air-kerma", "unshielded_air_kerma_Gy_per_h")]:
        dose = rpcalc("dose", name, "--activity", "1Bq", "--quantity", quantity, "--csv")
        assert dose.status == 0, dose.err
        at_1m = float(dict(zip(*dose.csv_rows()))[column])
        assert value_of(rows, prop) == pytest.approx(at_1m, rel=1e-12)


def test_rate_constant_text_names_the_progeny_and_cutoff(rpcalc):
    result = rpcalc("info", "Cs-137")
    assert result.status == 0
    line = [l for l in result.out.splitlines() if l.startswith("H*(10) rate constant")][0]
    assert "for Cs-137+: Ba-137m" in line
    assert "lines above 10 keV" in line
    assert "\u00b5Sv\u00b7m\u00b2/(h\u00b7GBq)" in line
    lower = rpcalc("info", "Cs-137", "--cutoff", "0keV", "--csv")
    assert lower.status == 0


def test_fission_sink_is_named(rpcalc):
    result = rpcalc("info", "Ds-270")
    assert result.status == 0
    assert "fission sink" in result.out

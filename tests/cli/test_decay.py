"""rpcalc decay: the inventory table and spectrum against the stateless decay
and spectrum functions of the same library."""
import csv
import ctypes
import io
import math

import pytest

from cli_library import time_grid

YEAR = 365.25 * 86400
DAY = 86400
MODES = {"mass": (1, "g"), "activity": (2, "Bq"), "dose": (3, "Sv/h"), "ingestion": (4, "Sv")}
CS137, SR90, CO60 = (55, 137, 0), (38, 90, 0), (27, 60, 0)


def name_of(lib_code):
    if lib_code == 0:
        return "fission"
    symbols = {27: "Co", 28: "Ni", 38: "Sr", 39: "Y", 40: "Zr", 55: "Cs", 56: "Ba"}
    z, rest = divmod(lib_code, 10000)
    state, a = divmod(rest, 1000)
    return f"{symbols[z]}-{a}" + ("m" if state == 1 else "n" if state == 2 else "")


def blocks(text):
    """CSV blocks separated by a blank line."""
    return [list(csv.reader(io.StringIO(block))) for block in text.strip("\n").split("\n\n")]


def inventory_table(rpcalc, *words):
    result = rpcalc("decay", *words, "--csv")
    assert result.status == 0, result.err
    table = blocks(result.out)[0]
    assert all(len(row) == len(table[0]) for row in table)
    return table, result


def check_against_library(table, lib, parents, times, mode):
    code, unit = MODES[mode]
    codes, values, _ = lib.api_decay(parents, times, code)
    header = table[0]
    assert header[0] == "time_s"
    assert header[1:-1] == [f"{name_of(c)}_{unit}" for c in codes]
    assert header[-1] == f"total_{unit}"
    assert len(table) == 1 + len(times)
    for w, row in enumerate(table[1:]):
        assert float(row[0]) == times[w]
        assert [float(x) for x in row[1:-1]] == values[w]
        assert float(row[-1]) == pytest.approx(sum(values[w]), rel=1e-13, abs=1e-300)


def check_grid(table, lib, parents, t_min, t_max, points, mode):
    check_against_library(table, lib, parents, time_grid(t_min, t_max, points), mode)


@pytest.mark.parametrize("mode", MODES)
def test_every_output_mode(rpcalc, lib, mode):
    table, _ = inventory_table(rpcalc, "Cs-137", "--mass", "1g", "--to", "30y", "--output", mode)
    check_grid(table, lib, [(CS137, 1.0)], 0.0, 30 * YEAR, 11, mode)


def test_default_is_activity_on_eleven_linear_points(rpcalc, lib):
    table, _ = inventory_table(rpcalc, "Cs-137", "--mass", "1g", "--to", "30y")
    check_grid(table, lib, [(CS137, 1.0)], 0.0, 30 * YEAR, 11, "activity")
    times = [float(row[0]) for row in table[1:]]
    assert times[0] == 0 and times[1] == pytest.approx(3 * YEAR)


def test_logarithmic_grid(rpcalc, lib):
    table, _ = inventory_table(rpcalc, "Co-60", "--activity", "1GBq", "--from", "1d", "--to",
                               "20y", "--points", "30")
    mass = lib.grams_of_activity(CO60, 1e9)
    check_grid(table, lib, [(CO60, mass)], DAY, 20 * YEAR, 30, "activity")
    assert float(table[1][1]) == pytest.approx(1e9, rel=1e-12)


@pytest.mark.parametrize("points", [1, 2, 3])
def test_short_grids(rpcalc, lib, points):
    table, _ = inventory_table(rpcalc, "Co-60", "--mass", "1g", "--to", "5y", "--points",
                               str(points))
    check_grid(table, lib, [(CO60, 1.0)], 0.0, 5 * YEAR, points, "activity")


def test_several_parents_accumulate(rpcalc, lib):
    table, _ = inventory_table(rpcalc, "Cs-137", "--mass", "1g", "--add", "Sr-90", "--mass",
                               "0.5g", "--add", "Co-60", "--activity", "1TBq", "--to", "100y",
                               "--output", "mass")
    parents = [(CS137, 1.0), (SR90, 0.5), (CO60, lib.grams_of_activity(CO60, 1e12))]
    check_grid(table, lib, parents, 0.0, 100 * YEAR, 11, "mass")
    # Beta decays only: atoms are conserved and each loses only its decay
    # energy as mass (Sr-90 -> Y-90 -> Zr-90: 2.8 MeV of 84 GeV, 3.4e-5), so
    # the total mass falls below the initial by less than that.
    total = 1.5 + lib.grams_of_activity(CO60, 1e12)
    totals = [float(row[-1]) for row in table[1:]]
    assert totals[0] == pytest.approx(total, rel=1e-14)
    assert all(t < total for t in totals[1:])
    assert all(t == pytest.approx(total, rel=3.4e-5) for t in totals)


def test_text_table(rpcalc, lib):
    result = rpcalc("decay", "Cs-137", "--mass", "1g", "--to", "30y")
    assert result.status == 0
    lines = result.out.splitlines()
    assert lines[0] == "Inventory (activity) of 1 g Cs-137, 11 points to 30 y:"
    assert lines[1].split() == ["time", "Cs-137", "[TBq]", "Ba-137m", "[TBq]", "Ba-137", "[Bq]",
                                "total", "[TBq]"]
    assert len(lines) == 3 + 11
    codes, values, _ = lib.api_decay([(CS137, 1.0)], time_grid(0, 30 * YEAR, 11), 2)
    last = lines[-1].split()
    assert last[:2] == ["30", "y"]
    assert last[2] == f"{values[-1][0] / 1e12:#.4g}"


def test_spectrum_of_the_mixture(rpcalc, lib):
    result = rpcalc("decay", "Cs-137", "--mass", "1g", "--add", "Co-60", "--mass", "1mg", "--to",
                    "10y", "--spectrum", "--csv")
    assert result.status == 0, result.err
    inventory, spectrum = blocks(result.out)
    assert spectrum[0] == ["energy_eV", "photons_per_decay", "photons_per_s"]
    lines, total_activity = lib.api_spectrum([(CS137, 1.0), (CO60, 1e-3)], 10 * YEAR)
    got = [(float(e), float(i), float(r)) for e, i, r in spectrum[1:]]
    assert got == lines
    _, values, _ = lib.api_decay([(CS137, 1.0), (CO60, 1e-3)], [10 * YEAR], 2)
    assert total_activity == pytest.approx(sum(values[0]), rel=1e-14)
    for e, i, r in got:
        assert r == pytest.approx(i * total_activity, rel=1e-12)
    # The same lines as the inventory spectrum of the older interface, within
    # the difference of its engine's amounts (parent-mass equivalents).
    lib.decay([(CS137, 1.0), (CO60, 1e-3)], 0, 10 * YEAR, 11, 2)
    older = sorted(lib.inventory_photons())
    assert [e for e, _, _ in got] == [e for e, _ in older]
    assert [i for _, i, _ in got] == pytest.approx([i for _, i in older], rel=1e-3)


def test_spectrum_minimum_and_other_output(rpcalc, lib):
    result = rpcalc("decay", "Cs-137", "--mass", "1g", "--to", "30y", "--output", "dose",
                    "--spectrum", "--min", "100keV", "--csv")
    assert result.status == 0, result.err
    spectrum = blocks(result.out)[1]
    expected = lib.api_spectrum([(CS137, 1.0)], 30 * YEAR, 1e5)[0]
    assert len(expected) > 1 and all(e > 1e5 for e, _, _ in expected)
    assert [(float(e), float(i), float(r)) for e, i, r in spectrum[1:]] == expected


def test_spectrum_text(rpcalc):
    result = rpcalc("decay", "Cs-137", "--mass", "1g", "--to", "30y", "--spectrum")
    assert result.status == 0
    assert "Photon spectrum of the mixture at 30 y:" in result.out
    assert "661.657 keV" in result.out


def test_nuclide_without_parent_amount_conversion(rpcalc):
    result = rpcalc("decay", "Fe-56", "--activity", "1GBq", "--to", "1y")
    assert result.status == 2
    assert "does not decay" in result.err


def test_fission_share_is_its_own_column(rpcalc, lib):
    # Cf-252, a neutron source: about 3 % of its decays are fissions.
    times = [0.0, YEAR, 2.645 * YEAR]
    table, _ = inventory_table(rpcalc, "Cf-252", "--mass", "1ug", "--times", "0,1y,2.645y")
    codes, values, fission = lib.api_decay([((98, 252, 0), 1e-6)], times, 2)
    assert table[0][-2:] == ["fission_atoms", "total_Bq"]
    assert [float(row[-2]) for row in table[1:]] == fission
    assert fission[0] == 0 and fission[2] > fission[1] > 0
    # Not in the total: the rest of the row is the members' activities.
    for w, row in enumerate(table[1:]):
        assert float(row[-1]) == pytest.approx(sum(values[w]), rel=1e-13)
    mass, _ = inventory_table(rpcalc, "Cf-252", "--mass", "1ug", "--times", "2.645y", "--output",
                              "mass")
    _, grams, _ = lib.api_decay([((98, 252, 0), 1e-6)], [2.645 * YEAR], 1)
    assert mass[0][-2] == "fission_g"
    assert float(mass[1][-2]) == grams[0][-1]
    assert grams[0][-1] == pytest.approx(1e-6 * 0.5 * 0.0309, rel=2e-3)


def test_times_in_any_order(rpcalc, lib):
    times = [30 * YEAR, 0.0, DAY, 30 * YEAR]
    table, _ = inventory_table(rpcalc, "Cs-137", "--mass", "1g", "--add", "Co-60", "--mass",
                               "1mg", "--times", "30y,0,1d,30y")
    check_against_library(table, lib, [(CS137, 1.0), (CO60, 1e-3)], times, "activity")


@pytest.mark.parametrize("words, part", [
    (["--times", "1y,-1d"], "'-1d' is negative"),
    (["--times", "1y,,2y"], "separated by commas"),
    (["--times", "1y", "--to", "2y"], "leave out --to"),
    (["--times", "1y", "--points", "3"], "leave out --points"),
    (["--times", "5"], "no unit"),
])
def test_times_faults(rpcalc, words, part):
    result = rpcalc("decay", "Co-60", "--mass", "1g", *words)
    assert result.status == 2
    assert part in result.err


def test_the_free_neutron_is_a_member(rpcalc, lib):
    # He-5 is the one parent whose tree reaches the free neutron, which
    # decays with its own half-life of about 10 minutes.
    table, _ = inventory_table(rpcalc, "He-5", "--mass", "1g", "--to", "1s", "--points", "3")
    neutron = table[0].index("n_Bq")
    assert float(table[1][neutron]) == 0
    assert all(float(row[neutron]) > 0 for row in table[2:])
    assert all(math.isfinite(float(row[-1])) for row in table[1:])


def merged_by_hand(lib, codes, last_activities):
    """Each nuclide's own lines weighted by its activity share, merged."""
    total = sum(a for a in last_activities if a > 0)
    merged = {}
    for code, a in zip(codes, last_activities):
        if a <= 0:
            continue
        z, rest = divmod(code, 10000)
        state, mass_number = divmod(rest, 1000)
        for e, i in lib.lines("GETPHOTONS", (z, mass_number, state)):
            merged[e] = merged.get(e, 0.0) + i * a / total
    return sorted(merged.items())


def test_hand_merge_agrees_with_the_inventory_spectrum(lib):
    # Each nuclide's lines merged by hand, checked on a mixture that the
    # inventory spectrum of the older interface takes.
    codes, _, values = lib.decay([(CS137, 1.0), (CO60, 1e-3)], 0, 10 * YEAR, 11, 2)
    library = sorted(lib.inventory_photons())
    hand = merged_by_hand(lib, codes, values[-1])
    assert [e for e, _ in hand] == [e for e, _ in library]
    assert [i for _, i in hand] == pytest.approx([i for _, i in library], rel=1e-12)


def test_spectrum_beyond_the_older_line_limit(rpcalc, lib):
    # The U-238 series at 1e9 y carries more than 999 lines together, which
    # the inventory spectrum of the older interface refuses; the tool takes
    # them all, with no note.
    result = rpcalc("decay", "U-238", "--mass", "1g", "--to", "1e9y", "--points", "3",
                    "--spectrum", "--csv")
    assert result.status == 0, result.err
    assert result.err == ""
    spectrum = blocks(result.out)[1]
    lib.decay([((92, 238, 0), 1.0)], 0, 1e9 * YEAR, 3, 2)
    energies, intensities = (ctypes.c_double * 1001)(), (ctypes.c_double * 1001)()
    assert lib.GETPHOTONS(energies, intensities, 0, 0, 0) == -9  # the older interface refuses it
    codes, values, _ = lib.api_decay([((92, 238, 0), 1.0)], [0, 5e8 * YEAR, 1e9 * YEAR], 2)
    # The table lists the whole series, Pb-206 and the fission entry included.
    inventory = blocks(result.out)[0]
    names = [lib.member_name(c) for c in codes]
    assert inventory[0][1:-1] == [n + ("_atoms" if n == "fission" else "_Bq") for n in names]
    for name in ("Th-234", "Pa-234m", "U-234", "Th-230", "Ra-226", "Rn-222", "Po-218", "Pb-214",
                 "Bi-214", "Po-214", "Pb-210", "Bi-210", "Po-210", "Pb-206", "fission"):
        assert name in names
    values = [values[-1]]
    hand = merged_by_hand(lib, [c for c in codes if c], [v for c, v in zip(codes, values[0]) if c])
    got = [(float(e), float(i)) for e, i, _ in spectrum[1:]]
    assert [e for e, _ in got] == [e for e, _ in hand]
    assert [i for _, i in got] == pytest.approx([i for _, i in hand], rel=1e-12)

"""rpcalc decay: the inventory table and spectrum against DECAY and the
inventory spectrum of the same library."""
import csv
import ctypes
import io
import math

import pytest

YEAR = 365.25 * 86400
DAY = 86400
MODES = {"mass": (1, "g"), "activity": (2, "Bq"), "dose": (3, "Sv/h"), "ingestion": (4, "Sv")}
CS137, SR90, CO60 = (55, 137, 0), (38, 90, 0), (27, 60, 0)


def name_of(lib_code):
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


def check_against_library(table, lib, parents, t_min, t_max, points, mode):
    code, unit = MODES[mode]
    codes, times, values = lib.decay(parents, t_min, t_max, points, code)
    header = table[0]
    assert header[0] == "time_s"
    assert header[1:-1] == [f"{name_of(c)}_{unit}" for c in codes]
    assert header[-1] == f"total_{unit}"
    assert len(table) == 1 + points
    for w, row in enumerate(table[1:]):
        assert float(row[0]) == times[w]
        assert [float(x) for x in row[1:-1]] == values[w]
        assert float(row[-1]) == pytest.approx(sum(values[w]), rel=1e-13, abs=1e-300)


@pytest.mark.parametrize("mode", MODES)
def test_every_output_mode(rpcalc, lib, mode):
    table, _ = inventory_table(rpcalc, "Cs-137", "--mass", "1g", "--to", "30y", "--output", mode)
    check_against_library(table, lib, [(CS137, 1.0)], 0.0, 30 * YEAR, 11, mode)


def test_default_is_activity_on_eleven_linear_points(rpcalc, lib):
    table, _ = inventory_table(rpcalc, "Cs-137", "--mass", "1g", "--to", "30y")
    check_against_library(table, lib, [(CS137, 1.0)], 0.0, 30 * YEAR, 11, "activity")
    times = [float(row[0]) for row in table[1:]]
    assert times[0] == 0 and times[1] == pytest.approx(3 * YEAR)


def test_logarithmic_grid(rpcalc, lib):
    table, _ = inventory_table(rpcalc, "Co-60", "--activity", "1GBq", "--from", "1d", "--to",
                               "20y", "--points", "30")
    mass = lib.GETMASS(*CO60, 1e9)
    check_against_library(table, lib, [(CO60, mass)], DAY, 20 * YEAR, 30, "activity")
    assert float(table[1][1]) == pytest.approx(1e9, rel=1e-12)


@pytest.mark.parametrize("points", [1, 2, 3])
def test_short_grids(rpcalc, lib, points):
    table, _ = inventory_table(rpcalc, "Co-60", "--mass", "1g", "--to", "5y", "--points",
                               str(points))
    check_against_library(table, lib, [(CO60, 1.0)], 0.0, 5 * YEAR, points, "activity")


def test_several_parents_accumulate(rpcalc, lib):
    table, _ = inventory_table(rpcalc, "Cs-137", "--mass", "1g", "--add", "Sr-90", "--mass",
                               "0.5g", "--add", "Co-60", "--activity", "1TBq", "--to", "100y",
                               "--output", "mass")
    parents = [(CS137, 1.0), (SR90, 0.5), (CO60, lib.GETMASS(*CO60, 1e12))]
    check_against_library(table, lib, parents, 0.0, 100 * YEAR, 11, "mass")
    # masses are conserved through the chains
    total = 1.5 + lib.GETMASS(*CO60, 1e12)
    assert all(float(row[-1]) == pytest.approx(total, rel=1e-9) for row in table[1:])


def test_text_table(rpcalc, lib):
    result = rpcalc("decay", "Cs-137", "--mass", "1g", "--to", "30y")
    assert result.status == 0
    lines = result.out.splitlines()
    assert lines[0] == "Inventory (activity) of 1 g Cs-137, 11 points to 30 y:"
    assert lines[1].split() == ["time", "Cs-137", "[TBq]", "Ba-137", "[Bq]", "Ba-137m", "[TBq]",
                                "total", "[TBq]"]
    assert len(lines) == 3 + 11
    codes, times, values = lib.decay([(CS137, 1.0)], 0, 30 * YEAR, 11, 2)
    last = lines[-1].split()
    assert last[:2] == ["30", "y"]
    assert last[2] == f"{values[-1][0] / 1e12:#.4g}"


def test_spectrum_of_the_mixture(rpcalc, lib):
    result = rpcalc("decay", "Cs-137", "--mass", "1g", "--add", "Co-60", "--mass", "1mg", "--to",
                    "10y", "--spectrum", "--csv")
    assert result.status == 0, result.err
    inventory, spectrum = blocks(result.out)
    assert spectrum[0] == ["energy_eV", "photons_per_decay", "photons_per_s"]
    codes, times, values = lib.decay([(CS137, 1.0), (CO60, 1e-3)], 0, 10 * YEAR, 11, 2)
    lines = lib.inventory_photons()
    total_activity = sum(values[-1])
    got = [(float(e), float(i), float(r)) for e, i, r in spectrum[1:]]
    assert [(e, i) for e, i, _ in got] == sorted(lines)
    for e, i, r in got:
        assert r == pytest.approx(i * total_activity, rel=1e-12)


def test_spectrum_minimum_and_other_output(rpcalc, lib):
    result = rpcalc("decay", "Cs-137", "--mass", "1g", "--to", "30y", "--output", "dose",
                    "--spectrum", "--min", "100keV", "--csv")
    assert result.status == 0, result.err
    spectrum = blocks(result.out)[1]
    lib.decay([(CS137, 1.0)], 0, 30 * YEAR, 11, 2)
    expected = sorted(line for line in lib.inventory_photons() if line[0] > 1e5)
    assert [(float(e), float(i)) for e, i, _ in spectrum[1:]] == expected


def test_spectrum_text(rpcalc):
    result = rpcalc("decay", "Cs-137", "--mass", "1g", "--to", "30y", "--spectrum")
    assert result.status == 0
    assert "Photon spectrum of the mixture at 30 y:" in result.out
    assert "661.657 keV" in result.out


def test_nuclide_without_parent_amount_conversion(rpcalc):
    result = rpcalc("decay", "Fe-56", "--activity", "1GBq", "--to", "1y")
    assert result.status == 2
    assert "does not decay" in result.err


def test_library_refusal_is_exit_one(rpcalc):
    # Cf-252 fissions: the fission products leave the inventory and its mass
    # balance check fails.
    result = rpcalc("decay", "Cf-252", "--mass", "1g", "--to", "1e9s")
    assert result.status == 1
    assert "DECAY of Cf-252" in result.err and "balance" in result.err
    assert result.err.count("\n") == 1 and result.out == ""


def test_neutron_cells_are_not_numbers(rpcalc, lib):
    # He-5 is the one parent whose tree reaches the free neutron; the library
    # has no activity for it.
    table, _ = inventory_table(rpcalc, "He-5", "--mass", "1g", "--to", "1s", "--points", "3")
    neutron = table[0].index("n_Bq")
    assert all(row[neutron] == "" for row in table[1:])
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
    # The method of the tool's fallback, checked on a mixture the library takes.
    codes, _, values = lib.decay([(CS137, 1.0), (CO60, 1e-3)], 0, 10 * YEAR, 11, 2)
    library = sorted(lib.inventory_photons())
    hand = merged_by_hand(lib, codes, values[-1])
    assert [e for e, _ in hand] == [e for e, _ in library]
    assert [i for _, i in hand] == pytest.approx([i for _, i in library], rel=1e-12)


def test_spectrum_beyond_the_librarys_line_limit(rpcalc, lib):
    # The U-238 series at 1e9 y carries more than 999 lines together.
    result = rpcalc("decay", "U-238", "--mass", "1g", "--to", "1e9y", "--points", "3",
                    "--spectrum", "--csv")
    assert result.status == 0, result.err
    assert "more than the 999 lines" in result.err
    spectrum = blocks(result.out)[1]
    codes, _, values = lib.decay([((92, 238, 0), 1.0)], 0, 1e9 * YEAR, 3, 2)
    energies, intensities = (ctypes.c_double * 1001)(), (ctypes.c_double * 1001)()
    assert lib.GETPHOTONS(energies, intensities, 0, 0, 0) == -9  # the library refuses it
    hand = merged_by_hand(lib, codes, values[-1])
    got = [(float(e), float(i)) for e, i, _ in spectrum[1:]]
    assert [e for e, _ in got] == [e for e, _ in hand]
    assert [i for _, i in got] == pytest.approx([i for _, i in hand], rel=1e-12)

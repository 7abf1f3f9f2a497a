"""rpcalc decay --until: the time after which a total stays below a threshold,
checked against the decay of the same library at that time and just before it."""
import math

import pytest

YEAR = 365.25 * 86400
CO60, MO99, CS137 = (27, 60, 0), (42, 99, 0), (55, 137, 0)


def total_at(lib, key, mass, t, mode):
    _, values, _ = lib.api_decay([(key, mass)], [t], mode)
    return sum(values[0])


def until_row(rpcalc, *words):
    result = rpcalc("decay", *words, "--csv")
    assert result.status == 0, result.err
    rows = result.csv_rows()
    assert rows[0] == ["threshold", "quantity", "until_s", "value_at_until", "peak_s",
                       "peak_value", "last_above", "last_above_value"]
    assert len(rows) == 2
    return dict(zip(rows[0], rows[1]))


def test_activity_threshold_of_a_pure_decay(rpcalc, lib):
    row = until_row(rpcalc, "Co-60", "--activity", "1GBq", "--until", "1MBq")
    t = float(row["until_s"])
    # 1 GBq to 1 MBq is log2(1000) half-lives
    assert t == pytest.approx(math.log2(1000) * lib.HALFLIFE(*CO60), rel=1e-5)
    mass = lib.GETMASS(*CO60, 1e9)
    assert total_at(lib, CO60, mass, t, 2) < 1e6
    assert total_at(lib, CO60, mass, t * (1 - 1e-5), 2) >= 1e6


@pytest.mark.parametrize("threshold,fraction", [("0.1%", 1e-3), ("0.05", 0.05), ("120%", 1.2)])
def test_fraction_with_ingrowth_is_the_last_crossing(rpcalc, lib, threshold, fraction):
    # Mo-99's total activity rises first as Tc-99m grows in (to about 1.5
    # times the initial value), so a threshold above the start is crossed
    # twice; the answer is the time after which it stays below.
    row = until_row(rpcalc, "Mo-99", "--activity", "1GBq", "--until", threshold)
    mass = lib.GETMASS(*MO99, 1e9)
    initial = total_at(lib, MO99, mass, 0.0, 2)
    t = float(row["until_s"])
    assert total_at(lib, MO99, mass, t, 2) / initial < fraction
    assert total_at(lib, MO99, mass, t * (1 - 1e-5), 2) / initial >= fraction
    for later in (1.01, 2, 10, 100):
        assert total_at(lib, MO99, mass, t * later, 2) / initial < fraction
    assert float(row["peak_s"]) > 0 and float(row["peak_value"]) > 1.4


def test_dose_rate_threshold_and_text(rpcalc, lib):
    result = rpcalc("decay", "Cs-137", "--mass", "1g", "--until", "1uSv/h")
    assert result.status == 0, result.err
    # The dose rate is H*(10): every member's own, Ba-137m's above all.
    assert "Total ambient dose equivalent H*(10) rate at 1 m (each member's own lines above " \
        "10 keV, no shield, vacuum) of 1 g Cs-137" in result.out
    assert "below 1 \u00b5Sv/h from " in result.out
    assert "it rises first" in result.out  # Ba-137m grows in over minutes
    row = until_row(rpcalc, "Cs-137", "--mass", "1g", "--until", "1uSv/h")
    t = float(row["until_s"])
    assert total_at(lib, CS137, 1.0, t, 3) < 1e-6 <= total_at(lib, CS137, 1.0, t * 0.99999, 3)


def test_already_below_and_beyond_the_search(rpcalc):
    below = rpcalc("decay", "Co-60", "--activity", "1kBq", "--until", "1MBq")
    assert below.status == 0 and "from the start" in below.out
    stable = until_row(rpcalc, "Fe-56", "--mass", "1g", "--until", "1Bq")
    assert float(stable["until_s"]) == 0
    never = rpcalc("decay", "U-238", "--mass", "1g", "--until", "1Bq")
    assert never.status == 0 and "longest time searched" in never.out
    assert until_row(rpcalc, "U-238", "--mass", "1g", "--until", "1Bq")["until_s"] == ""


@pytest.mark.parametrize("words,part", [
    (["--until", "1MBq", "--to", "10y"], "leave out --to"),
    (["--until", "1MBq", "--spectrum"], "leave out --spectrum"),
    (["--until", "1m"], "cannot read --until"),
    (["--until", "2"], "between 0 and 1"),
    (["--until", "1%", "--output", "mass"], "not --output mass"),
])
def test_until_faults(rpcalc, words, part):
    result = rpcalc("decay", "Co-60", "--activity", "1GBq", *words)
    assert result.status == 2
    assert part in result.err
    assert result.out == ""


def test_dose_rate_in_a_chosen_quantity(rpcalc, lib):
    # Co-60 alone: its H*(10) rate falls with its half-life from the
    # unshielded rate the dose command gives
    dose = rpcalc("dose", "Co-60", "--activity", "1GBq", "--csv")
    start = float(dose.csv_rows()[1][1])
    row = until_row(rpcalc, "Co-60", "--activity", "1GBq", "--until", "1uSv/h", "--quantity",
                    "h*10")
    assert "H*(10) rate at 1 m (each member's own lines above 10 keV" in row["quantity"]
    assert float(row["until_s"]) == pytest.approx(
        math.log(start / 1e-6) / math.log(2) * lib.HALFLIFE(*CO60), rel=1e-5)
    # Cs-137: Ba-137m grows in within minutes, to the equilibrium rate of Cs-137+
    row = until_row(rpcalc, "Cs-137", "--activity", "1GBq", "--until", "1uSv/h", "--quantity",
                    "h*10")
    cs_plus = float(rpcalc("dose", "Cs-137", "--activity", "1GBq", "--csv").csv_rows()[1][1])
    assert float(row["peak_value"]) == pytest.approx(cs_plus, rel=1e-3)
    assert 0 < float(row["peak_s"]) < 86400


@pytest.mark.parametrize("words,part", [
    (["--until", "1uSv/h", "--quantity", "air-kerma"], "its units are Gy/h"),
    (["--until", "1uGy/h", "--quantity", "h*10"], "kerma rate"),
    (["--until", "1uSv/h", "--cutoff", "10keV"], "goes with --quantity"),
    (["--to", "1y", "--quantity", "h*10"], "dose rate of --output dose"),
])
def test_quantity_faults(rpcalc, words, part):
    result = rpcalc("decay", "Co-60", "--activity", "1GBq", *words)
    assert result.status == 2
    assert part in result.err


def test_the_member_that_keeps_the_total_above_last_is_named(rpcalc):
    # I-131 waste: Xe-131m (11.9 d), fed by about 1 % of the decays, outlives
    # I-131 (8.0 d).
    result = rpcalc("decay", "I-131", "--activity", "1GBq", "--until", "1Bq")
    assert result.status == 0, result.err
    assert "the last above it: Xe-131m" in result.out
    row = until_row(rpcalc, "I-131", "--activity", "1GBq", "--until", "1Bq")
    assert row["last_above"] == "Xe-131m"


def test_a_radioactive_mass_threshold(rpcalc, lib):
    # 1 g of Co-60 to 1 mg: log2(1000) half-lives (the stable Ni-60 is no
    # radioactive mass).
    row = until_row(rpcalc, "Co-60", "--mass", "1g", "--until", "1mg")
    assert "radioactive mass" in row["quantity"]
    assert float(row["until_s"]) == pytest.approx(math.log2(1000) * lib.HALFLIFE(*CO60), rel=1e-5)

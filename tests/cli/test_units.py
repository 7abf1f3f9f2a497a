"""Every unit the tool reads, through the binary: convert, and the same
amounts given in different units giving the same library answers."""
import pytest

YEAR = 365.25 * 86400

# (quantity, its value in s, eV, g, Bq, Sv/h, Sv or cm): factors from the
# definitions (1 y = 365.25 d, 1 Ci = 3.7e10 Bq).
UNITS = [
    ("90s", "s", 90), ("3min", "s", 180), ("2h", "s", 7200), ("1.5d", "s", 129600),
    ("2y", "s", 2 * YEAR),
    ("500eV", "eV", 500), ("662keV", "eV", 662e3), ("1.25MeV", "eV", 1.25e6),
    ("3g", "g", 3), ("5mg", "g", 5e-3), ("7\u00b5g", "g", 7e-6), ("7ug", "g", 7e-6),
    ("2kg", "g", 2000),
    ("10Bq", "Bq", 10), ("2kBq", "Bq", 2e3), ("3MBq", "Bq", 3e6), ("4GBq", "Bq", 4e9),
    ("5TBq", "Bq", 5e12), ("1Ci", "Bq", 3.7e10), ("2mCi", "Bq", 7.4e7),
    ("3\u00b5Ci", "Bq", 1.11e5), ("3uCi", "Bq", 1.11e5),
    ("2Sv/h", "Sv/h", 2), ("3mSv/h", "Sv/h", 3e-3), ("4\u00b5Sv/h", "Sv/h", 4e-6),
    ("4uSv/h", "Sv/h", 4e-6),
    ("2mSv", "Sv", 2e-3), ("5mm", "cm", 0.5), ("2m", "cm", 200),
]


@pytest.mark.parametrize("quantity,unit,expected", UNITS)
def test_convert_to_the_library_unit(rpcalc, quantity, unit, expected):
    result = rpcalc("convert", quantity, unit)
    assert result.status == 0, result.err
    number, shown_unit = result.out.split()
    assert shown_unit == unit
    assert float(number) == pytest.approx(expected, rel=1e-6)


@pytest.mark.parametrize("quantity,target,expected", [
    ("10mCi", "MBq", "370 MBq"), ("1y", "d", "365.25 d"), ("1MeV", "keV", "1000 keV"),
    ("2500uSv/h", "mSv/h", "2.5 mSv/h"), ("37GBq", "Ci", "1 Ci"), ("1g", "\u00b5g", "1e6 \u00b5g"),
    # 1 rem = 0.01 Sv, 1 rad = 0.01 Gy; a month is a twelfth of 365.25 d
    ("2.5mrem/h", "uSv/h", "25 uSv/h"), ("250mrad/h", "mGy/h", "2.5 mGy/h"),
    ("2mR/h", "\u00b5R/h", "2000 \u00b5R/h"), ("6mo", "d", "182.625 d"),
])
def test_convert_between_units(rpcalc, quantity, target, expected):
    result = rpcalc("convert", quantity, target)
    assert result.status == 0, result.err
    assert result.out.strip() == expected


def test_convert_picks_a_fitting_unit(rpcalc):
    assert rpcalc("convert", "3.7e10Bq").out.strip() == "37 GBq"
    assert rpcalc("convert", "86400s").out.strip() == "1 d"


def test_convert_mass_and_activity_of_a_nuclide(rpcalc, lib):
    result = rpcalc("convert", "1g", "Bq", "--nuclide", "Co-60")
    assert float(result.out.split()[0]) == pytest.approx(lib.GETBEQ(27, 60, 0, 1.0), rel=1e-6)
    result = rpcalc("convert", "1GBq", "g", "--nuclide", "Co-60")
    assert float(result.out.split()[0]) == pytest.approx(lib.GETMASS(27, 60, 0, 1e9), rel=1e-6)


@pytest.mark.parametrize("mass", ["1mg", "1000ug", "1000\u00b5g", "0.000001kg", "1e-3g"])
def test_mass_units_in_decay(rpcalc, mass):
    reference = rpcalc("decay", "Co-60", "--mass", "1mg", "--to", "1y", "--csv").out
    assert rpcalc("decay", "Co-60", "--mass", mass, "--to", "1y", "--csv").out == reference


@pytest.mark.parametrize("activity", ["37MBq", "1mCi", "1000\u00b5Ci", "3.7e7Bq", "37000kBq",
                                      "0.037GBq", "3.7e-5TBq", "0.001Ci"])
def test_activity_units_in_shield(rpcalc, lib, activity):
    # soft-tissue kerma, every line, no progeny: the quantity of GETSV
    result = rpcalc("shield", "Co-60", "--activity", activity, "--material", "lead", "--density",
                    "11.35", "--thickness", "1cm", "--quantity", "tissue-kerma", "--cutoff",
                    "0keV", "--no-progeny", "--csv")
    assert result.status == 0, result.err
    total = result.csv_rows()[-1]
    assert float(total[-2]) == pytest.approx(lib.GETSV(27, 60, 0, 3.7e7), rel=1e-12)


@pytest.mark.parametrize("thickness", ["5cm", "50mm", "0.05m"])
def test_length_units_in_shield(rpcalc, thickness):
    words = ["shield", "Co-60", "--activity", "1GBq", "--material", "lead", "--density", "11.35",
             "--csv", "--thickness"]
    assert rpcalc(*words, thickness).out == rpcalc(*words, "5cm").out


@pytest.mark.parametrize("to", ["30y", "10957.5d", "262980h", "15778800min", "946728000s"])
def test_time_units_in_decay(rpcalc, to):
    reference = rpcalc("decay", "Cs-137", "--mass", "1g", "--to", "30y", "--csv").out
    got = rpcalc("decay", "Cs-137", "--mass", "1g", "--to", to, "--csv").out
    ref_rows = [row.split(",") for row in reference.splitlines()]
    got_rows = [row.split(",") for row in got.splitlines()]
    assert got_rows[0] == ref_rows[0]
    for a, b in zip(got_rows[1:], ref_rows[1:]):
        assert [float(x) for x in a] == pytest.approx([float(x) for x in b], rel=1e-12)


@pytest.mark.parametrize("energy", ["1MeV", "1000keV", "1e6eV", "1 MeV", "1mev"])
def test_energy_units_in_atten(rpcalc, energy):
    reference = rpcalc("atten", "water", "1MeV", "--csv").out
    assert rpcalc("atten", "water", energy, "--csv").out == reference


def test_printed_units_across_the_range(rpcalc):
    # Activities from Bq to EBq, times from s to y, as a person reads them.
    assert rpcalc("convert", "5Bq").out.strip() == "5 Bq"
    assert rpcalc("convert", "5e18Bq").out.strip() == "5 EBq"
    assert rpcalc("convert", "0.5s").out.strip() == "0.5 s"
    assert rpcalc("convert", "7200s").out.strip() == "2 h"
    assert rpcalc("convert", "1e-7g").out.strip() == "100 ng"
    assert rpcalc("convert", "2e-6Sv/h").out.strip() == "2 \u00b5Sv/h"


def test_rates_of_different_kinds_are_not_converted(rpcalc):
    # exposure, kerma and dose equivalent differ by a dose quantity, which
    # needs the photons' spectrum: no unit change can stand for it
    for quantity, unit in [("1mR/h", "uSv/h"), ("1uGy/h", "uSv/h"), ("1mrem/h", "mrad/h")]:
        result = rpcalc("convert", quantity, unit)
        assert result.status == 2 and "cannot convert" in result.err, (quantity, unit)

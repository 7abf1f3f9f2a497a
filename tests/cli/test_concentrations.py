"""Amounts as concentrations (per mass or per volume, with the material they
are in given by --of) and in dpm, where the tool takes activities: decay,
shield and dose read the same activity."""
import pytest

CASES = [
    ("5Bq/g", "2kg", 5 * 2000),
    ("1MBq/kg", "500g", 1e6 * 0.5),
    ("10Bq/cm3", "200L", 10 * 200e3),
    ("5Bq/L", "2.5 m3", 5 * 2500),
    ("2kBq/mL", "30cm3", 2e3 * 30),
    ("600dpm/g", "10g", 10 * 10),
]


@pytest.mark.parametrize("activity,of,becquerels", CASES)
def test_a_concentration_in_its_material_is_an_activity(rpcalc, activity, of, becquerels):
    rows = rpcalc("decay", "Cs-137", "--activity", activity, "--of", of, "--times", "0",
                  "--csv").csv_rows()
    assert float(dict(zip(*rows))["Cs-137_Bq"]) == pytest.approx(becquerels, rel=1e-12)
    # The dose rate of the same activity given as such.
    def dose(*amount):
        result = rpcalc("dose", "Cs-137", *amount, "--distance", "1m", "--csv")
        assert result.status == 0, result.err
        return result.csv_rows()[1][1:]
    assert dose("--activity", activity, "--of", of) == dose("--activity", f"{becquerels!r}Bq")


def test_a_concentration_of_an_added_nuclide_in_shield(rpcalc):
    def total(*words):
        result = rpcalc("shield", "Co-60", "--activity", "1kBq", *words, "--layer", "lead:1cm",
                        "--csv")
        assert result.status == 0, result.err
        return result.csv_rows()[-1]
    assert total("--add", "Cs-137", "--activity", "3Bq/g", "--of", "1kg") == \
        total("--add", "Cs-137", "--activity", "3kBq")


@pytest.mark.parametrize("words,message", [
    (["--activity", "5Bq/g"], "is a concentration: give the mass it is in with --of"),
    (["--activity", "5Bq/cm3"], "give the volume it is in with --of, e.g. --of 200L"),
    (["--activity", "5Bq", "--of", "1kg"], "is an activity of its own"),
    (["--mass", "1g", "--of", "1kg"], "goes with a concentration"),
    (["--activity", "5Bq/g", "--of", "2L"], "unknown mass unit"),
    (["--activity", "5Bq/cm3", "--of", "2kg"], "--of 2kg is no volume"),
    (["--activity", "1e40Bq/g", "--of", "1g"], "cannot read the concentration of Cs-137"),
    (["--activity", "1e40Bq", "--of", "1g"], "out of range"),
])
def test_refusals(rpcalc, words, message):
    result = rpcalc("decay", "Cs-137", *words, "--times", "0")
    assert result.status == 2
    assert message in result.err, result.err

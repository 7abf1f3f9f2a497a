"""Amounts and times with units, as Inventory reads them."""
import math

import pytest

import rpcalc
from rpcalc import units

YEAR = 365.25 * 86400.0


@pytest.mark.parametrize("value,unit,expected", [
    ("1 g", None, (1.0, "g")),
    ("1g", None, (1.0, "g")),
    ("  2.5e-3 kg ", None, (2.5, "g")),
    ("250 mg", None, (0.25, "g")),
    ("3 ug", None, (3e-6, "g")),
    ("3 \u00b5g", None, (3e-6, "g")),
    ("3 \u03bcg", None, (3e-6, "g")),
    ("2 GBq", None, (2e9, "Bq")),
    ("5 kBq", None, (5e3, "Bq")),
    ("1 TBq", None, (1e12, "Bq")),
    ("10 mCi", None, (3.7e8, "Bq")),
    ("1 Ci", None, (3.7e10, "Bq")),
    ("6.02e23 atoms", None, (6.02e23, "atoms")),
    (".5 g", None, (0.5, "g")),
    (1, "mg", (1e-3, "g")),
    (2.0, "MBq", (2e6, "Bq")),
    ("4", "atoms", (4.0, "atoms")),
    (0, "g", (0.0, "g")),
])
def test_amounts(value, unit, expected):
    number, kind = units.amount(value, unit)
    assert kind == expected[1]
    assert math.isclose(number, expected[0], rel_tol=1e-15)


@pytest.mark.parametrize("value,unit,error", [
    (1.0, None, "needs a unit"),
    ("1", None, "has no unit"),
    ("1 g", "g", "unit='g' is given too"),
    ("1 mbq", None, "unknown unit"),  # mBq and MBq differ: no guessing
    ("1 lb", None, "unknown unit"),
    ("g", None, "not a number with a unit"),
    ("1 g g", None, "unknown unit"),
    (float("nan"), "g", "not a finite number"),
    (float("inf"), "Bq", "not a finite number"),
    ("1e999 g", None, "magnitude is outside"),
    ("-1 g", None, "negative"),
])
def test_bad_amounts(value, unit, error):
    with pytest.raises(ValueError, match=error):
        units.amount(value, unit)


def test_an_amount_is_not_a_bool_or_a_list():
    with pytest.raises(TypeError):
        units.amount(True, "g")
    with pytest.raises(TypeError):
        units.amount([1.0], "g")


@pytest.mark.parametrize("value,unit,expected", [
    (5, "s", 5.0),
    ("30 y", "s", 30 * YEAR),
    ("1 d", "s", 86400.0),
    ("90 min", "s", 5400.0),
    ("2 h", "s", 7200.0),
    ("6 mo", "s", YEAR / 2),
    (1.5, "y", 1.5 * YEAR),
    ("7", "d", 7 * 86400.0),
])
def test_times(value, unit, expected):
    assert math.isclose(units.seconds(value, unit), expected, rel_tol=1e-15)


def test_bad_times():
    with pytest.raises(ValueError, match="unknown unit 'fortnight'"):
        units.seconds(1, "fortnight")
    with pytest.raises(ValueError, match="not a finite number"):
        units.seconds(float("nan"))


@pytest.mark.parametrize("mixture,unit,error,kind", [
    ({}, None, "at least one nuclide", ValueError),
    ([("Co-60", "1 g")], None, "mapping", TypeError),
    ({"Co-60": "-1 g"}, None, "negative", ValueError),
    ({"Co-60": 1.0}, None, "needs a unit", ValueError),
    ({"Co-6O": "1 g"}, None, "not a nuclide name", ValueError),
    ({"Xx-60": "1 g"}, None, "unknown element", ValueError),
])
def test_bad_inventories(mixture, unit, error, kind):
    with pytest.raises(kind, match=error):
        rpcalc.Inventory(mixture, unit=unit)


def test_an_inventory_keeps_its_amounts_in_base_units():
    inventory = rpcalc.Inventory({"Cs-137": "1 g", "Sr-90": "2 GBq", (27, 60, 0): "1e20 atoms"})
    assert inventory.amounts == [(rpcalc.Nuclide(55, 137), 1.0, "g"),
                                 (rpcalc.Nuclide(38, 90), 2e9, "Bq"),
                                 (rpcalc.Nuclide(27, 60), 1e20, "atoms")]
    assert repr(inventory) == "Inventory({'Cs-137': '1 g', 'Sr-90': '2e+09 Bq', " \
                              "'Co-60': '1e+20 atoms'})"
    numbers = rpcalc.Inventory({"Cs-137": 1000, "Sr-90": 2e3}, unit="mg")
    assert numbers.amounts == [(rpcalc.Nuclide(55, 137), 1.0, "g"),
                               (rpcalc.Nuclide(38, 90), 2.0, "g")]

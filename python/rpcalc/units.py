"""Amounts and times with units: "1 g", "2 GBq", "3e20 atoms", "10 mCi",
"30 y" (the units of the command-line tool)."""
import math
import re

from .quoting import quoted

SECONDS_PER_YEAR = 365.25 * 86400.0
BQ_PER_CI = 3.7e10

# unit name -> (kind, factor to g, Bq, atoms or s); names are case-sensitive
# (mBq is not MBq). "u" stands for the micro sign, which is accepted too.
_MICRO = ("u", "\u00b5", "\u03bc")
_AMOUNT_UNITS = {
    "g": ("g", 1.0), "kg": ("g", 1e3), "mg": ("g", 1e-3), "ug": ("g", 1e-6),
    "ng": ("g", 1e-9), "pg": ("g", 1e-12), "fg": ("g", 1e-15),
    "Bq": ("Bq", 1.0), "kBq": ("Bq", 1e3), "MBq": ("Bq", 1e6), "GBq": ("Bq", 1e9),
    "TBq": ("Bq", 1e12), "PBq": ("Bq", 1e15), "EBq": ("Bq", 1e18),
    "Ci": ("Bq", BQ_PER_CI), "kCi": ("Bq", BQ_PER_CI * 1e3), "mCi": ("Bq", BQ_PER_CI * 1e-3),
    "uCi": ("Bq", BQ_PER_CI * 1e-6), "nCi": ("Bq", BQ_PER_CI * 1e-9),
    "atoms": ("atoms", 1.0), "atom": ("atoms", 1.0),
}
_TIME_UNITS = {
    "s": 1.0, "sec": 1.0, "ms": 1e-3, "min": 60.0, "h": 3600.0, "hr": 3600.0,
    "d": 86400.0, "day": 86400.0, "days": 86400.0,
    "mo": SECONDS_PER_YEAR / 12, "month": SECONDS_PER_YEAR / 12, "months": SECONDS_PER_YEAR / 12,
    "y": SECONDS_PER_YEAR, "yr": SECONDS_PER_YEAR, "year": SECONDS_PER_YEAR,
    "years": SECONDS_PER_YEAR,
}
AMOUNT_KINDS = ("atoms", "g", "Bq")

_QUANTITY = re.compile(r"^\s*([-+]?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?)\s*([^\s\d].*?)?\s*$")


def _micro(unit):
    for mark in _MICRO[1:]:
        if unit.startswith(mark):
            return "u" + unit[len(mark):]
    return unit


def _number(value, what):
    if isinstance(value, bool):
        raise TypeError(f"{what} is a number, not {quoted(value)}")
    try:
        number = float(value)
    except (TypeError, ValueError):
        raise TypeError(f"{what} is a number or a text like '1 g', not {quoted(value)}") from None
    if not math.isfinite(number):
        raise ValueError(f"{what} is not a finite number: {quoted(value)}")
    return number


def _split(text, what):
    match = _QUANTITY.match(text)
    if not match:
        raise ValueError(f"{what}: {quoted(text)} is not a number with a unit, like '1 g'")
    return float(match.group(1)), match.group(2)


def amount(value, unit=None, what="amount"):
    """(number, kind) with kind 'atoms', 'g' or 'Bq', from '2 GBq' or from a
    number and its unit."""
    if isinstance(value, str):
        number, written = _split(value, what)
        if written is None and unit is None:
            raise ValueError(f"{what}: {quoted(value)} has no unit (g, Bq, Ci, atoms, ...)")
        if written is not None and unit is not None:
            raise ValueError(f"{what}: {quoted(value)} carries a unit and unit={quoted(unit)} is given too")
        unit = written if written is not None else unit
    else:
        number = _number(value, what)
        if unit is None:
            raise ValueError(f"{what}: {quoted(value)} needs a unit: a text like '1 g', or unit='g'")
    if not math.isfinite(number):
        raise ValueError(f"{what} is not a finite number: {quoted(value)}")
    entry = _AMOUNT_UNITS.get(_micro(unit))
    if entry is None:
        raise ValueError(f"{what}: unknown unit {quoted(unit)}; one of {', '.join(_AMOUNT_UNITS)}")
    kind, factor = entry
    return number * factor, kind


def seconds(value, unit="s", what="time"):
    """A time in s, from '30 y' or from a number in unit."""
    if isinstance(value, str):
        number, written = _split(value, what)
        unit = written if written is not None else unit
    else:
        number = _number(value, what)
    factor = _TIME_UNITS.get(unit)
    if factor is None:
        raise ValueError(f"{what}: unknown time unit {quoted(unit)}; one of {', '.join(_TIME_UNITS)}")
    return number * factor


def time_factor(unit):
    """Seconds per unit."""
    return seconds(1.0, unit)

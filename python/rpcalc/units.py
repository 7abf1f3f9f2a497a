"""Amounts and times with units: "1 g", "2 GBq", "3e20 atoms", "10 mCi",
"30 y", read by the library (rpcalc_parse_value) as the command-line tool and
the web page read them."""
import math
from functools import lru_cache

from . import capi, vocabulary
from .quoting import quoted

SECONDS_PER_YEAR = 365.25 * 86400.0
BQ_PER_CI = 3.7e10

AMOUNT_KINDS = ("atoms", "g", "Bq")

# The value kinds of rpcalc_parse_value an amount and a time take, and the
# package's name of each amount kind.
_AMOUNT = capi.RPCALC_VALUE_ATOMS | capi.RPCALC_VALUE_MASS | capi.RPCALC_VALUE_ACTIVITY
_TIME = capi.RPCALC_VALUE_TIME
_AMOUNT_KIND = {capi.RPCALC_VALUE_ATOMS: "atoms", capi.RPCALC_VALUE_MASS: "g",
                capi.RPCALC_VALUE_ACTIVITY: "Bq"}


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


def _read(text, kinds, what):
    """(kind, value) of a text as the library reads it, or ValueError in the
    library's words."""
    status, kind, value, _ = vocabulary.parse_value(text, kinds)
    if status != capi.RPCALC_OK:
        raise ValueError(f"{what}: {quoted(text)}: {vocabulary.strerror(status)}")
    return kind, value


def _unit_factor(unit, kinds, what):
    """(kind, factor) of a unit name: the value of one of it."""
    if not isinstance(unit, str):
        raise TypeError(f"{what}: a unit is a text like 'g', not {quoted(unit)}")
    status, kind, value, _ = vocabulary.parse_value("1 " + unit, kinds)
    if status != capi.RPCALC_OK:
        raise ValueError(f"{what}: unknown unit {quoted(unit)} ({vocabulary.strerror(status)})")
    return kind, value


def amount(value, unit=None, what="amount"):
    """(number, kind) with kind 'atoms', 'g' or 'Bq', from '2 GBq' (read by
    the library, as the command-line tool reads it) or from a number and its
    unit."""
    if isinstance(value, str):
        kind, number = _read(value, _AMOUNT | capi.RPCALC_VALUE_NUMBER, what)
        if kind != capi.RPCALC_VALUE_NUMBER and unit is not None:
            raise ValueError(f"{what}: {quoted(value)} carries a unit and unit={quoted(unit)} is "
                             "given too")
        if kind != capi.RPCALC_VALUE_NUMBER:
            return number, _AMOUNT_KIND[kind]
        if unit is None:
            raise ValueError(f"{what}: {quoted(value)} has no unit (g, Bq, Ci, atoms, ...)")
    else:
        number = _number(value, what)
        if unit is None:
            raise ValueError(f"{what}: {quoted(value)} needs a unit: a text like '1 g', or unit='g'")
    kind, factor = _unit_factor(unit, _AMOUNT, what)
    return number * factor, _AMOUNT_KIND[kind]


def seconds(value, unit="s", what="time"):
    """A time in s, from '30 y' (read by the library) or from a number in
    unit."""
    if isinstance(value, str):
        kind, number = _read(value, _TIME | capi.RPCALC_VALUE_NUMBER, what)
        if kind == _TIME:
            return number
    else:
        number = _number(value, what)
    _, factor = _unit_factor(unit, _TIME, what)
    return number * factor


def time_factor(unit):
    """Seconds per unit (read by the library once per unit name)."""
    if isinstance(unit, str):
        return _time_factor(unit)
    return seconds(1.0, unit)


@lru_cache(maxsize=64)
def _time_factor(unit):
    return seconds(1.0, unit)


def factor(unit, kinds, what="unit"):
    """The value of one unit in the library's unit of its kind: the factor
    that turns values in the library's unit into values in unit (divide by
    it). unit is a name rpcalc_parse_value reads ("Ci", "ug", "µg", "d")."""
    return _unit_factor(unit, kinds, what)[1]


def readable(value, kind, digits=4):
    """A value in the library's unit of kind written with the largest of the
    library's display units that keeps it at 1 or more: "30.08 y",
    "5.013 d", "37 GBq", "1.5 µg"."""
    if isinstance(kind, str):
        kind = {"time": _TIME, "mass": capi.RPCALC_VALUE_MASS,
                "activity": capi.RPCALC_VALUE_ACTIVITY}[kind]
    listed = vocabulary.display_units(kind)
    if not listed:
        raise ValueError(f"the library prints no values of kind {kind}")
    value = float(value)
    symbol, size = listed[0]
    for candidate, candidate_size in listed:
        if abs(value) >= candidate_size:
            symbol, size = candidate, candidate_size
    return f"{value / size:.{digits}g} {symbol}"

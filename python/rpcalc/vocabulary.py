"""The library's vocabulary, the same for the package, the command-line tool
and the web page: nuclide and element names, values with units, decay-mode,
note and quantity names (the rpcalc_ functions of the header's "Vocabulary"
section, and rpcalc_nuclide_parse and rpcalc_nuclide_name). The package
keeps no name or unit table of its own."""
import ctypes
from collections.abc import Mapping
from functools import lru_cache

from . import capi, stateless

_NAME_CAPACITY = capi.RPCALC_NAME_CAPACITY


def _functions():
    return stateless.library()


def _text(value):
    """The bytes the library reads: UTF-8, and no NUL inside (a C string
    would end there; None then, which no reader accepts)."""
    data = value.encode("utf-8", "surrogatepass")
    return None if b"\0" in data else data


def strerror(status):
    return _functions().strerror(status)


def parse_nuclide(text):
    """(status, (z, a, state)): the key on RPCALC_OK, and on
    RPCALC_ERROR_UNKNOWN_NUCLIDE the key the name spells; None otherwise."""
    data = _text(text)
    if data is None:
        return capi.RPCALC_ERROR_NAME_SYNTAX, None
    key = capi.CNuclide()
    status = _functions().rpcalc_nuclide_parse(data, ctypes.byref(key))
    spelled = status in (capi.RPCALC_OK, capi.RPCALC_ERROR_UNKNOWN_NUCLIDE)
    return status, (key.z, key.a, key.state) if spelled else None


@lru_cache(maxsize=8192)
def nuclide_name(key):
    """The library's name of a key of its tables ("Co-60"), or None."""
    name = ctypes.create_string_buffer(_NAME_CAPACITY)
    length = ctypes.c_size_t()
    status = _functions().rpcalc_nuclide_name(capi.CNuclide(*key), name, _NAME_CAPACITY,
                                              ctypes.byref(length))
    return name.value.decode() if status == capi.RPCALC_OK else None


def element_symbol(z):
    text = _functions().rpcalc_element_symbol(int(z))
    return text.decode() if text else None


def element_name(z):
    text = _functions().rpcalc_element_name(int(z))
    return text.decode() if text else None


def find_element(text):
    """Z of an element symbol (any case) or English name, or None."""
    data = _text(text)
    if data is None:
        return None
    z = ctypes.c_int32()
    return z.value if _functions().rpcalc_element_find(data, ctypes.byref(z)) == 0 else None


def parse_value(text, kinds):
    """(status, kind, value, unit) of rpcalc_parse_value; kind, value and
    unit are None unless status is RPCALC_OK."""
    data = _text(text)
    if data is None:
        return capi.RPCALC_ERROR_VALUE_SYNTAX, None, None, None
    value = capi.CValue()
    status = _functions().rpcalc_parse_value(data, kinds, ctypes.byref(value))
    if status != capi.RPCALC_OK:
        return status, None, None, None
    return status, value.kind, value.value, value.unit.decode()


def find_quantity(text):
    """The enum rpcalc_quantity value a key or alias names, or None."""
    data = _text(text)
    if data is None:
        return None
    quantity = ctypes.c_int32()
    status = _functions().rpcalc_quantity_find(data, ctypes.byref(quantity))
    return quantity.value if status == capi.RPCALC_OK else None


class LazyMapping(Mapping):
    """A read-only dict filled from the library on first use, so that the
    package imports without loading it."""

    def __init__(self, fill):
        self._fill = fill
        self._items = None

    def _data(self):
        if self._items is None:
            self._items = dict(self._fill())
        return self._items

    def __getitem__(self, key):
        return self._data()[key]

    def __iter__(self):
        return iter(self._data())

    def __len__(self):
        return len(self._data())

    def __repr__(self):
        return repr(self._data())


def _quantity_items(words):
    functions = _functions()
    for quantity in range(capi.RPCALC_AIR_KERMA, capi.RPCALC_TISSUE_KERMA + 1):
        # The package's names: the library's keys with "_" for "-" ("air_kerma").
        key = functions.rpcalc_quantity_key(quantity).decode().replace("-", "_")
        yield key, words(functions, quantity)


# enum rpcalc_quantity by the package's names, and each quantity's rate unit.
QUANTITIES = LazyMapping(lambda: _quantity_items(lambda f, q: q))
QUANTITY_UNITS = LazyMapping(
    lambda: _quantity_items(lambda f, q: f.rpcalc_quantity_unit(q).decode()))


def _note_items():
    functions = _functions()
    for shift in range(32):
        text = functions.rpcalc_note_text(1 << shift)
        if text:
            yield 1 << shift, text.decode()


# enum rpcalc_dose_note bits and what each says.
NOTES = LazyMapping(_note_items)


def _mode_items():
    functions = _functions()
    for code in range(1, 64):
        text = functions.rpcalc_decay_mode_name(code, capi.RPCALC_MODE_WORDS)
        if text:
            yield code, text.decode()


# Decay mode codes (GETDECAYMODE, rpcalc_branch.mode) and their names in words.
DECAY_MODE_NAMES = LazyMapping(_mode_items)


@lru_cache(maxsize=None)
def display_units(kind):
    """[(symbol, factor)] of the units the library prints values of one
    rpcalc_value_kind bit in (rpcalc_units' display entries: "µg", "GBq",
    "y"), by ascending factor."""
    functions = _functions()
    count = ctypes.c_size_t()
    entries = functions.rpcalc_units(ctypes.byref(count))
    listed = [(entries[i].symbol.decode(), entries[i].factor) for i in range(count.value)
              if entries[i].kind == kind and entries[i].display]
    return tuple(sorted(listed, key=lambda entry: entry[1]))


def mode_name(code, style=capi.RPCALC_MODE_SYMBOL):
    """The library's name of a decay mode code ("β−", "beta-" or "beta-
    decay" by style), or None for an unknown code."""
    text = _functions().rpcalc_decay_mode_name(int(code), style)
    return text.decode() if text else None


@lru_cache(maxsize=256)
def unit_symbol(name):
    """The symbol the library prints for a unit name it reads ("µg" for
    "ug", "µSv/h" for "uSv/h"); the name itself for one it does not list."""
    functions = _functions()
    count = ctypes.c_size_t()
    entries = functions.rpcalc_units(ctypes.byref(count))
    for i in range(count.value):
        if entries[i].name.decode() == name:
            return entries[i].symbol.decode()
    return name

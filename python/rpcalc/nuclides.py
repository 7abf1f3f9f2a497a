"""Nuclide names: 'Co-60', 'Tc-99m', 'Am-242m', 'Sb-126n' (second isomer) and
the (Z, A, state) keys the library takes; the names are the library's."""
import numbers
from dataclasses import dataclass

from . import capi, vocabulary
from .errors import NuclideNameError, NuclideNotFound
from .quoting import quoted

# The free neutron: a member of the decay trees of neutron emitters.
NEUTRON_KEY = (0, 1, 0)

# Suffixes of the isomeric states in a name the library does not write (a key
# its tables do not hold).
STATE_SUFFIXES = ("", "m", "n")


@dataclass(frozen=True, order=True)
class Nuclide:
    """A nuclide key: atomic number, mass number, isomeric state (0..2)."""

    z: int
    a: int
    state: int = 0

    def __post_init__(self):
        # Only whole numbers make keys: (27.9, 60.2, 0.7) is no nuclide, not Co-60.
        for field in ("z", "a", "state"):
            object.__setattr__(self, field, _key_part(field, getattr(self, field)))

    @property
    def key(self):
        return (self.z, self.a, self.state)

    @property
    def zas(self):
        """The ZAS code of result matrices: Z * 10000 + state * 1000 + A."""
        return self.z * 10000 + self.state * 1000 + self.a

    @property
    def name(self):
        named = vocabulary.nuclide_name(self.key) if 0 <= self.state <= 2 else None
        if named is not None:
            return named
        symbol = vocabulary.element_symbol(self.z) if 1 <= self.z <= 110 else None
        if symbol is not None and 0 <= self.state < len(STATE_SUFFIXES):
            return f"{symbol}-{self.a}{STATE_SUFFIXES[self.state]}"
        return f"Z{self.z}-{self.a}" + (f"s{self.state}" if self.state else "")

    def __str__(self):
        return self.name

    def half_life(self, unit="s"):
        """The half-life in unit ("s", "d", "y", any time unit the library
        reads; 0 for a nuclide that does not decay), or "readable": a text
        such as "30.08 y" ("stable" for a nuclide that does not decay)."""
        from . import decay_data, units
        if unit == "readable":
            return decay_data.readable_half_life(self)
        return decay_data.nuclide_data(self).half_life_s / units.time_factor(unit)

    def branches(self):
        """The decay branches (rpcalc.Branch: daughter, mode, fraction, and
        daughter_name, mode_name in the library's words)."""
        from . import decay_data
        return decay_data.decay_branches(self)

    def progeny(self):
        """The names of the direct daughters, in the order of the branches."""
        from . import decay_data
        return decay_data.progeny(self)

    @classmethod
    def from_zas(cls, code):
        code = int(round(code))
        return cls(code // 10000, code % 1000, (code // 1000) % 10)

    @classmethod
    def parse(cls, text):
        """The library's names (rpcalc_nuclide_parse, as the command-line
        tool reads them): 'Co-60', 'co60', 'Co 60', 'Cobalt-60', 'Caesium-137',
        'Tc-99m', '99mTc', 'Am-242m1', 'Sb-126n' or 'Sb-126m2'; 'n' is the free
        neutron, which some decays emit. NuclideNameError (a ValueError) for a
        text of no such form or an unknown element, NuclideNotFound for a
        mass number of more than three digits or 0; the key of any other
        nuclide the tables do not hold, which the calls then refuse."""
        if not isinstance(text, str):
            raise TypeError(f"a nuclide name is a str, not {quoted(text)}")
        status, key = vocabulary.parse_nuclide(text)
        # A well-formed name of a nuclide the tables lack still makes its key,
        # as for the command-line tool: the call that takes it says it is
        # unknown. A mass number of more than three digits makes none.
        if status == capi.RPCALC_OK or (status == capi.RPCALC_ERROR_UNKNOWN_NUCLIDE and key[1] > 0):
            return cls(*key)
        kind = NuclideNotFound if status == capi.RPCALC_ERROR_UNKNOWN_NUCLIDE else NuclideNameError
        raise kind("rpcalc_nuclide_parse", status, quoted(text),
                   meaning=vocabulary.strerror(status))


def _key_part(field, value):
    """An int from an integer or a float with an integral value; TypeError
    for anything else that is no number, ValueError for a fraction."""
    if isinstance(value, bool) or not isinstance(value, numbers.Real):
        raise TypeError(f"a nuclide's {field} is an integer, not {quoted(value)}")
    if isinstance(value, numbers.Integral):
        return int(value)
    value = float(value)
    if not value.is_integer():
        raise ValueError(f"a nuclide's {field} is an integer, not {quoted(value)}")
    return int(value)


def nuclide(value):
    """A Nuclide from a name, a Nuclide or a (Z, A[, state]) tuple."""
    if isinstance(value, Nuclide):
        return value
    if isinstance(value, str):
        return Nuclide.parse(value)
    if isinstance(value, tuple) and len(value) in (2, 3):
        return Nuclide(*value)
    raise TypeError(f"a nuclide is a name like 'Co-60', a Nuclide or a (Z, A, state) tuple, "
                    f"not {quoted(value)}")


def element_row(material):
    """The material row of an element symbol or name ('Pb' and 'lead' are
    82, as the library reads them); ints pass through."""
    if isinstance(material, str):
        z = vocabulary.find_element(material)
        if z is None or z > 92:
            raise ValueError(f"no coefficient row for {quoted(material)}")
        return z
    return int(material)

"""Nuclide names: 'Co-60', 'Tc-99m', 'Am-242m', 'Sb-126n' (second isomer) and
the (Z, A, state) keys the library takes."""
import numbers
import re
from dataclasses import dataclass

from .quoting import quoted

# Element symbols by atomic number, 1..110.
SYMBOLS = (
    "H He Li Be B C N O F Ne Na Mg Al Si P S Cl Ar K Ca Sc Ti V Cr Mn Fe Co Ni Cu Zn "
    "Ga Ge As Se Br Kr Rb Sr Y Zr Nb Mo Tc Ru Rh Pd Ag Cd In Sn Sb Te I Xe Cs Ba La Ce "
    "Pr Nd Pm Sm Eu Gd Tb Dy Ho Er Tm Yb Lu Hf Ta W Re Os Ir Pt Au Hg Tl Pb Bi Po At Rn "
    "Fr Ra Ac Th Pa U Np Pu Am Cm Bk Cf Es Fm Md No Lr Rf Db Sg Bh Hs Mt Ds").split()
ATOMIC_NUMBERS = {symbol.lower(): z for z, symbol in enumerate(SYMBOLS, start=1)}

# The free neutron: a member of the decay trees of neutron emitters.
NEUTRON_KEY = (0, 1, 0)

# Suffixes of the isomeric states; 'm1' and 'm2' are accepted as well.
STATE_SUFFIXES = ("", "m", "n")

_NAME = re.compile(r"^\s*([A-Za-z]{1,2})\s*-?\s*(\d{1,3})\s*(m1|m2|m|n)?\s*$", re.IGNORECASE)
_MASS_FIRST = re.compile(r"^\s*(\d{1,3})\s*(m1|m2|m|n)?\s*-?\s*([A-Za-z]{1,2})\s*$",
                         re.IGNORECASE)
_STATES = {None: 0, "m": 1, "m1": 1, "m2": 2, "n": 2}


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
        if self.key == NEUTRON_KEY:
            return "n"
        if 1 <= self.z <= len(SYMBOLS) and 0 <= self.state < len(STATE_SUFFIXES):
            return f"{SYMBOLS[self.z - 1]}-{self.a}{STATE_SUFFIXES[self.state]}"
        return f"Z{self.z}-{self.a}" + (f"s{self.state}" if self.state else "")

    def __str__(self):
        return self.name

    @classmethod
    def from_zas(cls, code):
        code = int(round(code))
        return cls(code // 10000, code % 1000, (code // 1000) % 10)

    @classmethod
    def parse(cls, text):
        """'Co-60', 'co60', 'Tc-99m', 'Am-242m', 'Sb-126n' or 'Sb-126m2',
        '60Co', '99mTc'; 'n' is the free neutron, which some decays emit."""
        if text.strip() == "n":
            return cls(*NEUTRON_KEY)
        match = _NAME.match(text)
        if match:
            symbol, mass, suffix = match.groups()
        else:
            match = _MASS_FIRST.match(text)
            if not match:
                raise ValueError(f"not a nuclide name: {quoted(text)}")
            mass, suffix, symbol = match.groups()
        z = ATOMIC_NUMBERS.get(symbol.lower())
        if z is None:
            raise ValueError(f"unknown element symbol {quoted(symbol)} in {quoted(text)}")
        return cls(z, int(mass), _STATES[suffix.lower() if suffix else None])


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
    """The material row of an element symbol ('Pb' is 82); ints pass through."""
    if isinstance(material, str):
        z = ATOMIC_NUMBERS.get(material.strip().lower())
        if z is None or z > 92:
            raise ValueError(f"no coefficient row for {quoted(material)}")
        return z
    return int(material)

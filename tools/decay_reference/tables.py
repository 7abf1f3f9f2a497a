"""The stored nuclide rows and index, read from the committed generated C++.

The generator writes every double with Python's repr, so float() of the text
gives back the exact double the library is compiled with.
"""

import os
import re
from dataclasses import dataclass

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
DEFAULT_SOURCE = os.path.join(REPO, "src", "data", "generated", "nuclide_tables.cpp")

FISSION_DZ = 1000
FISSION_SINK_KEY = (110, 270, 0)
# Bounds of the index's key space.
Z_MAX, A_MAX, STATE_MAX = 110, 270, 2


@dataclass(frozen=True)
class Row:
    A: int
    Z: int
    state: int
    mass_u: float
    mean_life_s: float
    decay_constant: float
    ingestion_sv_per_bq: float
    dA: int
    dZ: int
    dstate: int
    branch_percent: float


def _array_text(source, name):
    match = re.search(r"\b%s\[[A-Z_]+\]\s*=\s*\{(.*?)\n\};" % name, source, re.S)
    if not match:
        raise ValueError("array %s not found" % name)
    return re.sub(r"/\*.*?\*/", "", match.group(1), flags=re.S)


def index_position(Z, A, state):
    return A * 333 + Z * 3 + state


class Tables:
    """Rows and index as stored; keys are (Z, A, state)."""

    def __init__(self, path=DEFAULT_SOURCE):
        with open(path, encoding="utf-8") as f:
            source = f.read()
        self.index = [int(v) for v in _array_text(source, "NUCLIDE_INDEX").split(",") if v.strip()]
        rows = []
        for fields in re.findall(r"\{([^{}]*)\}", _array_text(source, "NUCLIDE_ROWS")):
            v = [x.strip() for x in fields.split(",")]
            rows.append(Row(int(v[0]), int(v[1]), int(v[2]), float(v[3]), float(v[4]),
                            float(v[5]), float(v[6]), int(v[7]), int(v[8]), int(v[9]),
                            float(v[10])))
        self.rows = rows
        if len(self.index) != (A_MAX + 1) * (Z_MAX + 1) * (STATE_MAX + 1):
            raise ValueError("index of unexpected size %d" % len(self.index))

    def entry(self, key):
        Z, A, state = key
        if not (0 <= Z <= Z_MAX and 0 <= A <= A_MAX and 0 <= state <= STATE_MAX):
            return -1
        return self.index[index_position(Z, A, state)]

    def head(self, key):
        """Head row of a key, or None where the table has no such nuclide."""
        e = self.entry(key)
        return e // 10 if e > 0 else None

    def branch_rows(self, key):
        e = self.entry(key)
        return [self.rows[r] for r in range(e // 10, e // 10 + e % 10)]

    def keys(self):
        """Every key with an index entry, in head-row order."""
        found = []
        for A in range(A_MAX + 1):
            for Z in range(Z_MAX + 1):
                for s in range(STATE_MAX + 1):
                    e = self.index[index_position(Z, A, s)]
                    if e > 0:
                        found.append((e // 10, (Z, A, s)))
        return [k for _, k in sorted(found)]

    def radioactive_parents(self):
        """Keys DECAY accepts (Z 1..110) that decay."""
        return [k for k in self.keys() if k != FISSION_SINK_KEY and k[0] >= 1
                and self.rows[self.head(k)].mean_life_s != 0.0]


def zas_code(key):
    Z, A, state = key
    return Z * 10000 + state * 1000 + A




# Element symbols by Z (0: the free neutron).
SYMBOLS = ("n H He Li Be B C N O F Ne Na Mg Al Si P S Cl Ar K Ca Sc Ti V Cr Mn Fe Co Ni Cu "
           "Zn Ga Ge As Se Br Kr Rb Sr Y Zr Nb Mo Tc Ru Rh Pd Ag Cd In Sn Sb Te I Xe Cs Ba "
           "La Ce Pr Nd Pm Sm Eu Gd Tb Dy Ho Er Tm Yb Lu Hf Ta W Re Os Ir Pt Au Hg Tl Pb Bi "
           "Po At Rn Fr Ra Ac Th Pa U Np Pu Am Cm Bk Cf Es Fm Md No Lr Rf Db Sg Bh Hs Mt "
           "Ds").split()


def nuclide_name(key):
    Z, A, state = key
    symbol = SYMBOLS[Z] if Z < len(SYMBOLS) else "Z%d" % Z
    return "%s-%d%s" % (symbol, A, "m" * state)


def parse_name(text):
    """'U-238', 'Pa-234m', 'Ta-180mm' or 'Z,A,state' as a key."""
    if "," in text:
        Z, A, state = (int(v) for v in text.split(","))
        return (Z, A, state)
    symbol, rest = text.split("-")
    state = len(rest) - len(rest.rstrip("m"))
    lowered = [s.lower() for s in SYMBOLS]
    return (lowered.index(symbol.lower()), int(rest.rstrip("m")), state)

"""The rules that turn an ENDF decay mode (RTYP digits, RFS) into a decay branch
of the nuclide table and into a decay-mode code."""

from __future__ import annotations

import dataclasses
import re

# A branch whose dZ reaches this marks fission; its daughter is the fission sink.
FISSION_DZ = 1000

# One step of a decay per RTYP digit: (name, dA, dZ). Digit 6 is fission.
STEPS = {
    "1": ("beta-", 0, +1),
    "2": ("electron capture / beta+", 0, -1),
    "3": ("isomeric transition", 0, 0),
    "4": ("alpha", -4, -2),
    "5": ("neutron", -1, 0),
    "6": ("fission", 0, 0),
    "7": ("proton", -1, -1),
}
FISSION_DIGIT = "6"


@dataclasses.dataclass(frozen=True)
class Branch:
    dA: int
    dZ: int
    dstate: int
    percent: float

    @property
    def is_fission(self) -> bool:
        return self.dZ >= FISSION_DZ


ZERO_BRANCH = Branch(0, 0, 0, 0.0)


def steps_of(rtyp: str) -> str:
    digits = rtyp.replace(".", "")
    for d in digits:
        if d not in STEPS:
            raise ValueError(f"RTYP {rtyp}: no decay step {d}")
    return digits


def branch_of(rtyp: str, rfs: int, liso: int, branching: float) -> Branch:
    """The table branch of a decay mode: the digits' steps add up left to right; any
    fission step makes a fission branch (dZ +1000, dA 0, dstate 0)."""
    digits = steps_of(rtyp)
    percent = 100.0 * branching
    if FISSION_DIGIT in digits:
        return Branch(0, FISSION_DZ, 0, percent)
    dA = sum(STEPS[d][1] for d in digits)
    dZ = sum(STEPS[d][2] for d in digits)
    return Branch(dA, dZ, rfs - liso, percent)


# Modes with a code whatever the daughter's state. The codes are 1..20 and no
# others (hosts index their own name tables by them), so multiplicities fold
# into the code of their kind: two neutrons into 14, several delayed neutrons
# into 9, several beta+-delayed protons into 6. The branch keeps the daughter
# the data give; nothing derives a daughter from a mode code.
_FIXED_CODES = {
    "6": 1,     # spontaneous fission
    "7.7": 5,   # two-proton emission
    "7": 10,    # proton emission
    "2.4": 11,  # beta+-delayed alpha
    "1.4": 12,  # beta--delayed alpha
    "5": 14,    # neutron emission
    "5.5": 14,  # two-neutron emission
    "1.1": 15,  # double beta-
    "2.6": 20,  # electron-capture-delayed fission
}
_BETA_MINUS_N = re.compile(r"^1\.5+$")  # beta- then one or more neutrons
_BETA_PLUS_P = re.compile(r"^2\.7+$")   # EC / beta+ then one or more protons
_BY_DAUGHTER_STATE = {
    "1": {0: 7, 1: 8, 2: 18},   # beta-
    "2": {0: 3, 1: 13, 2: 17},  # electron capture / beta+
}
LARGEST_MODE_CODE = 20


def mode_code(rtyp: str, rfs: int, liso: int) -> int:
    """The decay-mode code (1..20) of a mode. Raises ValueError for a mode that no
    code fits, so that the generator stops rather than invent a code."""
    steps_of(rtyp)
    if rtyp in _FIXED_CODES:
        return _FIXED_CODES[rtyp]
    if _BETA_MINUS_N.match(rtyp):
        return 9
    if _BETA_PLUS_P.match(rtyp):
        return 6
    if rtyp in _BY_DAUGHTER_STATE:
        codes = _BY_DAUGHTER_STATE[rtyp]
        if rfs not in codes:
            raise ValueError(f"RTYP {rtyp} to daughter state {rfs}")
        return codes[rfs]
    if rtyp == "4":
        return 2 if rfs == 0 else 19
    if rtyp == "3":
        if liso == 1:
            return 4
        if liso == 2:
            return 16
        raise ValueError(f"isomeric transition from state {liso}")
    raise ValueError(f"RTYP {rtyp} ({describe_mode(rtyp)}) fits no decay-mode code 1.."
                     f"{LARGEST_MODE_CODE}; give it a code in tools/rpcalc_tables/decay_rules.py")


def describe_mode(rtyp: str) -> str:
    """Words for a mode, e.g. 2.77: electron capture / beta+ followed by emission of
    2 protons (for messages)."""
    digits = steps_of(rtyp)
    first = STEPS[digits[0]][0]
    rest: list[str] = []
    i = 1
    while i < len(digits):
        j = i
        while j < len(digits) and digits[j] == digits[i]:
            j += 1
        name, count = STEPS[digits[i]][0], j - i
        rest.append(name if count == 1 else f"{count} {name}s")
        i = j
    if not rest:
        return first
    return f"{first} followed by emission of {', then '.join(rest)}"

"""Python exceptions for the library's result codes (friendly layer only)."""

# What each code means, by export where the meaning depends on it.
_MEANINGS = {
    -2: "the nuclide key is out of range or names no nuclide",
    -3: "the amount is not a finite number greater than 0",
    -4: "the number of time points is outside 1..1000",
    -5: "the first time is after the last time, or a time is negative",
    -6: "the settings differ from those of the accumulated inventory (the inventory has "
        "been cleared)",
    -7: "the computed value is negative",
    -8: "the inventory's mass balance check failed",
    -9: "the photon energy is not greater than 0 or above the coefficient table",
    -10: "the photon energy is below the coefficient table, or the depth is outside the "
         "buildup table",
    -11: "the value is out of range (shield density, buildup table dimension, Taylor slot), "
         "or no shield is loaded",
    -12: "too many shield components, or a table dimension out of range",
    -13: "no shield is loaded, a buildup factor or energy is not greater than 0",
    -14: "no buildup table is loaded, or the interpolated value would overflow",
    12: "more than 999 nuclides met in one call, or the inventory would exceed 300 nuclides",
    93: "the decay tree holds more than 300 nuclides or a path of more than 100 members",
    98: "the parent or a nuclide of its decay tree has no table entry",
}

# A sum over mixture or shield components carries each failing component's
# code multiplied by its weight, which need not be a whole number.
_WEIGHTED = ("a component failed: its code, multiplied by its weight, is part of the sum "
             "(-2 a material row without data, -9 or -10 an energy outside its table)")

# Exports whose -2 is about a material row, not a nuclide.
MATERIAL_EXPORTS = ("GETELEM_ATTEN", "GETELEM_ATTEN_ENG", "GETMAT_ATTEN", "GETMAT_ATTEN_ENG",
                    "PHOTONATTEN", "PHOTONENGABS")

_BY_EXPORT = {
    **{(export, -2): "a material row is outside 1..154 or holds no data"
       for export in MATERIAL_EXPORTS},
    ("GETMAT_ATTEN", -9): "an energy is not greater than 0 or above the coefficient table, "
                          "or more than 100 components",
    ("GETMAT_ATTEN_ENG", -9): "an energy is not greater than 0 or above the coefficient "
                              "table, or more than 100 components",
    ("GETGAMMA", -2): "the nuclide key names no nuclide (or the inventory is empty or holds "
                      "a code that names none)",
    ("GETPHOTONS", -2): "the nuclide key names no nuclide (or the inventory is empty or holds "
                        "a code that names none)",
    ("PHOTONATTEN", -11): "no shield is loaded",
    ("GETMFP", -11): "no shield is loaded",
    ("GETATTEN", -13): "no shield is loaded",
    ("PHOTONENGABS", -13): "no shield is loaded",
    ("LOAD_SHIELD", -11): "the shield density is not greater than 0",
    ("LOAD_SHIELD", -12): "100 or more shield components (at most 99)",
    ("LOAD_BUILDUPT", -11): "a table dimension is above 500",
    ("LOAD_BUILDUPT", -12): "a table dimension is below 3",
    ("LOAD_BUILDUPT", -13): "a buildup factor is not greater than 0",
    ("GETBUILDUP", -13): "the energy is not greater than 0",
    ("GETBUILDUP", -10): "the depth is negative or beyond the loaded table",
    ("GETBUILDUP", -14): "no buildup table is loaded, or the value would overflow",
    ("LOAD_TAYLORS", -11): "the slot is outside 0..100",
    ("LOAD_TAYLORS", -12): "more than 500 coefficients",
    ("GETIDXTAB", -2): "the sort's stack of pending subranges is full",
    ("GETATTEN", -9): "more than 100 lines above the energy floor",
    ("GETGAMMA", -9): "more than 999 lines in the inventory spectrum",
    ("GETPHOTONS", -9): "more than 999 lines in the inventory spectrum",
}


class RpcalcError(Exception):
    """A library call failed; code is the library's result code."""

    def __init__(self, export, code, subject=None, meaning=None):
        self.export = export
        self.code = code
        self.subject = subject
        if meaning is not None:
            pass  # the library's own words (the stateless functions' statuses)
        elif isinstance(code, float) and not code.is_integer():
            meaning = _WEIGHTED
        else:
            meaning = _BY_EXPORT.get((export, code), _MEANINGS.get(code, "unknown result code"))
        about = f" for {subject}" if subject is not None else ""
        super().__init__(f"{export}{about} failed with code {code}: {meaning}")


class NuclideNotFound(RpcalcError, LookupError):
    """The nuclide key is out of range or names no nuclide of the tables."""


class NuclideNameError(RpcalcError, ValueError):
    """A text is not a nuclide name: not of the forms the library reads, or
    of an unknown element."""


class EnergyOutOfRange(RpcalcError, ValueError):
    """The photon energy is outside the coefficient table."""


class NoShieldLoaded(RpcalcError):
    """A shield export was called before a shield was loaded."""


class NoBuildupTable(RpcalcError):
    """GETBUILDUP was called with no buildup table loaded."""


class InventoryError(RpcalcError):
    """DECAY failed; the inventory is as the code says."""


class InvalidArgument(RpcalcError, ValueError):
    """A stateless function refused an argument (an amount, unit, time,
    energy floor or line kind)."""


def error_for(export, code, subject=None):
    """The exception that stands for code returned by export."""
    if export == "DECAY":
        kind = NuclideNotFound if code in (-2, 98) else InventoryError
    elif code == -2 and export != "GETIDXTAB" and export not in MATERIAL_EXPORTS:
        kind = NuclideNotFound
    elif code in (-9, -10) and export not in ("GETBUILDUP", "GETATTEN", "GETGAMMA",
                                              "GETPHOTONS"):
        # For those -9 means a list too long, -10 a depth out of range.
        kind = EnergyOutOfRange
    elif (export, code) in (("PHOTONATTEN", -11), ("GETMFP", -11), ("GETATTEN", -13),
                            ("PHOTONENGABS", -13)):
        kind = NoShieldLoaded
    elif (export, code) == ("GETBUILDUP", -14):
        kind = NoBuildupTable
    else:
        kind = RpcalcError
    return kind(export, code, subject)

"""The friendly layer's exceptions for the library's result codes."""
import re
from pathlib import Path

import pytest

from rpcalc import errors

CASES = [
    ("HALFLIFE", -2, errors.NuclideNotFound, "names no nuclide"),
    ("GETSV", -2, errors.NuclideNotFound, "names no nuclide"),
    ("GETGAMMA", -2, errors.NuclideNotFound, "inventory"),
    ("DECAY", 98, errors.NuclideNotFound, "no table entry"),
    ("DECAY", -2, errors.NuclideNotFound, "names no nuclide"),
    ("DECAY", -6, errors.InventoryError, "cleared"),
    ("DECAY", 93, errors.InventoryError, "300 nuclides"),
    ("DECAY", 12, errors.InventoryError, "999 nuclides"),
    ("GETSV", -7, errors.RpcalcError, "negative"),
    ("GETMCNPWT", -7, errors.RpcalcError, "negative"),
    ("GETELEM_ATTEN", -2, errors.RpcalcError, "material row"),
    ("GETELEM_ATTEN", -9, errors.EnergyOutOfRange, "photon energy"),
    ("GETELEM_ATTEN_ENG", -10, errors.EnergyOutOfRange, "below the coefficient table"),
    ("GETMAT_ATTEN", -9, errors.EnergyOutOfRange, "100 components"),
    ("GETATTEN", -9, errors.RpcalcError, "100 lines"),
    ("GETPHOTONS", -9, errors.RpcalcError, "999 lines"),
    ("GETIDXTAB", -2, errors.RpcalcError, "stack"),
    ("PHOTONATTEN", -11, errors.NoShieldLoaded, "no shield"),
    ("GETMFP", -11, errors.NoShieldLoaded, "no shield"),
    ("GETATTEN", -13, errors.NoShieldLoaded, "no shield"),
    ("PHOTONENGABS", -13, errors.NoShieldLoaded, "no shield"),
    ("GETBUILDUP", -14, errors.NoBuildupTable, "no buildup table"),
    ("GETBUILDUP", -10, errors.RpcalcError, "depth"),
    ("GETBUILDUP", -13, errors.RpcalcError, "energy"),
    ("LOAD_SHIELD", -11, errors.RpcalcError, "density"),
    ("LOAD_SHIELD", -12, errors.RpcalcError, "99"),
    ("LOAD_BUILDUPT", -13, errors.RpcalcError, "buildup factor"),
    ("LOAD_TAYLORS", -11, errors.RpcalcError, "slot"),
]


@pytest.mark.parametrize("export,code,kind,words", CASES)
def test_each_code_gets_its_exception(export, code, kind, words):
    error = errors.error_for(export, code, "Co-60")
    assert type(error) is kind
    assert isinstance(error, errors.RpcalcError)
    assert (error.export, error.code, error.subject) == (export, code, "Co-60")
    message = str(error)
    assert message.startswith(f"{export} for Co-60 failed with code {code}: ")
    assert words in message


def test_material_codes_are_not_nuclide_errors():
    for export in errors.MATERIAL_EXPORTS:
        assert not isinstance(errors.error_for(export, -2), errors.NuclideNotFound)


def test_an_unknown_code_still_raises_with_the_code():
    error = errors.error_for("GETDOSE", -99)
    assert type(error) is errors.RpcalcError
    assert "-99" in str(error)


def _documented_codes():
    """(export, code) for every code an export's block in the header names;
    "the same" blocks take the codes of the export before them."""
    header = (Path(__file__).resolve().parents[2] / "include" / "rpcalc.h").read_text()
    found = []
    previous = []
    for block in re.finditer(r"/\*((?:(?!\*/).)*)\*/\s*RPCALC_API\s+\w+\s+([A-Z_]+)\s*\(",
                             header, re.S):
        comment, export = block.groups()
        codes = {int(code) for code in re.findall(r"(?<![\w.])(-\d+)\b", comment)}
        if not codes and ("the same" in comment or "as GETGAMMA" in comment):
            codes = previous
        if export == "DECAY":
            codes |= {int(code) for code in re.findall(r"\b(12|93|98)\b", comment)}
        found.extend((export, code) for code in sorted(codes))
        previous = codes
    return found


DOCUMENTED = _documented_codes()


def test_the_header_lists_codes_for_the_exports_that_fail():
    exports = {export for export, _ in DOCUMENTED}
    assert {"DECAY", "GETPHOTONS", "GETEXPOSURE", "GETMAT_ATTEN_ENG", "LOAD_BUILDUPT"} <= exports
    # The parser reads both signs from DECAY's block.
    assert {-2, -3, -4, 12, 93, 98} <= {code for export, code in DOCUMENTED if export == "DECAY"}


@pytest.mark.parametrize("export,code", DOCUMENTED)
def test_every_documented_code_has_a_meaning(export, code):
    error = errors.error_for(export, code)
    assert isinstance(error, errors.RpcalcError)
    assert "unknown result code" not in str(error)


def test_a_weighted_component_code_is_explained():
    # A failing component with weight 0.675 adds -2 * 0.675 to the sum.
    error = errors.error_for("GETATTEN", -1.35)
    assert "weight" in str(error)

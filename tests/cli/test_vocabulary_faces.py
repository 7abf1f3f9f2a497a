"""One vocabulary: the same texts through the library (rpcalc_nuclide_parse,
rpcalc_parse_value), the command-line tool and the Python package give the
same keys and values, or the same refusal."""
import importlib
import os
import re
import sys

import pytest

from cli_library import capi

PYTHON_PACKAGE = os.path.join(os.path.dirname(__file__), "..", "..", "python")

SYNTAX, ELEMENT, UNKNOWN = (capi.RPCALC_ERROR_NAME_SYNTAX, capi.RPCALC_ERROR_UNKNOWN_ELEMENT,
                            capi.RPCALC_ERROR_UNKNOWN_NUCLIDE)

# (text, key or the status of its refusal)
NAMES = [
    ("Co-60", (27, 60, 0)), ("co60", (27, 60, 0)), ("CO60", (27, 60, 0)), ("60Co", (27, 60, 0)),
    ("Cobalt-60", (27, 60, 0)), ("cobalt 60", (27, 60, 0)), ("Co 60", (27, 60, 0)),
    ("Caesium-137", (55, 137, 0)), ("Cesium-137", (55, 137, 0)), ("Tc-99m", (43, 99, 1)),
    ("99mTc", (43, 99, 1)), ("Am-242m1", (95, 242, 1)), ("Sb-126m2", (51, 126, 2)),
    ("Am-242n", (95, 242, 2)), ("Sb-124n", (51, 124, 2)), (" Ba-137m ", (56, 137, 1)),
    ("aluminium-26", (13, 26, 0)), ("Aluminum-26", (13, 26, 0)), ("sulphur-35", (16, 35, 0)),
    ("", SYNTAX), ("Co", SYNTAX), ("60", SYNTAX), ("Co-60x", SYNTAX), ("Co--60", SYNTAX),
    ("Co-60 m", SYNTAX), ("Xx-60", ELEMENT), ("Cobolt-60", ELEMENT), ("Co-99", UNKNOWN),
    ("Co-60n", UNKNOWN), ("Tc-98n", UNKNOWN), ("Co-6000", UNKNOWN),
]


@pytest.fixture(scope="module")
def package():
    os.environ["RPCALC_LIBRARY"] = os.environ["RPCALC_LIB"]
    sys.path.insert(0, PYTHON_PACKAGE)
    try:
        return importlib.import_module("rpcalc")
    finally:
        sys.path.remove(PYTHON_PACKAGE)


def library_face(lib, text):
    key = capi.CNuclide()
    lib.rpcalc_nuclide_parse.restype = capi.ctypes.c_int
    status = lib.rpcalc_nuclide_parse(text.encode(), capi.ctypes.byref(key))
    return (key.z, key.a, key.state) if status == capi.RPCALC_OK else status


STATES = {"ground state": 0, "first isomer": 1, "second isomer": 2}


def cli_face(rpcalc, text):
    result = rpcalc("info", text)
    if result.status == 0:
        found = re.search(r"Z (\d+), A (\d+), (ground state|first isomer|second isomer)",
                          result.out)
        return int(found.group(1)), int(found.group(2)), STATES[found.group(3)]
    assert result.status == 2, result.err
    if "cannot read nuclide" in result.err:
        return SYNTAX
    if "unknown element" in result.err:
        return ELEMENT
    assert "unknown nuclide" in result.err, result.err
    return UNKNOWN


def python_face(package, text):
    try:
        target = package.Nuclide.parse(text)
    except package.errors.NuclideNameError as error:
        return error.code
    except package.NuclideNotFound:
        return UNKNOWN
    try:
        package.half_life(target)  # a key the tables lack is refused by the call
    except package.NuclideNotFound:
        return UNKNOWN
    return target.key


@pytest.mark.parametrize("text,expected", NAMES, ids=[repr(text) for text, _ in NAMES])
def test_every_face_reads_a_name_alike(lib, rpcalc, package, text, expected):
    assert library_face(lib, text) == expected
    assert cli_face(rpcalc, text) == expected
    assert python_face(package, text) == expected


def test_the_free_neutron(lib, rpcalc, package):
    # The library and Python read "n" as the free neutron; the tool's
    # commands, which take nuclides the 33 exports hold, say what it is.
    assert library_face(lib, "n") == (0, 1, 0)
    assert package.Nuclide.parse("n").key == (0, 1, 0)
    result = rpcalc("info", "n")
    assert result.status == 2 and "free neutron" in result.err


# (text, value in the library's unit) of amounts and times; None: refused.
VALUES = [
    ("1 GBq", 1e9), ("10 mCi", 3.7e8), ("120 dpm", 2.0), ("5 ug", 5e-6), ("2.5kg", 2500.0),
    ("30 y", 30 * 365.25 * 86400), ("6 mo", 365.25 * 86400 / 2), ("90 min", 5400.0),
    ("1 mbq", None), ("-1 g", None), ("1e999 g", None), ("1 lb", None), ("g", None),
]


@pytest.mark.parametrize("text,expected", VALUES, ids=[text for text, _ in VALUES])
def test_every_face_reads_a_value_alike(lib, rpcalc, package, text, expected):
    kinds = capi.RPCALC_VALUE_ACTIVITY | capi.RPCALC_VALUE_MASS | capi.RPCALC_VALUE_TIME
    value = capi.CValue()
    lib.rpcalc_parse_value.restype = capi.ctypes.c_int
    status = lib.rpcalc_parse_value(text.encode(), kinds, capi.ctypes.byref(value))
    # The tool's convert prints the value in the library's unit when asked.
    unit = {capi.RPCALC_VALUE_ACTIVITY: "Bq", capi.RPCALC_VALUE_MASS: "g",
            capi.RPCALC_VALUE_TIME: "s"}.get(value.kind, "s")
    converted = rpcalc("convert", text, unit)
    try:
        python = (package.units.seconds(text) if unit == "s" and status == 0
                  else package.units.amount(text)[0])
    except ValueError:
        python = None
    if expected is None:
        assert status != capi.RPCALC_OK
        assert converted.status == 2
        assert python is None
        return
    assert status == capi.RPCALC_OK and value.value == pytest.approx(expected, rel=1e-15)
    assert converted.status == 0, converted.err
    assert float(converted.out.split()[0]) == pytest.approx(expected, rel=1e-5)
    assert python == pytest.approx(expected, rel=1e-15)

"""The package's one declaration of the stateless interface (rpcalc.capi)
against include/rpcalc_api.h: a C probe, written from the header's own
struct, enum and #define lists and compiled with the machine's C compiler,
prints sizeof and offsetof of every struct and the value of every limit and
enumerator, and each must match the ctypes declarations. The header's
function list must match the signatures, argument for argument."""
import ctypes
import re
import shutil
import subprocess
from pathlib import Path

import pytest

from rpcalc import capi

HEADER = Path(__file__).resolve().parents[2] / "include" / "rpcalc_api.h"


def _header_text():
    if not HEADER.is_file():
        pytest.skip(f"no {HEADER}: the tests run outside the project's tree")
    return re.sub(r"/\*.*?\*/", " ", HEADER.read_text(), flags=re.S)


def _structs(text):
    """{struct name: [field names in order]}"""
    found = {}
    for match in re.finditer(r"typedef struct (\w+) \{(.*?)\} (\w+);", text, flags=re.S):
        assert match.group(1) == match.group(3)
        fields = []
        for declaration in match.group(2).split(";"):
            declaration = declaration.strip()
            if declaration:
                fields.append(re.search(r"(\w+)\s*(\[[^\]]*\])?$", declaration).group(1))
        found[match.group(1)] = fields
    return found


def _enumerators(text):
    """{enum name: {enumerator: value text}}"""
    found = {}
    for match in re.finditer(r"enum (\w+) \{(.*?)\}", text, flags=re.S):
        items = {}
        for item in match.group(2).split(","):
            item = item.strip()
            if item:
                name, _, value = item.partition("=")
                items[name.strip()] = value.strip()
        found[match.group(1)] = items
    return found


def _limits(text):
    return [name for name, value in re.findall(r"#define (RPCALC_\w+) +(\S+)", text)
            if re.fullmatch(r"-?\d+", value)]


def _functions(text):
    """{function name: argument count}"""
    found = {}
    for match in re.finditer(r"RPCALC_API [^;{]*?\b(rpcalc_\w+)\s*\(([^)]*)\)\s*;", text):
        arguments = match.group(2).strip()
        found[match.group(1)] = 0 if arguments in ("", "void") else arguments.count(",") + 1
    return found


def _probe_source(structs, names):
    lines = ["#include <stddef.h>", "#include <stdio.h>", '#include "rpcalc_api.h"',
             "int main(void) {"]
    for struct, fields in structs.items():
        lines.append(f'    printf("size {struct} %zu\\n", sizeof({struct}));')
        for field in fields:
            lines.append(f'    printf("offset {struct}.{field} %zu\\n", '
                         f"offsetof({struct}, {field}));")
    for name in names:
        lines.append(f'    printf("value {name} %lld\\n", (long long)({name}));')
    lines += ["    return 0;", "}"]
    return "\n".join(lines) + "\n"


@pytest.fixture(scope="module")
def probed(tmp_path_factory):
    """(structs, enumerators, limits, functions, probe output as a dict)."""
    text = _header_text()
    compiler = next((c for c in ("cc", "gcc", "clang") if shutil.which(c)), None)
    if compiler is None:
        pytest.skip("no C compiler to build the layout probe")
    structs, enums, limits = _structs(text), _enumerators(text), _limits(text)
    names = limits + [name for items in enums.values() for name in items]
    folder = tmp_path_factory.mktemp("layout_probe")
    (folder / "probe.c").write_text(_probe_source(structs, names))
    subprocess.run([compiler, "-std=c11", "-Wall", "-Werror", f"-I{HEADER.parent}", "-o",
                    str(folder / "probe"), str(folder / "probe.c")], check=True)
    output = subprocess.run([str(folder / "probe")], check=True, capture_output=True,
                            text=True).stdout
    values = {}
    for line in output.splitlines():
        kind, name, value = line.split()
        values[(kind, name)] = int(value)
    return structs, enums, limits, _functions(text), values


def test_the_header_is_read_whole(probed):
    # The parse itself: a header change that hid structs or enums from it
    # would make the other tests vacuous.
    structs, enums, limits, functions, _ = probed
    assert {"rpcalc_nuclide", "rpcalc_layer", "rpcalc_dose_options"} <= set(structs)
    assert {"rpcalc_status", "rpcalc_quantity"} <= set(enums)
    assert "RPCALC_MAX_LAYERS" in limits and "RPCALC_API_VERSION" in limits
    assert functions["rpcalc_dose_rate"] == 10


def test_every_struct_has_one_binding_of_its_size_and_offsets(probed):
    structs, _, _, _, values = probed
    assert set(capi.STRUCTS) == set(structs)
    for struct, fields in structs.items():
        binding = capi.STRUCTS[struct]
        assert [name for name, _ in binding._fields_] == fields, struct
        assert ctypes.sizeof(binding) == values[("size", struct)], struct
        for field in fields:
            assert getattr(binding, field).offset == values[("offset", f"{struct}.{field}")], \
                f"{struct}.{field}"


def test_every_limit_and_enumerator_has_the_header_value(probed):
    _, enums, limits, _, values = probed
    for name in limits:
        assert getattr(capi, name) == values[("value", name)], name
    statuses = {name: values[("value", name)] for name in enums["rpcalc_status"]}
    assert capi.STATUSES == statuses
    others = {name: values[("value", name)]
              for enum, items in enums.items() if enum != "rpcalc_status" for name in items}
    assert capi.ENUMS == others


def test_every_status_is_raised_as_one_kind_of_error(probed):
    # The statuses the package maps to NuclideNotFound or InvalidArgument are
    # real ones and disjoint; every other error raises RpcalcError.
    statuses = set(capi.STATUSES.values())
    assert capi.NUCLIDE_STATUSES <= statuses and capi.ARGUMENT_STATUSES <= statuses
    assert not capi.NUCLIDE_STATUSES & capi.ARGUMENT_STATUSES
    assert capi.RPCALC_OK not in capi.NUCLIDE_STATUSES | capi.ARGUMENT_STATUSES


def test_every_function_has_a_signature_of_its_argument_count(probed):
    *_, functions, _ = probed
    assert set(capi.SIGNATURES) == set(functions)
    for name, count in functions.items():
        assert len(capi.SIGNATURES[name][1]) == count, name

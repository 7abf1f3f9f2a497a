"""The header, the Python binding and the libraries' export tables list the
same 33 exports, with the same signatures in the header and the binding; the
rpcalc_ functions of the stateless interface's header are exported too, and
nothing else is."""
import os
import re
import shutil
import subprocess
from pathlib import Path

import pytest

from rpcalc import raw

ROOT = Path(__file__).resolve().parents[2]
HEADER = ROOT / "include" / "rpcalc.h"
API_HEADER = ROOT / "include" / "rpcalc_api.h"
EXPORT_COUNT = 33

C_TYPES = {
    "int": raw.c_int,
    "double": raw.c_double,
    "int*": raw.int_array,
    "double*": raw.double_array,
}


def header_text():
    text = HEADER.read_text()
    text = re.sub(r"/\*.*?\*/", " ", text, flags=re.S)
    return re.sub(r"//[^\n]*", " ", text)


def header_prototypes():
    """name -> (result, [argument types]) of the extern "C" block."""
    text = header_text()
    block = text[text.index('extern "C" {'):text.index("namespace MathFuncs")]
    prototypes = {}
    for result, name, arguments in re.findall(
            r"RPCALC_API\s+(int|double)\s+([A-Z_]+)\s*\(([^)]*)\)\s*;", block):
        types = []
        for argument in arguments.split(","):
            argument = " ".join(argument.replace("const", " ").split())
            if argument in ("void", ""):
                continue
            base = argument.split()[0]
            types.append(base + ("*" if "*" in argument else ""))
        prototypes[name] = (result, types)
    return prototypes


def api_functions():
    """Names of the functions the stateless interface's header declares."""
    text = re.sub(r"/\*.*?\*/", " ", API_HEADER.read_text(), flags=re.S)
    names = re.findall(r"RPCALC_API\s+[A-Za-z_][A-Za-z0-9_ ]*?[\s*]+(rpcalc_[a-z0-9_]+)\s*\(", text)
    assert len(names) == len(set(names)), "a function declared twice"
    return sorted(names)


def is_api_name(name):
    return name.startswith("rpcalc_")


def test_the_api_header_declares_its_functions():
    assert "rpcalc_strerror" in api_functions()
    assert "rpcalc_nuclide_parse" in api_functions()


def header_class_members():
    text = header_text()
    body = text[text.index("class RPCALC_API MyMathFuncs"):]
    body = body[:body.index("};")]
    return re.findall(r"static\s+(?:int|double)\s+([A-Z_]+)\s*\(", body)


def test_the_header_declares_33_exports():
    assert len(header_prototypes()) == EXPORT_COUNT


def test_the_binding_lists_the_header_exports_in_order():
    assert list(raw.EXPORTS) == list(header_prototypes())


def test_the_binding_has_the_header_signatures():
    for name, (result, arguments) in header_prototypes().items():
        bound_result, bound_arguments = raw.EXPORTS[name]
        assert bound_result is C_TYPES[result], name
        assert list(bound_arguments) == [C_TYPES[argument] for argument in arguments], name


def test_the_class_members_are_the_seven_of_the_header():
    assert sorted(raw.CLASS_MEMBERS) == sorted(header_class_members())
    assert len(raw.CLASS_MEMBERS) == 7


def def_file_exports():
    """(plain names, {alias: target}) of the module-definition file."""
    text = (ROOT / "src" / "frame" / "rpcalc.def").read_text().split("EXPORTS", 1)[1]
    plain, aliases = [], {}
    for line in text.splitlines():
        line = line.split(";", 1)[0].strip()
        if not line:
            continue
        if "=" in line:
            alias, target = (part.strip().strip('"') for part in line.split("=", 1))
            aliases[alias] = target
        else:
            plain.append(line)
    return plain, aliases


def msvc_member(name):
    """The member name of an MSVC-mangled MathFuncs::MyMathFuncs member."""
    match = re.match(r"\?([A-Z_]+)@MyMathFuncs@MathFuncs@@S", name)
    return match.group(1) if match else None


def test_the_def_file_lists_the_header_exports():
    plain, aliases = def_file_exports()
    assert [name for name in plain if not is_api_name(name)] == list(header_prototypes())
    assert sorted(name for name in plain if is_api_name(name)) == api_functions()
    # Each MSVC name of a class member stands for the plain export of that name.
    assert sorted(msvc_member(alias) for alias in aliases) == sorted(header_class_members())
    assert all(msvc_member(alias) == target for alias, target in aliases.items())


def demangled_members(names):
    """Names of MathFuncs::MyMathFuncs members among mangled symbols."""
    members = set()
    for name in names:
        match = re.match(r"_ZN9MathFuncs11MyMathFuncs(\d+)([A-Z_]+)E", name)
        if match and len(match.group(2)) == int(match.group(1)):
            members.add(match.group(2))
    return members


def test_the_shared_library_exports_exactly_the_header_names(lib):
    nm = shutil.which("nm")
    if nm is None:
        pytest.fail("nm (binutils) is needed to read the export table")
    output = subprocess.run([nm, "-D", "--defined-only", lib.path], capture_output=True,
                            text=True, check=True).stdout
    symbols = [line.split()[-1] for line in output.splitlines()
               if len(line.split()) == 3 and line.split()[1] in "TW"]
    plain = sorted(name for name in symbols if not name.startswith("_Z") and not is_api_name(name))
    assert plain == sorted(header_prototypes())
    assert sorted(name for name in symbols if is_api_name(name)) == api_functions()
    assert demangled_members(symbols) == set(header_class_members())
    # Nothing else leaks out of the library (hidden visibility).
    assert sorted(name for name in symbols if name.startswith("_Z")
                  and not name.startswith("_ZN9MathFuncs11MyMathFuncs")) == []


def dll_exports(path):
    objdump = shutil.which("x86_64-w64-mingw32-objdump") or shutil.which("objdump")
    output = subprocess.run([objdump, "-p", str(path)], capture_output=True, text=True,
                            check=True).stdout
    table = output.split("[Ordinal/Name Pointer] Table", 1)[1]
    names = []
    for line in table.splitlines()[1:]:
        match = re.match(r"\s*\[\s*\d+\]\s+(\S+)", line)
        if not match:
            break
        names.append(match.group(1))
    return names


def test_the_dll_exports_exactly_the_header_names():
    """Needs the cross-built rpcalc.dll; the Windows step builds it first."""
    path = os.environ.get("RPCALC_DLL")
    if not path:
        pytest.skip("RPCALC_DLL is not set (no cross-built rpcalc.dll)")
    names = dll_exports(path)
    plain = sorted(name for name in names
                   if not name.startswith(("_Z", "?")) and not is_api_name(name))
    assert plain == sorted(header_prototypes())
    assert sorted(name for name in names if is_api_name(name)) == api_functions()
    # The class members under their g++ and their MSVC names.
    assert demangled_members(names) == set(header_class_members())
    msvc = sorted(msvc_member(name) for name in names if name.startswith("?"))
    assert msvc == sorted(header_class_members())
    assert len(names) == EXPORT_COUNT + 2 * len(header_class_members()) + len(api_functions())


def test_the_dll_runs_our_load_notification():
    """Our DllMain, not the runtime's empty default, is linked: the DLL
    imports DisableThreadLibraryCalls."""
    path = os.environ.get("RPCALC_DLL")
    if not path:
        pytest.skip("RPCALC_DLL is not set (no cross-built rpcalc.dll)")
    objdump = shutil.which("x86_64-w64-mingw32-objdump") or shutil.which("objdump")
    output = subprocess.run([objdump, "-p", str(path)], capture_output=True, text=True,
                            check=True).stdout
    imports = output.split("The Import Tables", 1)[1].split("The Export Tables", 1)[0]
    assert re.search(r"\bDisableThreadLibraryCalls\b", imports)


def csharp_declarations():
    """name -> (result, [argument types]) of the C# declarations."""
    text = (ROOT / "tests" / "hosts" / "csharp" / "Rpcalc.cs").read_text()
    types = {"int": "int", "double": "double", "int[]": "int*", "double[]": "double*"}
    declarations = {}
    for result, name, arguments in re.findall(
            r"public static extern (int|double) ([A-Z_]+)\(([^)]*)\);", text):
        listed = []
        for argument in arguments.split(","):
            argument = re.sub(r"\[(In|Out)(, *(In|Out))?\]", "", argument).split()
            if argument:
                listed.append(types[argument[0]])
        declarations[name] = (result, listed)
    return declarations


def test_the_csharp_declarations_match_the_header():
    assert list(csharp_declarations().items()) == list(header_prototypes().items())

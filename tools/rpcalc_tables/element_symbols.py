"""The element symbols of Z 0..110, read from the names of the decay files
(dec-ZZZ_Sy_AAA.endf), so that the library can read and write nuclide names."""

from __future__ import annotations

import pathlib

from . import decay_model, emit_cpp
from .nuclide_builder import DECAY_DIR
from .output import BuildOutput, DataError

# The key space of the nuclide index: Z 0 (the neutron) .. 110.
Z_MAX = 110


def symbols_of(paths: list[pathlib.Path]) -> dict[int, str]:
    """Z -> symbol of every file name; two symbols for one Z are an error."""
    found: dict[int, str] = {}
    for path in paths:
        match = decay_model.FILE_NAME.match(path.name)
        if not match:
            raise DataError(f"{path.name}: file name is not dec-ZZZ_Sy_AAA[mN].endf")
        z, symbol = int(match.group(1)), match.group(2)
        if found.setdefault(z, symbol) != symbol:
            raise DataError(f"{path.name}: Z {z} is {found[z]} in other file names")
    return found


def emit(sources: list[str], symbols: dict[int, str]) -> str:
    items = [f'"{symbols[z]}"' for z in range(Z_MAX + 1)]
    body = emit_cpp._chunks(items, 10)
    return (emit_cpp.banner(sources) + "// clang-format off\n"
            '#include "data/element_symbols.h"\n\n'
            "namespace rpcalc::data::generated {\n\n"
            "// Symbol of element Z at position Z; position 0 the neutron's file symbol.\n"
            f"const char ELEMENT_SYMBOLS[{Z_MAX + 1}][4] = {{\n{body}}};\n\n"
            "} // namespace rpcalc::data::generated\n")


def build(data_dir: pathlib.Path) -> BuildOutput:
    paths = decay_model.decay_files(data_dir / DECAY_DIR)
    symbols = symbols_of(paths)
    missing = [z for z in range(Z_MAX + 1) if z not in symbols]
    if missing:
        raise DataError(f"{DECAY_DIR}: no file names the element of Z {missing}")
    sources = [f"the names of the {len(paths)} files dec-*.endf in {DECAY_DIR}/"]
    section = ("## Element symbols\n\n"
               f"Symbols of Z 0..{Z_MAX} from the names of the decay files "
               f"(dec-ZZZ_Sy_AAA.endf); {len(symbols)} distinct Z met, "
               f"those above {Z_MAX} are not used.\n")
    return BuildOutput({"element_symbols.cpp": emit(sources, symbols)}, section)

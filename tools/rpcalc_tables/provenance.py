"""The evaluated data sets that outputs name as their source, with versions.

Each entry names the folder (or file) the data report cites for it; the
generator refuses a list that names a source no other section of the report
cites, so that what outputs name cannot drift from what the tables were made
from. The list is written as a table of strings for the library
(rpcalc_data_source) and as a section of the report.
"""

from __future__ import annotations

from . import emit_cpp
from .output import DataError

# (the builder whose tables rest on it, what the report cites, the data set
# as outputs name it)
DATA_SETS = [
    ("nuclide_builder", "endf-b-viii.1-decay/", "ENDF/B-VIII.1 decay data (NNDC 2024)"),
    ("photon", "nist-xcom/", "NIST SRD 126 photon attenuation"),
    ("coherent", "coherent_scattering.txt", "xraylib 4.0.0 coherent scattering"),
    ("equivalent_z", "incoherent_scattering.txt",
     "xraylib 4.0.0 incoherent scattering and photoelectric absorption (equivalent Z of mixtures)"),
    ("gp_buildup", "ans-6.4.3-gp/", "ANSI/ANS-6.4.3-1991 G-P buildup"),
    ("dose_conversion", "icrp74-photon/", "ICRP 74 H*(10) coefficients"),
    ("dose_conversion", "icrp116-photon/", "ICRP 116 effective dose coefficients"),
    ("nuclide_builder", "ingestion/", "ICRP 68 worker ingestion coefficients"),
    ("intake_builder", "intake/inhalation_icrp68_workers.csv", "ICRP 68 worker inhalation coefficients"),
    ("intake_builder", "intake/inhalation_icrp72_public.csv",
     "ICRP 72 public inhalation and ingestion coefficients"),
]


def _cpp_string(text: str) -> str:
    if '"' in text or "\\" in text:
        raise DataError(f"data set name {text!r} needs escaping")
    return f'"{text}"'


def build(report_text: str, built: set[str]) -> tuple[dict[str, str], str]:
    """The generated file and the report section, given the rest of the report
    and the names of the builders that made it."""
    used = [(cited, name) for builder, cited, name in DATA_SETS if builder in built]
    for cited, name in used:
        if cited not in report_text:
            raise DataError(f"data set '{name}': the data report cites no {cited}")
    names = [name for _, name in used]
    summary = "; ".join(names)
    # The banner repeats the report's first line citing each source.
    lines = report_text.splitlines()
    sources = [next(line for line in lines if cited in line).lstrip("- |").strip()
               for cited, _ in used]
    body = "".join(f"    {_cpp_string(name)},\n" for name in names)
    cpp = (emit_cpp.banner(sources) + "// clang-format off\n"
           '#include "data/data_sources.h"\n\n'
           "namespace rpcalc::data::generated {\n\n"
           "// The evaluated data sets of the built-in tables, as outputs name them.\n"
           f"const char *const DATA_SOURCES[{len(names)}] = {{\n{body}}};\n"
           f"const std::size_t DATA_SOURCE_COUNT = {len(names)};\n\n"
           "// The same, on one line.\n"
           f"const char DATA_SOURCES_LINE[] = {_cpp_string(summary)};\n\n"
           "} // namespace rpcalc::data::generated\n")
    section = ("## Data sets named in outputs\n\n"
               "File: `data_sources.cpp`. The data sets the tables above come from, as the library "
               "(`rpcalc_data_source`), the command-line tool and the Python package name them "
               "in their outputs:\n\n" + "".join(f"- {name} (`{cited}`)\n" for cited, name in used))
    return {"data_sources.cpp": cpp}, section


"""Builder of the nuclide tables: ENDF/B-VIII.1 decay data and ICRP 68 ingestion
coefficients, written as nuclide_sizes.h, nuclide_tables.cpp and line_tables.cpp."""

from __future__ import annotations

import dataclasses
import functools
import hashlib
import pathlib

from . import decay_model, emit_cpp, ingestion, layout, repairs, report, tree_sizes
from .output import BuildOutput, DataError

DECAY_DIR = "endf-b-viii.1-decay"
INGESTION_DIR = "ingestion"


def sha256_of(path: pathlib.Path) -> str:
    return hashlib.sha256(path.read_bytes()).hexdigest()


def file_set_digest(paths: list[pathlib.Path]) -> str:
    """SHA-256 of the listing "<sha256>  <name>" of every file, in name order (the
    output of `sha256sum dec-*.endf` in that directory)."""
    listing = "".join(f"{sha256_of(p)}  {p.name}\n" for p in sorted(paths, key=lambda p: p.name))
    return hashlib.sha256(listing.encode("ascii")).hexdigest()


def join_ingestion(nuclides: list[decay_model.TableNuclide], read: list[decay_model.Nuclide],
                   table: ingestion.IngestionTable) -> list[ingestion.Join]:
    states: dict[tuple[int, int], list[tuple[int, float]]] = {}
    for t in nuclides:
        if t.source_file is not None and t.half_life_s > 0:
            states.setdefault((t.Z, t.A), []).append((t.state, t.half_life_s))
    z_of_symbol = {n.symbol: n.Z for n in read}
    joins = ingestion.join(table.defaults, states, z_of_symbol)
    by_key = {t.key: t for t in nuclides}
    for j in joins:
        if j.key is not None:
            by_key[j.key].ingestion_sv_per_bq = j.entry.coefficient_sv_per_bq
    return joins


def release_date(decay_dir: pathlib.Path) -> str:
    """", release of <date>" from the first Date line of the library's README, if any."""
    readme = decay_dir / "README.md"
    if not readme.is_file():
        return ""
    for line in readme.read_text(encoding="utf-8", errors="replace").splitlines():
        if line.startswith("Date:"):
            return f" (release of {line[5:].strip()})"
    return ""


@dataclasses.dataclass
class Model:
    """Everything the builder derives from the sources, before any text is written."""
    paths: list[pathlib.Path]
    read: list[decay_model.Nuclide]
    selection: repairs.Selection
    ingestion_table: ingestion.IngestionTable
    joins: list[ingestion.Join]
    tables: layout.Tables
    csv_path: pathlib.Path


def build_model(data_dir: pathlib.Path) -> Model:
    """The model of the data in data_dir, read once per run (other builders join to it)."""
    return _build_model(pathlib.Path(data_dir).resolve())


@functools.lru_cache(maxsize=2)
def _build_model(data_dir: pathlib.Path) -> Model:
    decay_dir = data_dir / DECAY_DIR
    csv_path = data_dir / INGESTION_DIR / ingestion.CSV_NAME
    if not decay_dir.is_dir():
        raise DataError(f"{decay_dir}: no such directory")
    if not csv_path.is_file():
        raise DataError(f"{csv_path}: no such file")
    paths = decay_model.decay_files(decay_dir)
    read = [decay_model.read_nuclide(p) for p in paths]
    selection = repairs.select(read)
    ingestion_table = ingestion.read_table(csv_path)
    joins = join_ingestion(selection.nuclides, read, ingestion_table)
    tables = layout.lay_out(selection.nuclides)
    return Model(paths, read, selection, ingestion_table, joins, tables, csv_path)


def build(data_dir: pathlib.Path) -> BuildOutput:
    m = build_model(data_dir)
    paths, read, selection, tables = m.paths, m.read, m.selection, m.tables
    ingestion_table, joins, csv_path = m.ingestion_table, m.joins, m.csv_path

    sources = [
        f"ENDF/B-VIII.1 decay sublibrary{release_date(data_dir / DECAY_DIR)}, {DECAY_DIR}/ "
        f"({len(paths)} files dec-*.endf; "
        f"SHA-256 of their sha256sum listing {file_set_digest(paths)})",
        f"ICRP 68 ingestion coefficients for workers, {INGESTION_DIR}/{ingestion.CSV_NAME} "
        f"(SHA-256 {sha256_of(csv_path)})",
    ]
    nuclides = selection.nuclides
    counts = {
        "NUCLIDE_COUNT": (len(nuclides) + 1, "nuclides with an index entry, the fission sink included"),
        "MAX_ROWS_PER_NUCLIDE": (max(len(n.branches) for n in nuclides), "most rows of one nuclide"),
        "MAX_DECAY_MODES": (max(len(n.modes) for n in nuclides), "most decay modes of one nuclide"),
        "MAX_DECAY_MODE_CODE": (max((c for n in nuclides for c, _ in n.modes), default=0),
                                "largest decay-mode code (1..20: include/rpcalc.h)"),
        "MAX_GAMMA_LINES": (max((len(n.gamma.lines) for n in nuclides if n.gamma), default=0),
                            "most gamma lines of one nuclide"),
        "MAX_XRAY_LINES": (max((len(n.xray.lines) for n in nuclides if n.xray), default=0),
                           "most x-ray lines of one nuclide"),
        "MAX_LINES_PER_NUCLIDE": (
            max((len(n.gamma.lines) if n.gamma else 0) + (len(n.xray.lines) if n.xray else 0)
                for n in nuclides), "most gamma + x-ray lines of one nuclide"),
    }
    trees = tree_sizes.largest_trees(tables)
    counts.update({
        "LARGEST_TREE_MEMBERS": (trees.members, "most members of one decay tree (all parents)"),
        "LARGEST_TREE_BRANCHES": (trees.branches, "most branches between the members of one tree"),
        "LARGEST_TREE_GENERATIONS": (trees.generations, "longest path from a parent, in members"),
        "LARGEST_TREE_TERMS": (trees.terms, "most exponential terms of one tree's members together"),
        "LARGEST_MEMBER_TERMS": (trees.member_terms, "most exponential terms of one member"),
        "LARGEST_TREE_POWER": (trees.power, "highest power of t of a confluent term"),
    })
    files = {
        "nuclide_sizes.h": emit_cpp.sizes_header(sources, tables, counts),
        "nuclide_tables.cpp": emit_cpp.nuclide_tables(sources, tables),
        "line_tables.cpp": emit_cpp.line_tables(sources, tables),
    }
    section = report.section(report.ReportInput(
        source_lines=sources, files_read=len(paths), nuclides_read=read, selection=selection,
        tables=tables, joins=joins, ingestion_table=ingestion_table,
        missing_f1=ingestion.missing_f1_rows(ingestion_table)))
    return BuildOutput(files, section)

"""Reader of the photon interaction tables (mass attenuation and energy-absorption).

One file per element or material: a '#' header line naming it, then one line per
published point, `energy_MeV mu_over_rho mu_en_over_rho [edge label]`, in ascending
energy; an absorption edge is two lines of equal energy, below-edge value first.
The reader turns a file into a PhotonTable and checks the structure the lookups rely on.
"""

from __future__ import annotations

import dataclasses
import decimal
import hashlib
import pathlib
import re

from .output import DataError

# Published energies carry six significant digits, coefficients four.
_ENERGY_RE = re.compile(r"^\d\.\d{5}E[+-]\d\d$")
_VALUE_RE = re.compile(r"^\d\.\d{3}E[+-]\d\d$")
_LOWEST_MEV = decimal.Decimal("1E-3")
_HIGHEST_MEV = decimal.Decimal("20")


@dataclasses.dataclass(frozen=True)
class PhotonPoint:
    energy_mev: decimal.Decimal  # exactly as published
    mu: float  # mass attenuation coefficient, cm^2/g
    mu_en: float  # mass energy-absorption coefficient, cm^2/g
    mu_text: str
    mu_en_text: str

    @property
    def energy_ev(self) -> float:
        """The energy as a caller passes it: the published value in eV, nearest double."""
        return float(self.energy_mev * 1000000)


@dataclasses.dataclass(frozen=True)
class PhotonTable:
    name: str  # from the header line
    source: str  # file name
    sha256: str
    points: tuple[PhotonPoint, ...]

    @property
    def edge_count(self) -> int:
        return sum(1 for a, b in zip(self.points, self.points[1:]) if a.energy_mev == b.energy_mev)


# One source header doubles an element name in capitals ("SiliconSILICON (Si)").
_DOUBLED_NAME_RE = re.compile(r"^([A-Z][a-z]+)([A-Z]+)\b")


def header_name(header: str) -> str:
    """'# Z=82 Lead (Pb) | ...' -> 'Lead (Pb)'; '# m153 Tissue, Soft (ICRU-44) | ...' -> 'Tissue,
    Soft (ICRU-44)'. A name doubled in capitals is written once (it only labels comments)."""
    first = header.lstrip("#").split("|", 1)[0].strip()
    parts = first.split(None, 1)
    name = parts[1].strip() if len(parts) == 2 else first
    doubled = _DOUBLED_NAME_RE.match(name)
    if doubled and doubled.group(2) == doubled.group(1).upper():
        name = doubled.group(1) + name[doubled.end():]
    return name


def parse_table(text: str, source: str) -> PhotonTable:
    lines = text.splitlines()
    if not lines or not lines[0].startswith("#"):
        raise DataError(f"{source}: the first line must be the '#' header")
    points: list[PhotonPoint] = []
    for number, line in enumerate(lines[1:], start=2):
        if not line.strip():
            continue
        if line.startswith("#"):
            raise DataError(f"{source}:{number}: a second header line")
        fields = line.split()
        if len(fields) not in (3, 4):
            raise DataError(f"{source}:{number}: expected 3 or 4 fields, found {len(fields)}")
        energy, mu, mu_en = fields[:3]
        if not _ENERGY_RE.match(energy):
            raise DataError(f"{source}:{number}: energy {energy!r} is not in the published form")
        for value in (mu, mu_en):
            if not _VALUE_RE.match(value):
                raise DataError(f"{source}:{number}: coefficient {value!r} is not in the published form")
        point = PhotonPoint(decimal.Decimal(energy), float(mu), float(mu_en), mu, mu_en)
        if not (point.mu > 0 and point.mu_en > 0):
            raise DataError(f"{source}:{number}: coefficients must be positive")
        points.append(point)
    table = PhotonTable(header_name(lines[0]), source, hashlib.sha256(text.encode("utf-8")).hexdigest(),
                        tuple(points))
    check_structure(table)
    return table


def check_structure(table: PhotonTable) -> None:
    """The invariants the log-log lookup needs: ascending energies, edges as exact pairs
    that are neither the first nor the last point, and a grid inside 1 keV..20 MeV that
    ends at 20 MeV."""
    points = table.points
    source = table.source
    if len(points) < 2:
        raise DataError(f"{source}: fewer than two points")
    for i in range(1, len(points)):
        if points[i].energy_mev < points[i - 1].energy_mev:
            raise DataError(f"{source}: energy decreases at point {i + 1}")
        if i >= 2 and points[i].energy_mev == points[i - 1].energy_mev == points[i - 2].energy_mev:
            raise DataError(f"{source}: three points share the energy {points[i].energy_mev}")
    if points[0].energy_mev == points[1].energy_mev:
        raise DataError(f"{source}: an edge at the first point")
    if points[-1].energy_mev == points[-2].energy_mev:
        raise DataError(f"{source}: an edge at the last point")
    if points[0].energy_mev < _LOWEST_MEV:
        raise DataError(f"{source}: first energy {points[0].energy_mev} MeV is below 1 keV")
    if points[-1].energy_mev != _HIGHEST_MEV:
        raise DataError(f"{source}: the grid ends at {points[-1].energy_mev} MeV, not 20 MeV")


def read_table(path: pathlib.Path) -> PhotonTable:
    if not path.is_file():
        raise DataError(f"{path}: missing")
    return parse_table(path.read_text(encoding="utf-8"), path.name)


def read_index(path: pathlib.Path) -> dict[int, tuple[int, int]]:
    """index.txt of the material tables: material row -> (points, edges)."""
    if not path.is_file():
        raise DataError(f"{path}: missing")
    counts: dict[int, tuple[int, int]] = {}
    for line in path.read_text(encoding="utf-8").splitlines():
        if not line.strip() or line.startswith("#"):
            continue
        fields = line.split()
        if len(fields) < 6 or not fields[0].startswith("m"):
            raise DataError(f"{path.name}: unexpected line {line!r}")
        counts[int(fields[0][1:])] = (int(fields[3]), int(fields[4]))
    return counts

"""Record reader of the decay section (MF=8, MT=457) of an ENDF-6 file.

A line holds a 66-character data part of six 11-column fields, then MAT (columns
67-70), MF (71-72) and MT (73-75). A few files are written with misaligned data
fields (Li-8, Li-9): lines longer than the grid are read by a whitespace split of the
data part, and a digit pushed past a blank inside a field is joined back. Anything
the reader cannot make sense of raises DataError naming the file and the line.
"""

from __future__ import annotations

import dataclasses
import functools
import pathlib
import re

from .output import DataError

MF_DECAY = 8
MT_DECAY = 457
FIELD_WIDTH = 11
FIELDS_PER_LINE = 6
DATA_WIDTH = FIELD_WIDTH * FIELDS_PER_LINE

# An ENDF number: a mantissa, then an exponent with or without the letter E
# ("1.173228+6", "-7.77770+1", "2.5E-3"), or a plain integer.
_NUMBER = re.compile(r"^([+-]?(?:\d+\.?\d*|\.\d+))(?:[eEdD]?([+-]\d+))?$")


@functools.lru_cache(maxsize=1 << 16)  # fields repeat a lot (" 0.000000+0")
def parse_number(text: str) -> float:
    """Value of one ENDF field; raises ValueError when it is not a number."""
    match = _NUMBER.match(text.strip())
    if not match:
        raise ValueError(f"not a number: {text!r}")
    mantissa, exponent = match.groups()
    return float(mantissa + ("e" + exponent if exponent else ""))


@dataclasses.dataclass(frozen=True)
class Line:
    number: int                       # 1-based line number in the file
    values: tuple[float | None, ...]  # six fields; None for a blank field
    misaligned: bool                  # read by the whitespace split


def _parse_columns(data: str) -> tuple[tuple[float | None, ...], bool] | None:
    """Fields by 11 columns; a field with blanks inside it (a digit pushed past a
    blank, as in "2.00000+0 3") is read with the blanks removed."""
    values: list[float | None] = []
    repaired = False
    for i in range(FIELDS_PER_LINE):
        field = data[i * FIELD_WIDTH:(i + 1) * FIELD_WIDTH].strip()
        if not field:
            values.append(None)
            continue
        if " " in field:
            field = field.replace(" ", "")
            repaired = True
        try:
            values.append(parse_number(field))
        except ValueError:
            return None
    return tuple(values), repaired


def _parse_tokens(data: str) -> tuple[float | None, ...] | None:
    tokens = data.split()
    if len(tokens) > FIELDS_PER_LINE:
        return None
    try:
        numbers = [parse_number(t) for t in tokens]
    except ValueError:
        return None
    return tuple(numbers) + (None,) * (FIELDS_PER_LINE - len(numbers))


def split_line(raw: str) -> tuple[str, str]:
    """(data part, control part MAT/MF/MT) of a line.

    A full 80-column line has its control fields in columns 67-75. The lines of the
    misaligned files are shorter or longer than 75 columns; their control fields are
    always the last nine characters."""
    if len(raw) >= 80:
        return raw[:DATA_WIDTH], raw[DATA_WIDTH:DATA_WIDTH + 9]
    return raw[:-9], raw[-9:]


def parse_data_part(data: str) -> tuple[tuple[float | None, ...], bool] | None:
    """Six field values of a data part, and whether it was misaligned.

    A data part of at most 66 characters is read by 11-column fields. A longer one
    has lost its column grid and is read by a whitespace split (at most six numbers).
    """
    if len(data) <= DATA_WIDTH:
        parsed = _parse_columns(data.ljust(DATA_WIDTH))
        if parsed is None:
            return None
        return parsed[0], parsed[1] or len(data) != DATA_WIDTH
    tokens = _parse_tokens(data)
    return (tokens, True) if tokens is not None else None


def read_decay_lines(path: pathlib.Path) -> list[Line]:
    """The lines of section MF=8, MT=457, in file order."""
    lines: list[Line] = []
    with open(path, encoding="ascii", errors="strict") as f:
        text = f.read().splitlines()
    for number, raw in enumerate(text, start=1):
        if len(raw) < 9:
            continue
        data, control = split_line(raw)
        try:
            mf = int(control[4:6])
            mt = int(control[6:9])
        except ValueError:
            continue
        if mf != MF_DECAY or mt != MT_DECAY:
            continue
        parsed = parse_data_part(data)
        if parsed is None:
            raise DataError(f"{path.name} line {number}: cannot read the fields of {raw!r}")
        lines.append(Line(number, parsed[0], parsed[1]))
    if not lines:
        raise DataError(f"{path.name}: no decay section (MF=8, MT=457)")
    return lines


@dataclasses.dataclass(frozen=True)
class Cont:
    c1: float
    c2: float
    l1: int
    l2: int
    n1: int
    n2: int
    line: int


@dataclasses.dataclass(frozen=True)
class ListRecord:
    head: Cont
    values: list[float]


@dataclasses.dataclass(frozen=True)
class Tab1:
    head: Cont
    interpolation: list[tuple[int, int]]  # (NBT, INT) pairs
    points: list[tuple[float, float]]     # (x, y) pairs


class RecordReader:
    """Reads CONT, LIST and TAB1 records one after another from the section's lines."""

    def __init__(self, path: pathlib.Path, lines: list[Line]):
        self.path = path
        self.lines = lines
        self.pos = 0

    @property
    def misaligned_lines(self) -> int:
        return sum(1 for line in self.lines if line.misaligned)

    def at_end(self) -> bool:
        return self.pos >= len(self.lines)

    def error(self, message: str, line: int | None = None) -> DataError:
        if line is None:
            line = self.lines[min(self.pos, len(self.lines) - 1)].number
        return DataError(f"{self.path.name} line {line}: {message}")

    def _next_line(self, what: str) -> Line:
        if self.at_end():
            raise self.error(f"section ends where {what} was expected")
        line = self.lines[self.pos]
        self.pos += 1
        return line

    def _integer(self, value: float | None, line: int, what: str) -> int:
        if value is None:
            return 0  # a blank integer field of a CONT record is 0
        if value != int(value):
            raise self.error(f"{what} = {value!r} is not an integer", line)
        return int(value)

    def cont(self, what: str = "a CONT record") -> Cont:
        line = self._next_line(what)
        v = line.values
        c1 = 0.0 if v[0] is None else v[0]
        c2 = 0.0 if v[1] is None else v[1]
        ints = [self._integer(x, line.number, f"field {i + 3} of {what}")
                for i, x in enumerate(v[2:])]
        return Cont(c1, c2, ints[0], ints[1], ints[2], ints[3], line.number)

    def _values(self, count: int, what: str) -> list[float]:
        values: list[float] = []
        while len(values) < count:
            line = self._next_line(what)
            need = min(FIELDS_PER_LINE, count - len(values))
            for i in range(need):
                value = line.values[i]
                if value is None:
                    raise self.error(f"blank field {i + 1} inside {what}", line.number)
                values.append(value)
        return values

    def list_record(self, what: str = "a LIST record") -> ListRecord:
        head = self.cont(what)
        if head.n1 < 0:
            raise self.error(f"{what} declares {head.n1} values", head.line)
        return ListRecord(head, self._values(head.n1, what))

    def tab1(self, what: str = "a TAB1 record") -> Tab1:
        head = self.cont(what)
        nr, np_ = head.n1, head.n2
        if nr < 0 or np_ < 0:
            raise self.error(f"{what} declares NR={nr}, NP={np_}", head.line)
        raw = self._values(2 * nr, f"the interpolation table of {what}")
        interpolation = [(self._integer(raw[2 * i], head.line, "NBT"),
                          self._integer(raw[2 * i + 1], head.line, "INT")) for i in range(nr)]
        xy = self._values(2 * np_, f"the points of {what}")
        points = [(xy[2 * i], xy[2 * i + 1]) for i in range(np_)]
        return Tab1(head, interpolation, points)

"""Builder of the nuclide tables (decay data and ingestion coefficients)."""

from __future__ import annotations

import pathlib

from .output import BuildOutput, DataError


def build(data_dir: pathlib.Path) -> BuildOutput:
    raise DataError("the nuclide builder is being written")

"""What a table builder hands back to the generator."""

from __future__ import annotations

import dataclasses


@dataclasses.dataclass
class BuildOutput:
    """Generated files of one builder and its section of the data report.

    files: file name relative to the output directory -> full file content.
    report_section: Markdown appended to data_report.md (starts with a "## " heading).
    """

    files: dict[str, str]
    report_section: str


class DataError(Exception):
    """The evaluated data cannot be turned into tables; the message says where and why."""

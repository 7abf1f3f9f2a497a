"""--json: one JSON document per command, with the release, the data sets,
the stated quantity and conventions, and the tables as numbers."""
import csv
import io
import json

import pytest

COMMANDS = [
    ("decay", "Cs-137", "--mass", "1g", "--to", "30y"),
    ("dose", "Co-60", "--activity", "10GBq", "--distance", "1m,3m", "--layer", "lead:5cm"),
    ("shield", "Cs-137", "--activity", "1GBq", "--layer", "lead:2cm"),
    ("lines", "Eu-152", "--min", "100keV"),
    ("atten", "lead", "100keV", "1MeV"),
    ("info", "Am-241"),
    ("materials",),
]


@pytest.mark.parametrize("words", COMMANDS)
def test_every_command_writes_one_document(rpcalc, lib, words):
    result = rpcalc(*words, "--json")
    assert result.status == 0, result.err
    document = json.loads(result.out)
    assert document["rpcalc"] == lib.dll.rpcalc_version().decode()
    assert document["command"] == words[0] and document["arguments"] == list(words[1:])
    sources, i = [], 0
    while lib.dll.rpcalc_data_source(i):
        sources.append(lib.dll.rpcalc_data_source(i).decode())
        i += 1
    assert document["data_sources"] == sources
    assert "Bq" in document["units"] and "Sv/h" in document["units"]
    assert not any(line.startswith("rpcalc ") for line in document["text"])


@pytest.mark.parametrize("words", [c for c in COMMANDS if c[0] in ("decay", "dose", "shield",
                                                                   "lines", "atten")])
def test_tables_hold_the_csv_values_as_numbers(rpcalc, words):
    document = json.loads(rpcalc(*words, "--json").out)
    rows = list(csv.reader(io.StringIO(rpcalc(*words, "--csv").out)))
    table = document["tables"][-1]
    assert [column["name"] for column in table["columns"]] == rows[0]
    assert len(table["rows"]) == len(rows) - 1
    for got, want in zip(table["rows"], rows[1:]):
        for value, text in zip(got, want):
            if isinstance(value, str):
                assert value == text
            else:
                assert value == float(text)


def test_the_quantity_and_conventions_are_fields(rpcalc):
    document = json.loads(rpcalc("dose", "Cs-137", "--activity", "1GBq", "--distance", "1m",
                                 "--quantity", "air-kerma", "--json").out)
    assert document["quantity"].startswith("air kerma")
    assert document["fields"]["quantity"] == document["quantity"]
    assert "geometry" in document["fields"]
    assert document["tables"][0]["columns"][1]["name"].endswith("Gy_per_h")


def test_refusals(rpcalc):
    both = rpcalc("decay", "Cs-137", "--mass", "1g", "--to", "1y", "--json", "--csv")
    assert both.status == 2 and "--json and --csv" in both.err and both.out == ""
    bad = rpcalc("decay", "Cs-137", "--mass", "1g", "--to", "1q", "--json")
    assert bad.status == 2 and bad.out == ""

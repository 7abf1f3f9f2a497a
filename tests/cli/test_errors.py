"""Bad input gives one clear line on stderr and exit status 2; a result code
of the library gives its meaning in words and exit status 1."""
import pytest

LEAD_SLAB = ["--material", "lead", "--density", "11.35", "--thickness", "5cm"]

CASES = [
    # (words, status, words the message must hold)
    (["info", "Xx-60"], 2, ["unknown element in nuclide 'Xx-60'", "Co-60"]),
    (["info", "Co-600"], 2, ["unknown nuclide Co-600", "Co nuclides from"]),
    (["info", "Tc-98n"], 2, ["unknown nuclide Tc-98n", "Tc-98"]),
    (["info", "Co-1"], 2, ["unknown nuclide Co-1", "Co nuclides from"]),
    (["info"], 2, ["one nuclide"]),
    (["info", "Co-60", "--gamma"], 2, ["unknown option --gamma", "--csv"]),
    (["lines", "Co-60", "--min", "10"], 2, ["has no unit", "keV"]),
    (["lines", "Co-60", "--min", "10kg"], 2, ["unknown energy unit 'kg'"]),
    (["lines", "Co-60", "--gamma", "--xray"], 2, ["exclude each other"]),
    (["lines", "Co-60", "--sort", "size"], 2, ["energy or intensity"]),
    (["decay", "Cs-137", "--mass", "1", "--to", "30y"], 2, ["has no unit", "1g"]),
    (["decay", "Cs-137", "--mass", "1g"], 2, ["--to"]),
    (["decay", "Cs-137", "--to", "30y"], 2, ["needs an amount"]),
    (["decay", "Cs-137", "--mass", "1g", "--to", "30yy"], 2, ["unknown time unit 'yy'"]),
    (["decay", "Cs-137", "--mass", "1g", "--from", "40y", "--to", "30y"], 2, ["before"]),
    (["decay", "Cs-137", "--mass", "1g", "--from", "0s", "--to", "30y"], 2, ["after 0 s"]),
    (["decay", "Cs-137", "--mass", "1g", "--to", "0s"], 2, ["after 0 s"]),
    (["decay", "Cs-137", "--mass", "-1g", "--to", "30y"], 2, ["'-1g' is negative"]),
    (["decay", "Cs-137", "--mass", "1g", "--to", "30y", "--points", "0"], 2, ["at least 1"]),
    (["decay", "Cs-137", "--mass", "1g", "--to", "30y", "--points", "1001"], 2, ["1..1000"]),
    (["decay", "Cs-137", "--mass", "1g", "--to", "30y", "--output", "dose-rate"], 2,
     ["mass, activity, dose or ingestion"]),
    (["decay", "Cs-137", "--mass", "1g", "--mass", "2g", "--to", "30y"], 2, ["more than one"]),
    (["decay", "Cs-137", "--mass", "1g", "--add", "Qq-90", "--to", "30y"], 2, ["'Qq-90'"]),
    (["decay", "Cs-137", "--mass", "1g", "--to", "30y", "--svg", "/no/such/dir/x.svg"], 2,
     ["cannot write"]),
    (["decay", "Cs-137", "--mass", "1g", "--to", "30y", "--min", "1keV"], 2, ["--spectrum"]),
    (["atten", "leed", "1MeV"], 2, ["unknown material 'leed'", "1..92"]),
    (["atten", "concret", "1MeV"], 2, ["did you mean", "concrete?"]),
    (["atten", "155", "1MeV"], 2, ["row 155"]),
    (["atten", "water"], 2, ["at least one photon energy"]),
    (["atten", "water", "0keV"], 2, ["greater than 0"]),
    (["atten", "water", "--from", "1MeV", "--to", "10keV"], 2, ["must be below --to"]),
    (["atten", "water", "--from", "1MeV"], 2, ["together"]),
    (["atten", "water", "1MeV", "--points", "5"], 2, ["--from and --to"]),
    (["atten", "water", "--from", "10keV", "--to", "1MeV", "--points", "1"], 2, ["2..1000"]),
    (["atten", "--mix", "H:0.1,O", "1MeV"], 2, ["no weight"]),
    (["atten", "water", "21MeV"], 1, ["above the top of the coefficient table", "code -9"]),
    (["atten", "water", "0.5keV"], 1, ["below the bottom of the coefficient table", "code -10"]),
    (["shield", "Co-60", "--activity", "1GBq", "--material", "lead", "--thickness", "5cm",
      "--density", "heavy"], 2, ["density 'heavy'"]),
    (["shield", "Co-60", "--activity", "1GBq", "--material", "lead", "--density", "11.35"], 2,
     ["--thickness", "--target"]),
    (["shield", "Co-60", *LEAD_SLAB], 2, ["--activity"]),
    (["shield", "Co-60", "--activity", "1GBq", "--density", "11.35", "--thickness", "5cm"], 2,
     ["--material"]),
    (["shield", "Co-60", "--activity", "1GBq", "--material", "lead", "--density", "0",
      "--thickness", "5cm"], 2, ["greater than 0"]),
    (["shield", "Co-60", "--activity", "1GBq", *LEAD_SLAB, "--buildup", "missing.csv"], 2,
     ["missing.csv"]),
    (["shield", "Co-60", "--activity", "1GBq", *LEAD_SLAB, "--thickness", "5in"], 2,
     ["unknown length unit 'in'"]),
    (["shield", "Co-60", "--activity", "1GBq", "--add", "Cs-137", *LEAD_SLAB], 2,
     ["amount of Cs-137"]),
    (["shield", "Co-60", "--activity", "1GBq", "--activity", "2GBq", *LEAD_SLAB], 2,
     ["more than one"]),
    (["shield", "Fe-56", "--mass", "1g", *LEAD_SLAB], 2, ["does not decay"]),
    (["shield", "Co-60", "--activity", "1GBq", *LEAD_SLAB, "--distance", "3cm"], 2,
     ["does not fit", "3 cm"]),
    (["shield", "Co-60", "--activity", "1GBq", *LEAD_SLAB, "--distance", "0m"], 2,
     ["greater than 0"]),
    (["shield", "Co-60", "--activity", "1GBq", *LEAD_SLAB, "--target", "1uSv/h"], 2,
     ["--thickness", "--target", "one of them"]),
    (["shield", "Co-60", "--activity", "1GBq", "--material", "lead", "--density", "11.35",
      "--target", "1nSv/h", "--distance", "10cm"], 2,
     ["no thickness of Lead (Pb) that fits within 10 cm"]),
    (["shield", "Co-60", "--activity", "1GBq", "--material", "lead", "--density", "11.35",
      "--target", "1uSv"], 2, ["unknown unit 'uSv'", "its units are Sv/h"]),
    (["convert", "1g", "Bq"], 2, ["cannot convert"]),
    (["convert", "1parsec"], 2, ["cannot read quantity"]),
    (["frobnicate"], 2, ["unknown command 'frobnicate'", "decay"]),
]


@pytest.mark.parametrize("words,status,parts", CASES, ids=[" ".join(c[0]) for c in CASES])
def test_fault_gives_one_line_and_status(rpcalc, words, status, parts):
    result = rpcalc(*words)
    assert result.status == status, result.err
    assert result.out == ""
    assert result.err.count("\n") == 1 and result.err.startswith("rpcalc: ")
    for part in parts:
        assert part in result.err


def test_bad_buildup_file_names_the_line(rpcalc, tmp_path):
    (tmp_path / "bad.csv").write_text("d,0.5MeV,1MeV,2MeV\n1,1.5,1.4\n2,2,2,2\n4,3,3,3\n")
    result = rpcalc("shield", "Co-60", "--activity", "1GBq", *LEAD_SLAB, "--buildup", "bad.csv")
    assert result.status == 2
    assert "bad.csv line 2" in result.err


@pytest.mark.parametrize("command", ["info", "lines", "decay", "atten", "shield", "materials",
                                     "convert"])
def test_every_command_has_help_with_an_example(rpcalc, command):
    for words in ([command, "--help"], ["help", command]):
        result = rpcalc(*words)
        assert result.status == 0
        assert result.out.startswith(f"usage: rpcalc {command}")
        assert "example" in result.out


def test_overall_help(rpcalc):
    result = rpcalc("--help")
    assert result.status == 0
    for command in ["info", "lines", "decay", "atten", "shield"]:
        assert f"  {command} " in result.out
    bare = rpcalc()
    assert bare.status == 2 and "usage: rpcalc" in bare.err


def test_version(rpcalc, lib):
    result = rpcalc("--version")
    assert result.status == 0
    first, heading, *sources = result.out.splitlines()
    assert first.startswith("rpcalc " + lib.dll.rpcalc_version().decode())
    assert f"library interface version {lib.dll.GETVERSION()}," in first
    assert first.endswith(f"stateless interface version {lib.dll.rpcalc_api_version()}")
    assert heading == "data sets of the built-in tables:"
    count = 0
    while lib.dll.rpcalc_data_source(count):
        assert sources[count] == "  " + lib.dll.rpcalc_data_source(count).decode()
        count += 1
    assert count == len(sources) and count >= 6


@pytest.mark.parametrize("words", [
    ("info", "Co-60"),
    ("lines", "H-3"),
    ("decay", "Cs-137", "--mass", "1g", "--to", "1y"),
    ("atten", "lead", "1MeV"),
    ("dose", "Cs-137", "--activity", "1GBq", "--distance", "1m"),
    ("shield", "Co-60", "--activity", "1GBq", "--layer", "lead:5cm"),
    ("materials",),
    ("convert", "1Ci", "MBq"),
])
def test_text_outputs_end_in_the_release_and_the_data_sets(rpcalc, lib, words):
    result = rpcalc(*words)
    assert result.status == 0, result.err
    assert result.provenance == (f"rpcalc {lib.dll.rpcalc_version().decode()}; "
                                 f"data: {lib.dll.rpcalc_data_sources().decode()}")
    assert "ENDF/B-VIII.1" in result.provenance


def test_csv_outputs_carry_no_trailing_text(rpcalc):
    result = rpcalc("decay", "Cs-137", "--mass", "1g", "--to", "1y", "--csv")
    assert result.status == 0 and result.provenance is None
    assert "rpcalc" not in result.out

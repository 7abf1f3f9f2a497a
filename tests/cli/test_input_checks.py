"""Numbers, input files and the bytes of messages: every number the tool reads
is finite and in range, an input file is read only up to a size limit, and a
message shows control bytes and bytes that are not UTF-8 escaped."""
import os
import subprocess

import pytest

LEAD = ["--material", "lead", "--density", "11.35"]
CO60_SOURCE = ["shield", "Co-60", "--activity", "1GBq"]

OUT_OF_RANGE = [
    ["atten", "lead", "1MeV", "--density", "1e999"],
    ["atten", "lead", "1MeV", "--density", "-1e999"],
    ["atten", "lead", "1MeV", "--density", "1e31"],
    ["atten", "lead", "1MeV", "--density", "1e-400"],
    ["atten", "lead", "1MeV", "--density", "1e999g/cm3"],
    ["atten", "lead", "1e999keV"],
    ["atten", "lead", "--from", "1keV", "--to", "1e999MeV"],
    ["atten", "--mix", "H:1e999,O:1", "1MeV"],
    [*CO60_SOURCE, "--material", "lead", "--density", "1e999", "--target", "1uSv/h"],
    [*CO60_SOURCE, *LEAD, "--thickness", "1e999cm"],
    [*CO60_SOURCE, *LEAD, "--thickness", "5cm", "--distance", "1e999m"],
    [*CO60_SOURCE, *LEAD, "--target", "1e-999Sv/h"],
    ["shield", "Co-60", "--activity", "1e999Bq", *LEAD, "--thickness", "5cm"],
    ["decay", "Co-60", "--mass", "1e999g", "--to", "1y"],
    ["decay", "Co-60", "--mass", "1e-400g", "--to", "1y"],
    ["decay", "Co-60", "--mass", "1g", "--to", "1e999y"],
    ["decay", "Co-60", "--activity", "1e31Bq", "--to", "1y"],
    ["lines", "Co-60", "--min", "1e999keV"],
    ["convert", "1e999Bq", "Ci"],
    ["convert", "1e-400g"],
]


def test_convert_names_the_dimension_of_the_unit(rpcalc):
    result = rpcalc("convert", "1e999Bq", "Ci")
    assert result.status == 2
    assert result.err.startswith("rpcalc: activity '1e999Bq' is out of range"), result.err


@pytest.mark.parametrize("words", OUT_OF_RANGE, ids=lambda words: " ".join(words))
def test_numbers_out_of_range_are_refused(rpcalc, words):
    result = rpcalc(*words)
    assert result.status == 2, result.out
    assert "out of range" in result.err
    assert "1e-30 to 1e30" in result.err
    assert result.out == ""


@pytest.mark.parametrize("words", [
    ["atten", "lead", "1keV", "--density", "1e30"],
    [*CO60_SOURCE, "--material", "lead", "--density", "1e30", "--thickness", "1e30cm",
     "--distance", "1e30cm"],
    ["shield", "Co-60", "--activity", "1e30Bq", *LEAD, "--thickness", "1mm"],
], ids=lambda words: " ".join(words))
def test_the_largest_accepted_numbers_give_finite_results(rpcalc, words):
    result = rpcalc(*words)
    assert result.status == 0, result.err
    for word in result.out.replace(",", " ").split():
        assert word.lower() not in ("inf", "-inf", "nan"), result.out


def test_an_endless_input_file_is_refused_quickly(rpcalc):
    result = rpcalc(*CO60_SOURCE, *LEAD, "--thickness", "5cm", "--buildup", "/dev/zero")
    assert result.status == 2
    assert "buildup table '/dev/zero' is larger than 8 MiB" in result.err
    assert result.out == ""


def test_an_oversized_input_file_is_refused(rpcalc, tmp_path):
    big = tmp_path / "big.csv"
    with open(big, "wb") as f:
        f.truncate(9 << 20)  # sparse: 9 MiB of zeros on no disk space
    result = rpcalc(*CO60_SOURCE, *LEAD, "--thickness", "5cm", "--buildup", "big.csv")
    assert result.status == 2
    assert "larger than 8 MiB" in result.err


def run_bytes(binary, cwd, words):
    completed = subprocess.run([binary, *words], capture_output=True, cwd=cwd, timeout=60)
    return completed.returncode, completed.stderr


def test_control_bytes_of_a_file_are_escaped(binary, tmp_path):
    (tmp_path / "esc.csv").write_bytes(b"depth,\x1b[2J1MeV\r,2MeV,3MeV\n1,1,1,1\n")
    status, err = run_bytes(binary, tmp_path,
                            [*CO60_SOURCE, *LEAD, "--thickness", "5cm", "--buildup", "esc.csv"])
    assert status == 2
    assert b"\x1b" not in err and b"\r" not in err
    assert b"\\x1B[2J1MeV\\x0D" in err
    assert err.count(b"\n") == 1 and err.endswith(b"\n")  # one line


@pytest.mark.parametrize("table, shown, rest", [
    (b"depth,1MeV,2MeV,3MeV\n1,1\x00x,1,1\n", b"'1\\x00x'", b"expected a number"),
    (b"depth,1Me\x00V,2MeV,3MeV\n1,1,1,1\n", b"1Me\\x00V", b"\n"),
])
def test_a_nul_byte_of_a_file_is_shown_and_the_message_goes_on(binary, tmp_path, table, shown,
                                                                rest):
    (tmp_path / "nul.csv").write_bytes(table)
    status, err = run_bytes(binary, tmp_path,
                            [*CO60_SOURCE, *LEAD, "--thickness", "5cm", "--buildup", "nul.csv"])
    assert status == 2
    assert b"\x00" not in err
    assert shown in err, err
    assert rest in err[err.index(shown):], err
    assert err.count(b"\n") == 1 and err.endswith(b"\n")


@pytest.mark.parametrize("word, shown", [
    (b"Co-60\x1b]0;title\x07", b"Co-60\\x1B]0;title\\x07"),
    (b"Co\xff-60", b"Co\\xFF-60"),
    (b"Co-60\ninjected", b"Co-60\\x0Ainjected"),
    (b"\xc2\x9b2J", b"\\xC2\\x9B2J"),
])
def test_control_and_non_utf8_bytes_of_arguments_are_escaped(binary, tmp_path, word, shown):
    status, err = run_bytes(binary, tmp_path, [b"info", word])
    assert status == 2
    assert shown in err, err
    assert err.count(b"\n") == 1
    assert all(byte >= 0x20 or byte == 0x0a for byte in err)


def test_valid_utf8_is_shown_as_it_is(binary, tmp_path):
    status, err = run_bytes(binary, tmp_path, ["atten", "bl\u00e9i", "1MeV"])
    assert status == 2
    assert "bl\u00e9i".encode() in err

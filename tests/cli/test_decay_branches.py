"""Daughters come from the decay branches of the data, never from a mode code:
code 6 covers electron capture / beta+ followed by one proton (dZ -2, dA -1)
and by two protons (dZ -3, dA -2)."""
import math

import pytest

# The four nuclides of the data with a two-proton branch after EC / beta+:
# (parent, daughter after one proton, daughter after two protons).
TWO_PROTON_PARENTS = [
    ("Si-23", "Mg-22", "Na-21"),
    ("S-27", "Si-26", "Al-25"),
    ("Ar-31", "S-30", "P-29"),
    ("Ca-35", "Ar-34", "Cl-33"),
]


@pytest.mark.parametrize("parent, one_proton, two_protons", TWO_PROTON_PARENTS)
def test_both_delayed_proton_branches_name_their_own_daughters(rpcalc, parent, one_proton,
                                                             two_protons):
    result = rpcalc("info", parent)
    assert result.status == 0, result.err
    modes = [line for line in result.out.splitlines() if "\u03b2+p" in line]
    assert len(modes) == 2, result.out
    assert modes[0].endswith(f"-> {one_proton}")
    assert modes[1].endswith(f"-> {two_protons}")
    assert "mode 21" not in result.out


def test_every_mode_code_has_a_name(rpcalc):
    # No code outside 1..20 reaches the tool's name table.
    for parent, _, _ in TWO_PROTON_PARENTS:
        rows = rpcalc("info", parent, "--csv").csv_rows()
        units = [row[2] for row in rows if row[2].startswith("% ")]
        assert units and all(not unit.startswith("% mode ") for unit in units), rows


def test_equilibrium_follows_delayed_neutron_branches(rpcalc, lib):
    # Mg-33 (90 ms): beta- to Al-33 (42 ms), beta-n to Al-32 (33 ms); both
    # daughters are shorter-lived and grow into equilibrium; their own
    # daughters (Si-33, Si-32, Si-31) live longer and stay out.
    l_p = math.log(2) / lib.HALFLIFE(12, 33, 0)
    modes = dict(lib.decay_modes((12, 33, 0)))
    assert set(modes) == {7, 9}
    terms = {}
    for code, daughter in ((7, (13, 33, 0)), (9, (13, 32, 0))):
        l_d = math.log(2) / lib.HALFLIFE(*daughter)
        terms[code] = lib.GETSV(*daughter, modes[code] / 100 * l_d / (l_d - l_p))
    # The beta-n daughter adds to the dose rate, so leaving it out shows.
    assert terms[9] > 0
    expected = lib.GETSV(12, 33, 0, 1.0) + terms[7] + terms[9]
    rows = rpcalc("info", "Mg-33", "--csv").csv_rows()
    with_progeny = [float(row[1]) for row in rows if row[0] == "with progeny"]
    assert with_progeny == [pytest.approx(expected, rel=1e-9)]


def test_equilibrium_follows_the_transition_of_a_second_isomer(rpcalc, lib):
    # Sb-124n decays only by isomeric transition; the data name its daughter,
    # so the source with its progeny holds more than the parent.
    result = rpcalc("shield", "Sb-124n", "--activity", "1GBq", "--daughters", "--material",
                    "water", "--density", "1", "--thickness", "1cm")
    assert result.status == 0, result.err
    header = result.out.splitlines()[0]
    assert header.startswith("Sb-124n+ 1 GBq (Sb-124m "), header

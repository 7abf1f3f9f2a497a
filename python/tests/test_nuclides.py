"""Nuclide names and keys (the library's names)."""
import pytest

import rpcalc

from rpcalc.nuclides import Nuclide, element_row, nuclide

NAMES = [
    ("Co-60", (27, 60, 0)),
    ("co60", (27, 60, 0)),
    ("CO-60", (27, 60, 0)),
    ("Tc-99m", (43, 99, 1)),
    ("Tc-99M", (43, 99, 1)),
    ("Am-242m", (95, 242, 1)),
    ("Am-242m1", (95, 242, 1)),
    ("Sb-126n", (51, 126, 2)),
    ("Sb-126m2", (51, 126, 2)),
    ("H-3", (1, 3, 0)),
    ("U-235", (92, 235, 0)),
    ("Ds-270", (110, 270, 0)),
    ("60Co", (27, 60, 0)),
    ("99mTc", (43, 99, 1)),
    (" Cs-137 ", (55, 137, 0)),
]


@pytest.mark.parametrize("text,key", NAMES)
def test_names_give_their_keys(text, key):
    assert Nuclide.parse(text).key == key


@pytest.mark.parametrize("text", ["", "Co", "60", "Xx-60", "Co-60x", "C-o60", "Co--60", "Co\x0060"])
def test_malformed_names_are_refused(text):
    with pytest.raises(ValueError):
        Nuclide.parse(text)


@pytest.mark.parametrize("text", ["Co-6000", "Co-0"])
def test_mass_numbers_beyond_three_digits_name_no_key(text):
    with pytest.raises(rpcalc.NuclideNotFound):
        Nuclide.parse(text)


@pytest.mark.parametrize("text,key", [
    ("Cobalt-60", (27, 60, 0)), ("cobalt 60", (27, 60, 0)), ("Co 60", (27, 60, 0)),
    ("Caesium-137", (55, 137, 0)), ("Cesium-137", (55, 137, 0)), ("Sb-124n", (51, 124, 2)),
    ("Co-99", (27, 99, 0)),  # not in the tables: the key still, which calls refuse
])
def test_the_library_names(text, key):
    assert Nuclide.parse(text).key == key


@pytest.mark.parametrize("key,name,zas", [
    ((27, 60, 0), "Co-60", 270060),
    ((56, 137, 1), "Ba-137m", 561137),
    ((43, 99, 1), "Tc-99m", 431099),
    ((51, 126, 2), "Sb-126n", 512126),
    ((110, 270, 0), "Ds-270", 1100270),
    ((0, 1, 0), "n", 1),  # the free neutron
])
def test_names_and_zas_codes_round_trip(key, name, zas):
    target = Nuclide(*key)
    assert target.name == name
    assert target.zas == zas
    assert Nuclide.from_zas(zas) == target
    assert Nuclide.from_zas(float(zas)) == target
    assert Nuclide.parse(name) == target


def test_the_free_neutron_decodes_from_its_code():
    assert Nuclide.from_zas(1) == Nuclide(0, 1, 0)


def test_nuclide_accepts_names_tuples_and_nuclides():
    assert nuclide("Co-60") == nuclide((27, 60)) == nuclide((27, 60, 0)) == Nuclide(27, 60)
    with pytest.raises(TypeError):
        nuclide(270060)


@pytest.mark.parametrize("material,row", [("Pb", 82), ("h", 1), ("U", 92), (154, 154), (120, 120)])
def test_element_rows(material, row):
    assert element_row(material) == row


@pytest.mark.parametrize("material", ["Np", "Xx", ""])
def test_elements_without_a_row_are_refused(material):
    with pytest.raises(ValueError):
        element_row(material)


@pytest.mark.parametrize("key,error", [
    ((27.9, 60.2, 0.7), ValueError),   # truncated, this was Co-60
    ((27, 60.5), ValueError),
    ((27, 60, 0.5), ValueError),
    ((float("nan"), 60, 0), ValueError),
    ((float("inf"), 60, 0), ValueError),
    (("27", 60, 0), TypeError),
    ((27, None, 0), TypeError),
    ((True, 1, 0), TypeError),
    ((27, 60, 1j), TypeError),
])
def test_keys_are_whole_numbers(key, error):
    with pytest.raises(error):
        nuclide(key)
    with pytest.raises(error):
        Nuclide(*key)


def test_floats_with_integral_values_make_keys():
    target = nuclide((27.0, 60.0, 0.0))
    assert target == Nuclide(27, 60, 0)
    assert all(type(part) is int for part in target.key)


def test_numpy_integers_make_keys():
    numpy = pytest.importorskip("numpy")
    target = nuclide((numpy.int32(27), numpy.int64(60), numpy.uint8(0)))
    assert target == Nuclide(27, 60, 0)
    assert all(type(part) is int for part in target.key)
    with pytest.raises(ValueError):
        nuclide((numpy.float64(27.5), 60, 0))


@pytest.mark.parametrize("text", ["X" * 100_000, "Co-" + "6" * 100_000, "Q" * 100_000 + "-60"])
def test_messages_quote_at_most_about_80_characters(text):
    with pytest.raises(ValueError) as caught:
        Nuclide.parse(text)
    assert len(str(caught.value)) < 200
    assert "characters)" in str(caught.value)
    with pytest.raises(TypeError) as caught:
        nuclide([text])
    assert len(str(caught.value)) < 200

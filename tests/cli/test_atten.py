"""rpcalc atten and materials: coefficients against GETELEM_ATTEN and
GETMAT_ATTEN."""
import math

import pytest


def coefficient_rows(rpcalc, *words):
    result = rpcalc("atten", *words, "--csv")
    assert result.status == 0, result.err
    rows = result.csv_rows()
    assert all(len(row) == len(rows[0]) for row in rows)
    return rows


@pytest.mark.parametrize("material,row", [("lead", 82), ("Pb", 82), ("82", 82), ("water", 154),
                                          ("nist-concrete", 132), ("132", 132), ("Iron", 26),
                                          ("air", 122)])
def test_single_material(rpcalc, lib, material, row):
    energies = [("662keV", 662e3), ("1.25MeV", 1.25e6), ("88.01keV", 88010), ("20MeV", 2e7)]
    rows = coefficient_rows(rpcalc, material, *[e for e, _ in energies])
    assert rows[0] == ["energy_eV", "mu_rho_cm2_per_g", "mu_en_rho_cm2_per_g"]
    for (_, ev), got in zip(energies, rows[1:]):
        assert float(got[0]) == ev
        assert float(got[1]) == lib.GETELEM_ATTEN(row, ev)
        assert float(got[2]) == lib.GETELEM_ATTEN_ENG(row, ev)


NBS04 = [(1, 0.005558), (8, 0.498076), (11, 0.017101), (12, 0.002565), (13, 0.045746),
         (14, 0.315092), (16, 0.001283), (19, 0.019239), (20, 0.082941), (26, 0.012398)]


def test_concrete_is_the_nbs04_mixture_of_its_element_rows(rpcalc, lib):
    # "concrete" is the NBS 04 ordinary concrete, not NIST's row 132: its
    # coefficients are its element rows' by mass fraction, 0.0638 cm2/g at 1 MeV.
    rows = coefficient_rows(rpcalc, "concrete", "1MeV", "100keV")
    for got, ev in zip(rows[1:], (1e6, 1e5)):
        assert float(got[1]) == pytest.approx(sum(w * lib.GETELEM_ATTEN(z, ev) for z, w in NBS04),
                                              rel=1e-12)
    assert round(float(rows[1][1]), 4) == 0.0638
    assert round(lib.GETELEM_ATTEN(132, 1e6), 4) == 0.0650
    # as a part of a mixture it brings its rows, scaled by its fraction
    half = coefficient_rows(rpcalc, "--mix", "concrete:0.5,Pb:0.5", "1MeV")
    assert float(half[1][1]) == pytest.approx(
        0.5 * float(rows[1][1]) + 0.5 * lib.GETELEM_ATTEN(82, 1e6), rel=1e-12)


def test_mixture_by_mass_fractions(rpcalc, lib):
    rows = coefficient_rows(rpcalc, "--mix", "H:0.111894,O:0.888106", "1MeV", "100keV")
    components = [(1, 0.111894), (8, 0.888106)]
    for ev, got in zip([1e6, 1e5], rows[1:]):
        assert float(got[1]) == lib.mixture("GETMAT_ATTEN", components, ev)
        assert float(got[2]) == lib.mixture("GETMAT_ATTEN_ENG", components, ev)
    # water by its elements agrees with the water row
    assert float(rows[1][1]) == pytest.approx(lib.GETELEM_ATTEN(154, 1e6), rel=2e-3)


def test_density_gives_linear_coefficient_and_layers(rpcalc, lib):
    rows = coefficient_rows(rpcalc, "lead", "662keV", "--density", "11.35")
    assert rows[0][3:] == ["mu_per_cm", "mean_free_path_cm", "half_value_layer_cm"]
    mu = lib.GETELEM_ATTEN(82, 662e3) * 11.35
    assert float(rows[1][3]) == pytest.approx(mu, rel=1e-15)
    assert float(rows[1][4]) == pytest.approx(1 / mu, rel=1e-15)
    assert float(rows[1][5]) == pytest.approx(math.log(2) / mu, rel=1e-15)


def test_text_output(rpcalc, lib):
    result = rpcalc("atten", "lead", "662keV")
    assert result.status == 0
    assert result.out.splitlines()[0] == "Lead (Pb):"
    assert f"{lib.GETELEM_ATTEN(82, 662e3):#.5g}" in result.out


def test_every_listed_material_name_is_accepted(rpcalc, lib):
    listing = rpcalc("materials", "--csv")
    assert listing.status == 0
    rows = listing.csv_rows()
    assert rows[0] == ["row", "name", "short_names"]
    assert [int(r[0]) for r in rows[1:]] == list(range(120, 155))
    for row, name, short_names in rows[1:]:
        for spelling in [name] + short_names.split():
            got = coefficient_rows(rpcalc, spelling, "1MeV")
            assert float(got[1][1]) == lib.GETELEM_ATTEN(int(row), 1e6), spelling


def test_element_listing(rpcalc):
    result = rpcalc("materials", "--elements", "--csv")
    assert result.status == 0
    rows = result.csv_rows()
    assert len(rows) == 1 + 92
    assert rows[82] == ["82", "Lead", "Pb"]


def test_energy_range_is_log_spaced(rpcalc, lib):
    rows = coefficient_rows(rpcalc, "lead", "--from", "10keV", "--to", "10MeV", "--points", "7")
    energies = [float(r[0]) for r in rows[1:]]
    assert len(energies) == 7
    assert energies[0] == 1e4 and energies[-1] == 1e7
    for e, next_e in zip(energies, energies[1:]):
        assert next_e / e == pytest.approx(10 ** 0.5, rel=1e-12)
    for e, row in zip(energies, rows[1:]):
        assert float(row[1]) == lib.GETELEM_ATTEN(82, e)


def test_coefficient_chart(rpcalc, tmp_path):
    import xml.etree.ElementTree as ElementTree
    result = rpcalc("atten", "water", "--from", "1keV", "--to", "20MeV", "--svg", "w.svg")
    assert result.status == 0, result.err
    svg = "{http://www.w3.org/2000/svg}"
    root = ElementTree.parse(tmp_path / "w.svg").getroot()
    curves = root.findall(f".//{svg}g[@class='curve']")
    assert len(curves) == 2
    for curve in curves:
        assert len(curve.find(f"{svg}polyline").get("points").split()) == 25

"""The friendly layer against the real library."""
import math

import pytest

import rpcalc
from rpcalc import Line, Nuclide, shielding

YEAR_S = 365.25 * 86400.0
AVOGADRO = 6.02214076e23


@pytest.mark.parametrize("name,half_life_s,tolerance", [
    # ENDF/B-VIII.1 half-lives; the tolerance covers the spread between
    # recent evaluations, not a fit.
    ("Co-60", 5.2714 * YEAR_S, 1e-3),
    ("Cs-137", 30.08 * YEAR_S, 5e-3),
    ("Tc-99m", 6.0067 * 3600.0, 1e-3),
    ("Am-242m", 141.0 * YEAR_S, 1e-2),
    ("H-3", 12.32 * YEAR_S, 5e-3),
])
def test_half_lives_by_name(name, half_life_s, tolerance):
    assert math.isclose(rpcalc.half_life(name), half_life_s, rel_tol=tolerance)


def test_a_stable_nuclide_has_half_life_zero():
    assert rpcalc.half_life("Ni-60") == 0.0
    assert rpcalc.activity("Ni-60", 1.0) == 0.0


@pytest.mark.parametrize("name", ["H-200", "Co-300", "Tc-99n", (0, 1, 0)])
def test_unknown_nuclides_raise(name):
    with pytest.raises(rpcalc.NuclideNotFound) as caught:
        rpcalc.half_life(name)
    assert caught.value.code == -2
    with pytest.raises(rpcalc.NuclideNotFound):
        rpcalc.activity(name, 1.0)
    if name == (0, 1, 0):
        # The dose rate is the stateless interface's, which takes the free
        # neutron: it has no photon lines.
        assert rpcalc.dose_rate(name, 1.0) == 0.0
    else:
        with pytest.raises(rpcalc.NuclideNotFound):
            rpcalc.dose_rate(name, 1.0)
    with pytest.raises(rpcalc.NuclideNotFound):
        rpcalc.gamma_lines(name)


def test_unknown_nuclides_are_lookup_errors():
    with pytest.raises(LookupError):
        rpcalc.photons_per_decay("H-200")


def test_activity_is_decay_constant_times_atoms():
    # 1 g of Co-60 (atomic mass 59.9338 u): lambda N within the mass's precision.
    expected = math.log(2) / rpcalc.half_life("Co-60") * AVOGADRO / 59.9338
    assert math.isclose(rpcalc.activity("Co-60", 1.0), expected, rel_tol=1e-4)
    assert math.isclose(rpcalc.mass("Co-60", expected), 1.0, rel_tol=1e-4)


def test_ingestion_dose_scales_with_mass():
    one = rpcalc.ingestion_dose("Cs-137", 1e-9)
    assert one > 0
    assert math.isclose(rpcalc.ingestion_dose("Cs-137", 2e-9), 2 * one, rel_tol=1e-12)


def test_decay_modes_are_dataclasses_with_names():
    modes = rpcalc.decay_modes("Am-242m")
    assert all(isinstance(mode, rpcalc.DecayMode) for mode in modes)
    by_code = {mode.code: mode for mode in modes}
    assert by_code[4].name == "isomeric transition"
    assert by_code[4].percent > 99.0
    assert 2 in by_code  # alpha decay
    assert rpcalc.decay_modes("Ni-60") == []


def test_decay_energies_add_up():
    parts = [rpcalc.decay_energy("Co-60", kind) for kind in ("electrons", "photons", "heavy")]
    assert math.isclose(sum(parts), rpcalc.decay_energy("Co-60"), rel_tol=1e-12)
    # Two gammas of 1.17 and 1.33 MeV per decay.
    assert math.isclose(parts[1], 2.5e6, rel_tol=1e-2)
    with pytest.raises(ValueError):
        rpcalc.decay_energy("Co-60", "neutrinos")


def test_gamma_lines_are_line_tuples():
    lines = rpcalc.gamma_lines("Co-60")
    assert all(isinstance(line, Line) for line in lines)
    strong = [line for line in lines if line.intensity > 0.5]
    assert [round(line.energy_ev / 1e3, 1) for line in strong] == [1173.2, 1332.5]
    assert rpcalc.photon_lines("Co-60")[: len(lines)] == lines


def test_the_energy_floor_trims_line_lists():
    rpcalc.set_energy_floor(1173228)
    assert rpcalc.energy_floor() == 1173228
    assert all(line.energy_ev > 1173228 for line in rpcalc.gamma_lines("Co-60"))
    rpcalc.set_energy_floor(-5)
    assert rpcalc.energy_floor() == 0


def test_xray_lines_of_tc99m():
    lines = rpcalc.xray_lines("Tc-99m")
    # Tc K x-rays lie between 18 and 21 keV.
    assert any(18e3 < line.energy_ev < 21.5e3 for line in lines)


def test_decay_returns_the_inventory():
    result = rpcalc.accumulate_decay("Cs-137", 1.0, 1e9, points=10, t_min_s=1.0)
    assert result.quantity == "activity"
    assert Nuclide.parse("Cs-137") in result.nuclides
    assert Nuclide.parse("Ba-137m") in result.nuclides
    assert result.times[0] == 0.0 and result.times[1] == 1.0
    assert len(result.values) == 10 and all(len(row) == len(result.nuclides) for row in result.values)
    cs137 = result.of("Cs-137")
    assert math.isclose(cs137[0], rpcalc.activity("Cs-137", 1.0), rel_tol=1e-9)
    decay_constant = math.log(2) / rpcalc.half_life("Cs-137")
    for time, value in zip(result.times, cs137):
        assert math.isclose(value, cs137[0] * math.exp(-decay_constant * time), rel_tol=1e-6)
    with pytest.raises(KeyError):
        result.of("Co-60")


def test_decay_accumulates_then_the_inventory_spectrum():
    rpcalc.accumulate_decay("Co-60", 1.0, 1e6, points=5)
    both = rpcalc.accumulate_decay("Cs-137", 1.0, 1e6, points=5)
    assert {"Co-60", "Ni-60", "Cs-137", "Ba-137m"} <= {str(n) for n in both.nuclides}
    energies = [line.energy_ev for line in rpcalc.inventory_gamma_lines()]
    assert energies == sorted(energies, reverse=True)
    assert any(abs(energy - 661657.0) < 100.0 for energy in energies)
    assert any(abs(energy - 1332492.0) < 100.0 for energy in energies)
    assert len(rpcalc.inventory_photon_lines()) >= len(energies)
    rpcalc.reset_inventory()
    # With nothing stored, the all-zero key is just a key out of range.
    with pytest.raises(rpcalc.NuclideNotFound):
        rpcalc.inventory_gamma_lines()


@pytest.mark.parametrize("arguments,code", [
    (("Co-60", 0.0, 1e6), -3),
    (("Co-60", 1.0, -1.0), -5),
])
def test_decay_failures_raise_with_the_code(arguments, code):
    with pytest.raises(rpcalc.InventoryError) as caught:
        rpcalc.accumulate_decay(*arguments, points=5)
    assert caught.value.code == code


def test_decay_settings_must_match_the_inventory():
    rpcalc.accumulate_decay("Co-60", 1.0, 1e6, points=5)
    with pytest.raises(rpcalc.InventoryError) as caught:
        rpcalc.accumulate_decay("Co-60", 1.0, 1e6, points=6)
    assert caught.value.code == -6


def test_decay_of_an_unknown_parent():
    with pytest.raises(rpcalc.NuclideNotFound) as caught:
        rpcalc.accumulate_decay("H-200", 1.0, 1e6, points=5)
    assert caught.value.code == 98


def test_sort_index_and_grouping_are_zero_based():
    assert rpcalc.sort_index([3.0, 1.0, 2.0]) == [1, 2, 0]
    assert rpcalc.sort_index([]) == []
    assert rpcalc.group_equal([1.0, 1.0, 2.0, 3.0, 3.0, 3.0]) == [(0, 2), (2, 1), (3, 3)]
    assert rpcalc.group_equal([]) == []


@pytest.mark.parametrize("material,mu,mu_en", [
    # NIST tabulated values at exactly 1 MeV (a grid point of every row).
    ("Pb", 7.102e-2, 3.654e-2),
    ("Fe", 5.995e-2, 2.603e-2),
    (154, 7.072e-2, 3.103e-2),  # liquid water
])
def test_coefficients_at_a_grid_point(material, mu, mu_en):
    assert math.isclose(rpcalc.attenuation(material, 1e6), mu, rel_tol=1e-6)
    assert math.isclose(rpcalc.energy_absorption(material, 1e6), mu_en, rel_tol=1e-6)


@pytest.mark.parametrize("call", [
    lambda: rpcalc.attenuation("Pb", 0.0),
    lambda: rpcalc.attenuation("Pb", 1e12),
    lambda: rpcalc.tissue_absorption(-1.0),
    lambda: rpcalc.air_absorption(0.0),
])
def test_energies_outside_the_tables_raise(call):
    with pytest.raises(rpcalc.EnergyOutOfRange):
        call()


def test_tissue_and_air_absorption():
    # Soft tissue absorbs a little more per gram than dry air at 662 keV.
    tissue = rpcalc.tissue_absorption(662e3)
    air = rpcalc.air_absorption(662e3)
    assert 0.025 < air < tissue < 0.036


def test_mixtures_name_the_failing_component():
    water = [("H", 0.111894), ("O", 0.888106)]
    expected = 0.111894 * rpcalc.attenuation("H", 1e6) + 0.888106 * rpcalc.attenuation("O", 1e6)
    assert math.isclose(rpcalc.mixture_attenuation(water, 1e6), expected, rel_tol=1e-12)
    assert rpcalc.mixture_energy_absorption(water, 1e6) > 0
    with pytest.raises(rpcalc.RpcalcError) as caught:
        rpcalc.mixture_attenuation([("H", 0.5), (100, 0.5)], 1e6)
    assert caught.value.code == -2
    assert "row 100" in str(caught.value)


def test_shield_functions():
    assert rpcalc.load_shield(11.35, 5.0, [("Pb", 1.0)]) == 1
    mu = rpcalc.shield_attenuation(1e6)
    assert math.isclose(mu, 11.35 * 7.102e-2, rel_tol=1e-6)
    assert math.isclose(rpcalc.mean_free_paths(1e6), 5.0 * mu, rel_tol=1e-12)
    assert math.isclose(rpcalc.shield_energy_absorption(1e6), 3.654e-2, rel_tol=1e-6)
    assert rpcalc.shield_line_sum("Co-60") > 0
    with pytest.raises(rpcalc.RpcalcError) as caught:
        rpcalc.load_shield(0.0, 5.0, [("Pb", 1.0)])
    assert caught.value.code == -11
    with pytest.raises(rpcalc.RpcalcError) as caught:
        rpcalc.load_shield(1.0, 1.0, [("Pb", 0.01)] * 100)
    assert caught.value.code == -12


def test_buildup_table():
    rpcalc.load_buildup_table([0.5, 1.0, 2.0], [4.0, 2.0, 1.0],
                              [[3.0, 2.5, 2.0], [2.0, 1.8, 1.6], [1.5, 1.4, 1.3]])
    assert math.isclose(rpcalc.buildup(1.0, 2.0), 1.8, rel_tol=1e-12)
    assert math.isclose(rpcalc.buildup(1.0, 0.0), 1.0, rel_tol=1e-12)
    with pytest.raises(rpcalc.RpcalcError) as caught:
        rpcalc.buildup(1.0, 5.0)
    assert caught.value.code == -10
    with pytest.raises(rpcalc.RpcalcError) as caught:
        rpcalc.load_buildup_table([1.0, 2.0], [2.0, 1.0], [[1.0, 1.0], [1.0, 1.0]])
    assert caught.value.code == -12
    with pytest.raises(rpcalc.NoBuildupTable):
        rpcalc.buildup(1.0, 1.0)
    with pytest.raises(ValueError):
        rpcalc.load_buildup_table([1.0, 2.0, 3.0], [3.0, 2.0, 1.0], [[1.0, 1.0, 1.0]])


def test_taylor_coefficients():
    rpcalc.load_taylor_coefficients(5, [1.0, 2.0], [3.0, 4.0], [5.0, 6.0], [7.0, 8.0])
    with pytest.raises(rpcalc.RpcalcError) as caught:
        rpcalc.load_taylor_coefficients(101, [1.0], [1.0], [1.0], [1.0])
    assert caught.value.code == -11
    with pytest.raises(ValueError):
        rpcalc.load_taylor_coefficients(5, [1.0], [1.0, 2.0], [1.0], [1.0])


def test_tissue_kerma_rates():
    per_bq = rpcalc.tissue_kerma_rate_per_bq("Co-60")
    curie = rpcalc.tissue_kerma_rate("Co-60", 3.7e10)
    assert math.isclose(curie, 3.7e10 * per_bq, rel_tol=1e-9)
    # About 13 mGy/h at 1 m from 1 Ci of Co-60; the band takes in the choice
    # of tissue or air absorption and of the line data.
    assert 0.010 < curie < 0.016


# H*(10) rate constants at 1 m (uSv/h per GBq) with the progeny in
# equilibrium: published values, from older data and coefficient tables
# (3 % covers the difference).
@pytest.mark.parametrize("name, constant", [("Cs-137", 93.0), ("Co-60", 351.0)])
def test_dose_rate_is_hstar10_with_progeny(name, constant):
    rate = rpcalc.dose_rate(name, 1e9)
    assert math.isclose(rate * 1e6, constant, rel_tol=0.03)
    assert rate == shielding.dose_rate(name, 1e9)
    assert math.isclose(rpcalc.dose_rate_per_bq(name), rate / 1e9, rel_tol=1e-12)
    # The quantity is a choice; the tissue kerma of the stateless functions
    # with the parent alone and no cut-off is GETSV's number.
    alone = rpcalc.dose_rate(name, 1e9, quantity="tissue_kerma", progeny=False, cutoff_ev=0.0)
    assert math.isclose(alone, rpcalc.tissue_kerma_rate(name, 1e9), rel_tol=1e-12)
    assert rpcalc.dose_rate(name, 1e9, 2.0) == pytest.approx(rate / 4, rel=1e-12)


def test_cs137_dose_rate_counts_ba137m():
    # Cs-137 alone has almost no photon above 10 keV: the 662 keV line is
    # Ba-137m's, which the dose rate of a nuclide counts in equilibrium.
    with_progeny = rpcalc.dose_rate("Cs-137", 1e9)
    alone = rpcalc.dose_rate("Cs-137", 1e9, progeny=False)
    assert alone < 1e-2 * with_progeny
    assert round(with_progeny * 1e6, 1) == 92.6
    assert math.isclose(rpcalc.photons_per_decay("Co-60"), 2.0, rel_tol=1e-2)


def test_shield_errors_before_a_shield_is_loaded():
    """A freshly loaded library has no shield: run in a new interpreter."""
    import os
    import subprocess
    import sys
    from pathlib import Path

    code = (
        "import rpcalc\n"
        "for call in (lambda: rpcalc.shield_attenuation(1e6), lambda: rpcalc.mean_free_paths(1e6),"
        " lambda: rpcalc.shield_energy_absorption(1e6), lambda: rpcalc.shield_line_sum('Co-60')):\n"
        "    try:\n"
        "        call()\n"
        "    except rpcalc.NoShieldLoaded as error:\n"
        "        print(error.code)\n"
    )
    environment = dict(os.environ, PYTHONPATH=str(Path(__file__).resolve().parent.parent))
    environment["RPCALC_LIBRARY"] = str(rpcalc.raw.library().path)
    result = subprocess.run([sys.executable, "-c", code], env=environment, capture_output=True,
                            text=True, check=True)
    assert result.stdout.split() == ["-11", "-11", "-13", "-13"]


def test_decay_quantities_follow_from_the_masses():
    """The four output modes on one grid: activity, dose rate and ingestion
    dose of every cell follow from its mass through the single-nuclide
    exports, as a host would compute them."""
    grid = dict(t_max_s=1e9, points=6, t_min_s=1e3)
    by_quantity = {}
    for quantity in ("mass", "activity", "tissue_kerma_rate", "ingestion_dose"):
        rpcalc.reset_inventory()
        by_quantity[quantity] = rpcalc.accumulate_decay("Co-60", 1e-3, quantity=quantity, **grid)
    masses = by_quantity["mass"]
    for quantity in ("activity", "tissue_kerma_rate", "ingestion_dose"):
        assert by_quantity[quantity].nuclides == masses.nuclides
        assert by_quantity[quantity].times == masses.times
    for w, row in enumerate(masses.values):
        for j, mass_g in enumerate(row):
            target = masses.nuclides[j]
            bq = rpcalc.activity(target, mass_g)
            assert math.isclose(by_quantity["activity"].values[w][j], bq, rel_tol=1e-12,
                                abs_tol=1e-300)
            expected_dose_rate = rpcalc.raw.library().GETSV(*target.key, bq)
            assert math.isclose(by_quantity["tissue_kerma_rate"].values[w][j], expected_dose_rate,
                                rel_tol=1e-12, abs_tol=1e-300)
            # Mode 4 works from the atomic mass and coefficient directly, not
            # through GETTOXIC, so the two may round differently.
            assert math.isclose(by_quantity["ingestion_dose"].values[w][j],
                                rpcalc.ingestion_dose(target, mass_g), rel_tol=1e-9,
                                abs_tol=1e-300)


def test_a_count_of_twelve_is_not_taken_for_the_failure_code_12():
    """DECAY's positive code 12 is also a possible nuclide count: the friendly
    layer tells them apart by the codes in row 0."""
    lib = rpcalc.raw.library()
    matrix = rpcalc.raw.decay_matrix()
    # Th-232 lists its whole tree, 12 nuclides, at any amount and time.
    assert lib.DECAY(matrix, 90, 232, 0, 1e-6, 0.0, 1e9, 3, 1) == 12
    rpcalc.reset_inventory()
    result = rpcalc.accumulate_decay("Th-232", 1e-6, 1e9, points=3, quantity="mass")
    assert len(result.nuclides) == 12
    assert Nuclide(90, 232, 0) in result.nuclides

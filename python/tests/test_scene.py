"""rpcalc.shielding.Scene: a disk on its axis against its closed form, the
parts and lines adding up, the activity units agreeing, refusals naming the
bodies, and a budget that runs out reported as not converged."""
import math

import pytest

from rpcalc.shielding import Box, Cylinder, Disk, Line, Point, Scene, Slab, Sphere, dose_rate

LINE = [(1e6, 1.0)]


def test_disk_on_its_axis_matches_the_closed_form():
    # S_A / 4 ln(1 + R^2 / h^2) photons/cm2/s, in air kerma through the
    # kerma per fluence of an unshielded point at 1 m.
    s_a, radius, h = 1e3, 30.0, 50.0
    per_fluence = dose_rate(LINE, 1.0, 1.0, quantity="air_kerma") * 4 * math.pi * 1e4
    dose = Scene(Disk(radius_cm=radius), s_a, "Bq/cm2").dose_rate(
        LINE, (0, 0, h), quantity="air_kerma", beam="narrow")
    expected = s_a / 4 * math.log(1 + radius ** 2 / h ** 2) * per_fluence
    assert dose.converged
    assert abs(dose.rate - expected) <= max(dose.error, 1e-3 * expected)
    assert dose.rate == pytest.approx(expected, rel=1e-3)


def test_parts_lines_and_quantities():
    drum = Scene(Cylinder(radius_cm=28, length_cm=85, material="water"), 1e9,
                 shields=[Cylinder(radius_cm=28.15, inner_radius_cm=28, length_cm=85,
                                   material="steel")])
    d = drum.dose_rate("Cs-137", (128.15, 0, 42.5), with_lines=True)
    assert d.converged and 0 < d.error <= 1e-3 * d.rate
    assert d.uncollided + d.buildup == pytest.approx(d.rate, rel=1e-12)
    assert sum(line.rate for line in d.lines) == pytest.approx(d.rate, rel=1e-9)
    assert d.rates["h*10"] == d.rate and d.rates["air_kerma"] > 0
    both = drum.dose_rate("Cs-137", [(128.15, 0, 42.5), (228.15, 0, 42.5)])
    assert both[0].rate == d.rate and both[1].rate < d.rate


def test_activity_units_agree():
    volume = 4 / 3 * math.pi * 10 ** 3
    total = Scene(Sphere(radius_cm=10, material="water"), volume).dose_rate(LINE, (0, 0, 40))
    per_cm3 = Scene(Sphere(radius_cm=10, material="water"), 1.0, "Bq/cm3").dose_rate(
        LINE, (0, 0, 40))
    per_g = Scene(Sphere(radius_cm=10, material="water", density_g_cm3=1.0), 1.0,
                  "Bq/g").dose_rate(LINE, (0, 0, 40))
    assert total.rate == pytest.approx(per_cm3.rate, rel=1e-12)
    assert per_g.rate == pytest.approx(per_cm3.rate, rel=1e-12)
    # The same amounts as texts, read by the library with their units.
    sphere = Sphere(radius_cm=10, material="water")
    for text, expected in (("1 Bq/cm3", per_cm3.rate), ("1000 mBq/g", per_cm3.rate),
                           (f"{volume!r} Bq", total.rate), ("1 kBq/L", per_cm3.rate)):
        assert Scene(sphere, text).dose_rate(LINE, (0, 0, 40)).rate == pytest.approx(
            expected, rel=1e-12), text
    disk = Scene(Disk(radius_cm=100), "1 MBq/m2")
    assert disk.unit == "Bq/cm2" and disk.activity == pytest.approx(100.0)
    assert Scene(Line((0, 0, 0), (0, 0, 10)), "2 kBq/m").activity == pytest.approx(20.0)
    with pytest.raises(ValueError, match="carries its unit"):
        Scene(sphere, "1 Bq/cm3", "Bq/g")
    with pytest.raises(ValueError, match="activity"):
        Scene(sphere, "1 Sv")


def test_a_point_source_behind_a_slab_equals_dose_rate():
    scene = Scene(Point(), 3.7e10, shields=[Slab("x", 20.0, 25.0, "lead")])
    assert scene.dose_rate("Co-60", (100, 0, 0)).rate == dose_rate(
        "Co-60", 3.7e10, 1.0, [("lead", 5.0)])


def test_refusals_and_budget():
    box = Box((0, 0, 0), (10, 10, 10), "concrete")
    with pytest.raises(ValueError, match="the source and shield 0"):
        Scene(box, 1e6, shields=[Slab("z", 9.0, 20.0, "lead")]).dose_rate(LINE, (5, 5, 30))
    with pytest.raises(ValueError, match="inside the source"):
        Scene(box, 1e6).dose_rate(LINE, (5, 5, 5))
    with pytest.raises(ValueError, match="unit is one of"):
        Scene(box, 1e6, "Ci")
    short = Scene(box, 1e6).dose_rate(LINE, (5, 5, 10), tolerance=1e-9, max_evaluations=2000)
    assert not short.converged and short.evaluations <= 2000
    assert short.error > 1e-9 * short.rate

"""rpcalc shield: per-line and total dose rates against GETSV, GETABSORB,
LOAD_SHIELD/GETMFP and LOAD_BUILDUPT/GETBUILDUP."""
import math

import pytest

CO60 = (27, 60, 0)
CS137_BA137M = (56, 137, 1)


def shield_rows(rpcalc, *words):
    result = rpcalc("shield", *words, "--csv")
    assert result.status == 0, result.err
    rows = result.csv_rows()
    assert all(len(row) == len(rows[0]) for row in rows)
    return rows, result


def as_dicts(rows):
    return [dict(zip(rows[0], row)) for row in rows[1:]]


def test_lead_slab_without_buildup(rpcalc, lib):
    rows, _ = shield_rows(rpcalc, "Co-60", "--activity", "1GBq", "--material", "lead",
                          "--density", "11.35", "--thickness", "5cm")
    assert rows[0] == ["nuclide", "energy_eV", "photons_per_decay", "kind", "thickness_cm",
                       "mu_per_cm", "thickness_mfp",
                       "transmission", "unshielded_Sv_per_h", "shielded_Sv_per_h"]
    lines, total = as_dicts(rows)[:-1], as_dicts(rows)[-1]
    assert total["nuclide"] == "total"
    assert all(l["nuclide"] == "Co-60" for l in lines)
    library_lines = sorted(lib.lines("GETPHOTONS", CO60))
    assert sorted((float(l["energy_eV"]), float(l["photons_per_decay"])) for l in lines) == \
        library_lines
    unshielded_total = lib.GETSV(*CO60, 1e9)
    assert float(total["unshielded_Sv_per_h"]) == unshielded_total
    weights = {e: lib.GETABSORB(e) * e * i for e, i in library_lines}
    assert lib.load_shield([(82, 1.0)], 11.35, 5.0) == 2
    shielded_sum = 0
    for line in lines:
        e = float(line["energy_eV"])
        unshielded = float(line["unshielded_Sv_per_h"])
        assert unshielded == pytest.approx(unshielded_total * weights[e] / sum(weights.values()),
                                           rel=1e-12)
        if e < 1000:  # below the coefficient table: taken as absorbed
            assert line["mu_per_cm"] == "" and float(line["shielded_Sv_per_h"]) == 0
            continue
        assert float(line["mu_per_cm"]) == lib.PHOTONATTEN(e)
        assert float(line["thickness_mfp"]) == lib.GETMFP(e)
        assert float(line["transmission"]) == math.exp(-lib.GETMFP(e))
        assert float(line["shielded_Sv_per_h"]) == pytest.approx(
            unshielded * math.exp(-lib.GETMFP(e)), rel=1e-14, abs=1e-300)
        shielded_sum += float(line["shielded_Sv_per_h"])
    assert float(total["shielded_Sv_per_h"]) == pytest.approx(shielded_sum, rel=1e-12)
    assert sum(float(l["unshielded_Sv_per_h"]) for l in lines) == pytest.approx(
        unshielded_total, rel=1e-12)


BUILDUP_CSV = """# test table: factors grow with depth, fall with energy
depth_mfp,0.5MeV,1MeV,2MeV
1,1.5,1.4,1.3
4,3.0,2.5,2.0
2,2.0,1.8,1.6
10,6.0,4.5,3.5
"""


def test_buildup_table_is_applied(rpcalc, lib, tmp_path):
    (tmp_path / "buildup.csv").write_text(BUILDUP_CSV)
    rows, result = shield_rows(rpcalc, "Co-60", "--activity", "1GBq", "--material", "Pb",
                               "--density", "11.35", "--thickness", "5cm", "--buildup",
                               "buildup.csv")
    assert "buildup_factor" in rows[0]
    assert lib.load_buildup([0.5e6, 1e6, 2e6], [10, 4, 2, 1],
                            [[6.0, 4.5, 3.5], [3.0, 2.5, 2.0], [2.0, 1.8, 1.6],
                             [1.5, 1.4, 1.3]]) == 0
    lib.load_shield([(82, 1.0)], 11.35, 5.0)
    checked = 0
    for line in as_dicts(rows)[:-1]:
        e = float(line["energy_eV"])
        if e < 1000:
            continue
        mfp = lib.GETMFP(e)
        if mfp > 10:  # deeper than the table: no factor, flagged below
            assert line["buildup_factor"] == ""
            continue
        factor = lib.GETBUILDUP(e, mfp)
        assert float(line["buildup_factor"]) == factor
        assert float(line["shielded_Sv_per_h"]) == pytest.approx(
            float(line["unshielded_Sv_per_h"]) * math.exp(-mfp) * factor, rel=1e-14)
        checked += 1
    assert checked >= 4  # the gamma lines of 347 keV and above


def test_lines_deeper_than_the_table_are_reported(rpcalc, tmp_path):
    (tmp_path / "shallow.csv").write_text("d,0.5MeV,1MeV,2MeV\n0.5,1.2,1.2,1.1\n1,1.5,1.4,1.3\n"
                                          "2,2.0,1.8,1.6\n")
    result = rpcalc("shield", "Co-60", "--activity", "1GBq", "--material", "lead", "--density",
                    "11.35", "--thickness", "5cm", "--buildup", "shallow.csv")
    assert result.status == 0
    assert "deeper than the buildup table" in result.err
    assert "lower bound" in result.err
    assert "beyond table" in result.out


def test_mixture_slab_and_mass_source(rpcalc, lib):
    rows, _ = shield_rows(rpcalc, "Ba-137m", "--mass", "1ng", "--mix", "Fe:0.98,C:0.02",
                          "--density", "7.8g/cm3", "--thickness", "20mm")
    activity = lib.GETBEQ(*CS137_BA137M, 1e-9)
    total = as_dicts(rows)[-1]
    assert float(total["unshielded_Sv_per_h"]) == lib.GETSV(*CS137_BA137M, activity)
    assert lib.load_shield([(26, 0.98), (6, 0.02)], 7.8, 2.0) == 3
    line = [l for l in as_dicts(rows)[:-1] if float(l["energy_eV"]) > 600e3][0]
    assert float(line["thickness_mfp"]) == lib.GETMFP(float(line["energy_eV"]))


def test_minimum_energy_applies_to_lines_and_total(rpcalc, lib):
    rows, _ = shield_rows(rpcalc, "Co-60", "--activity", "1GBq", "--material", "water",
                          "--density", "1", "--thickness", "10cm", "--min", "100keV")
    lines, total = as_dicts(rows)[:-1], as_dicts(rows)[-1]
    assert all(float(l["energy_eV"]) > 1e5 for l in lines)
    lib.SETENERGYMIN(100000)
    try:
        expected = lib.GETSV(*CO60, 1e9)
    finally:
        lib.SETENERGYMIN(0)
    assert float(total["unshielded_Sv_per_h"]) == expected


def test_text_summary(rpcalc, lib):
    result = rpcalc("shield", "Co-60", "--activity", "1GBq", "--material", "lead", "--density",
                    "11.35", "--thickness", "5cm")
    assert result.status == 0
    first = result.out.splitlines()[0]
    assert first.startswith("Co-60 1 GBq, point source, dose rate at 1 m; slab of 5 cm Lead (Pb)")
    unshielded_usv = lib.GETSV(*CO60, 1e9) * 1e6
    assert f"unshielded {unshielded_usv:.4g} \u00b5Sv/h" in result.out


def test_several_nuclides_add_up(rpcalc, lib):
    rows, _ = shield_rows(rpcalc, "Co-60", "--activity", "1GBq", "--add", "Ba-137m", "--mass",
                          "1ng", "--material", "lead", "--density", "11.35", "--thickness", "1cm")
    ba_activity = lib.GETBEQ(*CS137_BA137M, 1e-9)
    total = as_dicts(rows)[-1]
    assert float(total["unshielded_Sv_per_h"]) == pytest.approx(
        lib.GETSV(*CO60, 1e9) + lib.GETSV(*CS137_BA137M, ba_activity), rel=1e-14)
    nuclides = {l["nuclide"] for l in as_dicts(rows)[:-1]}
    assert nuclides == {"Co-60", "Ba-137m"}


def test_daughters_in_equilibrium(rpcalc, lib):
    rows, result = shield_rows(rpcalc, "Cs-137", "--activity", "1GBq", "--daughters",
                               "--material", "concrete", "--density", "2.3", "--thickness", "20cm")
    # Ba-137m follows 94.7 % of the decays; its equilibrium activity relative to
    # Cs-137 is b * l_d / (l_d - l_p).
    l_p = math.log(2) / lib.HALFLIFE(55, 137, 0)
    l_d = math.log(2) / lib.HALFLIFE(*CS137_BA137M)
    to_isomer = [p for code, p in lib.decay_modes((55, 137, 0)) if code == 8]
    assert len(to_isomer) == 1
    ba_activity = to_isomer[0] / 100 * l_d / (l_d - l_p) * 1e9
    total = as_dicts(rows)[-1]
    assert float(total["unshielded_Sv_per_h"]) == pytest.approx(
        lib.GETSV(55, 137, 0, 1e9) + lib.GETSV(*CS137_BA137M, ba_activity), rel=1e-12)
    ba_lines = [l for l in as_dicts(rows)[:-1] if l["nuclide"] == "Ba-137m"]
    assert any(abs(float(l["energy_eV"]) - 661657) < 100 for l in ba_lines)
    text = rpcalc("shield", "Cs-137", "--activity", "1GBq", "--daughters", "--material",
                  "concrete", "--density", "2.3", "--thickness", "20cm")
    assert text.out.startswith(f"Cs-137 1 GBq + Ba-137m {ba_activity / 1e6:.4g} MBq")


def test_daughters_of_a_stable_or_long_lived_chain_end(rpcalc, lib):
    # Sr-90's daughter Y-90 is shorter-lived and joins; nothing else follows.
    rows, _ = shield_rows(rpcalc, "Sr-90", "--activity", "1GBq", "--daughters", "--material",
                          "water", "--density", "1", "--thickness", "1cm")
    assert {l["nuclide"] for l in as_dicts(rows)[:-1]} <= {"Sr-90", "Y-90", "Y-90m"}


@pytest.mark.parametrize("distance,metres", [("2m", 2.0), ("50cm", 0.5), ("3000mm", 3.0)])
def test_distance_scales_with_inverse_square(rpcalc, lib, distance, metres):
    rows, _ = shield_rows(rpcalc, "Co-60", "--activity", "1GBq", "--material", "lead",
                          "--density", "11.35", "--thickness", "5cm", "--distance", distance)
    at_one_metre, _ = shield_rows(rpcalc, "Co-60", "--activity", "1GBq", "--material", "lead",
                                  "--density", "11.35", "--thickness", "5cm")
    total, reference = as_dicts(rows)[-1], as_dicts(at_one_metre)[-1]
    assert float(total["unshielded_Sv_per_h"]) == pytest.approx(
        lib.GETSV(*CO60, 1e9) / metres ** 2, rel=1e-14)
    assert float(total["shielded_Sv_per_h"]) == pytest.approx(
        float(reference["shielded_Sv_per_h"]) / metres ** 2, rel=1e-12)


@pytest.mark.parametrize("target,buildup", [("2.5uSv/h", False), ("10\u00b5Sv/h", True),
                                            ("0.1mSv/h", False)])
def test_target_finds_the_thinnest_slab(rpcalc, lib, tmp_path, target, buildup):
    (tmp_path / "buildup.csv").write_text(BUILDUP_CSV)
    extra = ["--buildup", "buildup.csv"] if buildup else []
    words = ["Co-60", "--activity", "1GBq", "--material", "lead", "--density", "11.35", *extra]
    rows, _ = shield_rows(rpcalc, *words, "--target", target)
    found = as_dicts(rows)
    thickness = float(found[-1]["thickness_cm"])
    assert all(float(line["thickness_cm"]) == thickness for line in found)
    limit = {"2.5uSv/h": 2.5e-6, "10\u00b5Sv/h": 1e-5, "0.1mSv/h": 1e-4}[target]
    assert float(found[-1]["shielded_Sv_per_h"]) <= limit
    # a slab 0.05 % thinner lets more through than the target
    thinner, _ = shield_rows(rpcalc, *words, "--thickness", f"{thickness * 0.9995!r}cm")
    assert float(as_dicts(thinner)[-1]["shielded_Sv_per_h"]) > limit
    same, _ = shield_rows(rpcalc, *words, "--thickness", f"{thickness!r}cm")
    assert as_dicts(same)[-1]["shielded_Sv_per_h"] == found[-1]["shielded_Sv_per_h"]


def test_target_already_met_needs_no_slab(rpcalc):
    rows, _ = shield_rows(rpcalc, "Co-60", "--activity", "1kBq", "--material", "lead",
                          "--density", "11.35", "--target", "1mSv/h")
    assert float(as_dicts(rows)[-1]["thickness_cm"]) == 0


def test_target_text(rpcalc):
    result = rpcalc("shield", "Co-60", "--activity", "1GBq", "--material", "lead", "--density",
                    "11.35", "--target", "2.5uSv/h")
    assert result.status == 0
    assert "thickness for at most 2.5 \u00b5Sv/h: " in result.out


def test_target_near_the_dose_point_is_found(rpcalc):
    # The slab needed (about 8 cm) is close to the 10 cm distance: the search
    # must try slabs right up to the dose point.
    rows, _ = shield_rows(rpcalc, "Co-60", "--activity", "1GBq", "--material", "lead",
                          "--density", "11.35", "--distance", "10cm", "--target", "150uSv/h")
    thickness = float(as_dicts(rows)[-1]["thickness_cm"])
    assert 6.4 < thickness <= 10
    assert float(as_dicts(rows)[-1]["shielded_Sv_per_h"]) <= 150e-6
